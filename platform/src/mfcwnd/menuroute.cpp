// Owner-drawn menu items: routed to menu objects once menus are wrapped.
#include "mfcwnd/wndstate.h"

namespace plat::mfc {

bool DrawMenuItem(LPDRAWITEMSTRUCT) {
    return false;
}

bool MeasureMenuItem(CWnd*, LPMEASUREITEMSTRUCT) {
    return false;
}

} // namespace plat::mfc
