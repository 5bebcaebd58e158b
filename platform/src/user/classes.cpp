// Window classes.
#include "user/wnd.h"

#include <strings.h>

namespace plat::ui {
namespace {

// A name pointer of at most 0xFFFF carries an atom in its value and must not be read as a string.
// Null passes this test too, so FindClass turns it away first.
bool IsAtom(LPCSTR name) {
    return reinterpret_cast<uintptr_t>(name) <= 0xFFFF;
}

bool NameMatches(const WndClass& c, LPCSTR name) {
    if (IsAtom(name)) return c.atom == ATOM(reinterpret_cast<uintptr_t>(name));
    return strcasecmp(c.name.c_str(), name) == 0;
}

} // namespace

// A class of the same instance wins at once. Otherwise the first match is the fallback, and a
// later match with CS_GLOBALCLASS replaces it, so of several global ones the last registered is
// taken. The list keeps ownership; the pointer is good until UnregisterClass erases the class.
WndClass* FindClass(LPCSTR name, HINSTANCE instance) {
    if (!name) return nullptr;
    WndClass* any = nullptr;
    for (auto& c : WindowSystem().classes) {
        if (!NameMatches(*c, name)) continue;
        if (c->instance == instance) return c.get();
        if (!any || (c->style & CS_GLOBALCLASS)) any = c.get();
    }
    return any;
}

} // namespace plat::ui

using namespace plat::ui;

// Returns the new atom, or 0 when the class is refused. The name must be a real, non-empty string:
// an atom can't name a new class.
ATOM RegisterClassEx(const WNDCLASSEX* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    if (reinterpret_cast<uintptr_t>(wc->lpszClassName) <= 0xFFFF || !*wc->lpszClassName) return 0;
    // Names clash only within one instance and without regard to case, so two instances may each
    // register the same name.
    for (auto& c : WindowSystem().classes)
        if (c->instance == wc->hInstance && strcasecmp(c->name.c_str(), wc->lpszClassName) == 0) return 0;
    auto c = std::make_unique<WndClass>();
    c->name = wc->lpszClassName;
    c->instance = wc->hInstance;
    c->atom = WindowSystem().next_atom++;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    // Negative extra sizes count as none, since they would turn into huge values when converted to
    // size_t.
    c->wnd_extra = wc->cbWndExtra > 0 ? wc->cbWndExtra : 0;
    c->extra.assign(wc->cbClsExtra > 0 ? size_t(wc->cbClsExtra) : 0, 0);
    c->icon = wc->hIcon;
    c->icon_small = wc->hIconSm;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    c->menu_name = wc->lpszMenuName;
    // A menu name given as a string is copied, so the caller's buffer may go away. The class sits
    // on the heap and stays put when its unique_ptr moves into the list, which keeps the c_str
    // pointer valid. A resource number is kept as it came.
    if (wc->lpszMenuName && reinterpret_cast<uintptr_t>(wc->lpszMenuName) > 0xFFFF) {
        c->menu_name_text = wc->lpszMenuName;
        c->menu_name = c->menu_name_text.c_str();
    }
    // Read before the move below, which leaves c null.
    ATOM atom = c->atom;
    WindowSystem().classes.push_back(std::move(c));
    return atom;
}

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc) return 0;
    WNDCLASSEX ex{sizeof(WNDCLASSEX), wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                  wc->cbWndExtra,     wc->hInstance,    wc->hIcon,         wc->hCursor,
                  wc->hbrBackground,  wc->lpszMenuName, wc->lpszClassName, nullptr};
    return RegisterClassEx(&ex);
}

// Needs the exact instance, without the fallback to other instances that FindClass has.
BOOL UnregisterClass(LPCSTR name, HINSTANCE instance) {
    auto& classes = WindowSystem().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        WndClass& c = **it;
        bool match = reinterpret_cast<uintptr_t>(name) <= 0xFFFF
                         ? c.atom == ATOM(reinterpret_cast<uintptr_t>(name))
                         : name && strcasecmp(c.name.c_str(), name) == 0;
        if (!match || c.instance != instance) continue;
        // Windows hold a plain pointer to their class, so it can't be erased while one is left.
        // CreateWindowEx raises the count; Free and Abandon lower it.
        if (c.windows > 0) return FALSE;
        classes.erase(it);
        return TRUE;
    }
    return FALSE;
}

// The name pointers in out belong to the class and are valid only while it stays registered.
BOOL GetClassInfoEx(HINSTANCE instance, LPCSTR name, WNDCLASSEX* out) {
    WndClass* c = FindClass(name, instance);
    if (!c || !out) return FALSE;
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = int(c->extra.size());
    out->cbWndExtra = c->wnd_extra;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    out->lpszMenuName = c->menu_name;
    out->lpszClassName = c->name.c_str();
    out->hIconSm = c->icon_small;
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR name, WNDCLASS* out) {
    WNDCLASSEX ex{};
    if (!out || !GetClassInfoEx(instance, name, &ex)) return FALSE;
    *out = WNDCLASS{ex.style, ex.lpfnWndProc, ex.cbClsExtra,    ex.cbWndExtra,   ex.hInstance,
                    ex.hIcon, ex.hCursor,     ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
    return TRUE;
}

// Returns the bytes copied without the terminator; a longer name is cut to size - 1.
int GetClassName(HWND hwnd, LPSTR buf, int size) {
    Window* w = Find(hwnd);
    if (!w || !w->cls || !buf || size <= 0) return 0;
    return int(plat::CopyBounded(buf, size_t(size), w->cls->name.c_str(), w->cls->name.size()));
}

// The named indexes are negative and select fields; an index from 0 up is a byte offset into the
// class's extra bytes.
ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w || !w->cls) return 0;
    WndClass& c = *w->cls;
    switch (index) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c.icon_small);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_STYLE: return c.style;
    case GCL_CBWNDEXTRA: return ULONG_PTR(c.wnd_extra);
    case GCL_CBCLSEXTRA: return c.extra.size();
    case GCLP_MENUNAME: return reinterpret_cast<ULONG_PTR>(c.menu_name);
    }
    // The whole value must fit: with 16 extra bytes and an 8-byte ULONG_PTR, offsets 0 to 8 pass
    // and 9 gives 0. memcpy is used because the offset need not be aligned.
    if (index >= 0 && size_t(index) + sizeof(ULONG_PTR) <= c.extra.size()) {
        ULONG_PTR v;
        memcpy(&v, c.extra.data() + index, sizeof v);
        return v;
    }
    return 0;
}

// Returns the old value, so it is fetched before the switch overwrites it. The instance, the extra
// sizes and the menu name can be read by GetClassLongPtr but not set here: they end in the default
// case and return 0.
ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Find(hwnd);
    if (!w || !w->cls) return 0;
    WndClass& c = *w->cls;
    ULONG_PTR old = GetClassLongPtr(hwnd, index);
    switch (index) {
    case GCLP_HBRBACKGROUND: c.background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: c.cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: c.icon = reinterpret_cast<HICON>(value); break;
    case GCLP_HICONSM: c.icon_small = reinterpret_cast<HICON>(value); break;
    // Windows copy the procedure when they are created, so this reaches only windows created
    // later.
    case GCLP_WNDPROC: c.proc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: c.style = UINT(value); break;
    default:
        if (index >= 0 && size_t(index) + sizeof(ULONG_PTR) <= c.extra.size())
            memcpy(c.extra.data() + index, &value, sizeof value);
        else
            return 0;
    }
    return old;
}
