// Internal: the button control's state and its painting.
#pragma once

#include "controls/ctl.h"

namespace plat::ctl {

struct ButtonState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;     // drawn pressed
    bool mouse_down = false; // the left button went down on it and it holds the capture
    bool space_down = false;
    bool focus = false;
    HFONT font{};
    HANDLE image{}; // BS_BITMAP / BS_ICON picture
    UINT image_type = IMAGE_BITMAP;
};

inline UINT ButtonType(DWORD style) {
    return UINT(style & BS_TYPEMASK);
}
inline bool IsPushType(UINT type) {
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_USERBUTTON || type == BS_PUSHBOX;
}
inline bool IsCheckType(UINT type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
inline bool IsRadioType(UINT type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

void PaintButton(HWND h, ButtonState& s);

} // namespace plat::ctl
