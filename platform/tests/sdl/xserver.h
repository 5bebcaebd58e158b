// The test's own view of the X server: pixels and window state read back from it, and what a window
// manager or a user would do to a window. Kept apart from the window system's headers, whose names clash
// with Xlib's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xserver {

// A part of the screen as the X server shows it, 0xRRGGBB per pixel.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t At(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

// Connects to the server (before any window is made, as a window manager would be there first).
bool Open();

bool GrabScreen(int x, int y, int width, int height, Image* out);

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0; // on the root window
    bool mapped = false;
    bool override_redirect = false;
};
bool GetGeometry(unsigned long window, Geometry* out);

// The window's title as a window manager reads it (_NET_WM_NAME, UTF-8).
std::string Title(unsigned long window);

// What the window asks of a window manager: no decoration (_MOTIF_WM_HINTS), a state (_NET_WM_STATE).
bool AsksNoDecoration(unsigned long window);
bool AsksState(unsigned long window, const char* state);

// Asks the window to close the way a window manager's close button does (WM_DELETE_WINDOW).
bool RequestClose(unsigned long window);
// Gives the window the keyboard focus.
bool Focus(unsigned long window);

// Binds a key without a symbol to keysym until Unbind (a real keyboard's layout would hold it); its
// keycode, or 0.
int BindSpareKey(unsigned long keysym);
void Unbind(int keycode);

// Runs a command (xdotool) on the test's display and waits for it; its exit status, or -1.
int Run(const std::vector<std::string>& argv);

} // namespace xserver
