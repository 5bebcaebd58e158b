#include "core/card_picture.h"

#include <platform/user.h>

namespace showboard {

CardHost CreateCardHost(HWND board, int id) {
    HWND host = ::CreateWindowEx(0, "AtlAxWin", "Felto.Poke", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, board,
                                 reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
    if (host) ::DestroyWindow(host);
    return {};
}

} // namespace showboard
