// Internal: the tooltip control's tools and state.
#pragma once

#include "controls/ctl.h"

#include <string>
#include <vector>

namespace plat::ctl {

struct Tool {
    UINT flags = 0;
    HWND hwnd{};
    UINT_PTR id = 0;
    RECT rect{};
    LPARAM lparam = 0;
    std::string text;
    bool callback = false; // LPSTR_TEXTCALLBACK: asked for with TTN_GETDISPINFO each time it shows
};

struct TipState {
    std::vector<Tool> tools;
    int current = -1; // the tool under the pointer, as the relayed messages tell
    bool active = true;
    bool visible = false;
    bool clicked = false; // a click on the current tool keeps it from showing until the pointer leaves
    int delays[4] = {-1, -1, -1, -1}; // TTDT_ values; -1: derived from the initial delay
    int max_width = -1;
    COLORREF bk_colour = 0;
    COLORREF text_colour = 0;
    HFONT font{};
    std::string shown_text;
};

void Relay(HWND h, TipState& s, const MSG& m);
// TTF_SUBCLASS: the tool's window relays its own mouse messages.
void SubclassTool(HWND tip, const Tool& t);
void UnsubclassTool(HWND tip, const Tool& t);

} // namespace plat::ctl
