/*
 * Looks at windows and the screen from outside, through one Xlib connection of its own, and acts
 * on windows as a window manager or user would. Whatever talks to the server gets the display from
 * Connection(), which opens it on first use and keeps it. Requests that change something end in
 * XSync, because Xlib buffers its output and the server might otherwise see them only after the
 * test has moved on.
 */
#include "xserver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace xserver {
namespace {

Display* Connection() {
    // The initialiser runs once, so a failed open is kept too: later calls return null without
    // trying again.
    static Display* d = [] {
        Display* c = XOpenDisplay(nullptr);
        // A window manager would have made the atom through which windows ask for no decoration; without it
        // they ask in another way the test cannot tell from an ordinary owned window.
        if (c) XInternAtom(c, "_MOTIF_WM_HINTS", False);
        if (c) XSync(c, False);
        return c;
    }();
    return d;
}

} // namespace

bool GrabScreen(int x, int y, int width, int height, Image* out) {
    Display* d = Connection();
    if (!d || width <= 0 || height <= 0) return false;
    XSync(d, False);
    // The rectangle must lie inside the root window. X answers one that does not with a BadMatch
    // error, which Xlib's default handler turns into process exit.
    XImage* img =
        XGetImage(d, DefaultRootWindow(d), x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!img) return false;
    out->width = width;
    out->height = height;
    out->rgb.resize(size_t(width) * size_t(height));
    // XGetPixel hides the server's byte order and row padding, and the mask drops what stands
    // above 24 bits. Rows follow each other: at width 4, pixel (1,2) is rgb[9].
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            out->rgb[size_t(j) * size_t(width) + size_t(i)] = XGetPixel(img, i, j) & 0xFFFFFF;
    XDestroyImage(img);
    return true;
}

bool GetGeometry(unsigned long window, Geometry* out) {
    Display* d = Connection();
    XWindowAttributes a;
    if (!d || !window || !XGetWindowAttributes(d, window, &a)) return false;
    ::Window child;
    int x = 0, y = 0;
    // a.x and a.y count from the parent, which may be a window manager's frame, so the window's
    // own (0,0) is translated to the root instead.
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    *out = Geometry{x, y, a.width, a.height, a.map_state == IsViewable, a.override_redirect != 0};
    return true;
}

// The 32-bit items of a window property.
std::vector<long> Longs(unsigned long window, const char* name) {
    Display* d = Connection();
    std::vector<long> out;
    if (!d || !window) return out;
    Atom type;
    int format;
    unsigned long n = 0, left = 0;
    unsigned char* data = nullptr;
    // Reads at most 64 items. A missing property is also Success, but with format 0, so the result
    // stays empty. Xlib stores 32-bit items as C longs, even where a long has 64 bits.
    if (XGetWindowProperty(d, window, XInternAtom(d, name, False), 0, 64, False, AnyPropertyType, &type,
                           &format, &n, &left, &data) == Success &&
        data && format == 32)
        out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + n);
    if (data) XFree(data);
    return out;
}

bool AsksNoDecoration(unsigned long window) {
    std::vector<long> hints = Longs(window, "_MOTIF_WM_HINTS"); // flags, functions, decorations, ...
    // The value 2 in flags marks the decorations field as set, and only then does 0 there mean
    // none: {2, 0, 0} asks for no decoration, {1, 0, 0} does not.
    return hints.size() >= 3 && (hints[0] & 2) && hints[2] == 0;
}

bool AsksState(unsigned long window, const char* state) {
    std::vector<long> states = Longs(window, "_NET_WM_STATE");
    long want = long(XInternAtom(Connection(), state, False));
    return std::find(states.begin(), states.end(), want) != states.end();
}

std::string Title(unsigned long window) {
    Display* d = Connection();
    if (!d || !window) return {};
    Atom type;
    int format;
    unsigned long n = 0, left = 0;
    unsigned char* data = nullptr;
    std::string out;
    // The length counts 32-bit units, so up to 4096 bytes are read. A property of another type
    // than UTF8_STRING gives no bytes.
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &n, &left,
                           &data) == Success &&
        data && format == 8)
        out.assign(reinterpret_cast<char*>(data), n);
    if (data) XFree(data);
    return out;
}

bool RequestClose(unsigned long window) {
    Display* d = Connection();
    if (!d || !window) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty mask the event goes to the client that created the window. A true result says
    // only that the event was sent, not that the window closed.
    bool ok = XSendEvent(d, window, False, NoEventMask, &e) != 0;
    XSync(d, False);
    return ok;
}

bool Focus(unsigned long window) {
    Display* d = Connection();
    if (!d || !window) return false;
    // The window must be viewable by now, or X reports BadMatch.
    XSetInputFocus(d, window, RevertToParent, CurrentTime);
    XSync(d, False);
    return true;
}

int BindSpareKey(unsigned long keysym) {
    Display* d = Connection();
    if (!d) return 0;
    int min = 0, max = 0, per = 0;
    XDisplayKeycodes(d, &min, &max);
    KeySym* map = XGetKeyboardMapping(d, KeyCode(min), max - min + 1, &per);
    if (!map) return 0;
    // X keycodes start at 8, which leaves 0 free to mean that none was found; Unbind ignores it.
    int found = 0;
    // A code is spare if all its per entries are NoSymbol. With min 8 and per 7, code 10 owns
    // entries 14 to 20.
    for (int code = max; code >= min && !found; --code) {
        bool empty = true;
        for (int i = 0; i < per; ++i) empty = empty && map[(code - min) * per + i] == NoSymbol;
        if (empty) found = code;
    }
    XFree(map);
    if (!found) return 0;
    KeySym sym = keysym;
    // The mapping belongs to the server and reaches all its clients, hence the need for Unbind.
    XChangeKeyboardMapping(d, found, 1, &sym, 1);
    XSync(d, False);
    return found;
}

void Unbind(int keycode) {
    Display* d = Connection();
    if (!d || !keycode) return;
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(d, keycode, 1, &none, 1);
    XSync(d, False);
}

bool Open() {
    return Connection() != nullptr;
}

int Run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // These pointers borrow argv's strings. argv must hold at least the program name, which is
    // looked up in PATH.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // xdotool reads its text arguments in the locale's encoding: UTF-8.
    std::vector<char*> env;
    std::string utf8 = "LC_ALL=C.UTF-8";
    // An inherited LC_ALL is left out, because with two entries it would be up to the reader which
    // one counts.
    for (char** e = environ; *e; ++e)
        if (strncmp(*e, "LC_ALL=", 7) != 0) env.push_back(*e);
    env.push_back(utf8.data());
    env.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), env.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A command ended by a signal gives -1, just like one that could not be started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace xserver
