// Ready-made test answers for modal loops: they act through the same input a user gives.
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/uitest.h"
#include "platform/uitest_modal.h"

#include <utility>
#include <vector>

namespace plat::test {
namespace {

// Positions leading from menu to the item with command id, through submenus.
bool PathTo(HMENU menu, UINT id, std::vector<std::pair<HMENU, UINT>>& path, int depth) {
    if (depth > 16) return false;
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        HMENU sub = GetSubMenu(menu, i);
        path.push_back({menu, UINT(i)});
        if (!sub && GetMenuItemID(menu, i) == id) return true;
        if (sub && PathTo(sub, id, path, depth + 1)) return true;
        path.pop_back();
    }
    return false;
}

POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace

ModalScript PressButton(int id) {
    return [id](HWND modal) {
        HWND b = GetDlgItem(modal, id);
        if (b) Click(b);
    };
}

ModalScript PressKey(UINT vk) {
    return [vk](HWND) { KeyPress(vk); };
}

ModalScript TypeAndPress(int edit_id, std::string cp936, int button_id) {
    return [edit_id, cp936, button_id](HWND modal) {
        HWND e = GetDlgItem(modal, edit_id);
        if (!e) return;
        Click(e);
        SendMessage(e, EM_SETSEL, 0, -1);
        Char(cp936);
        if (HWND b = GetDlgItem(modal, button_id)) Click(b);
    };
}

ModalScript AnswerFileDialog(std::string cp936_name) {
    return TypeAndPress(kFileNameEdit, std::move(cp936_name), IDOK);
}

ModalScript PickMenuItem(UINT id) {
    return [id](HWND popup) {
        HMENU menu = reinterpret_cast<HMENU>(SendMessage(popup, MN_GETHMENU, 0, 0));
        std::vector<std::pair<HMENU, UINT>> path;
        if (!menu || !PathTo(menu, id, path, 0)) return;
        for (size_t k = 0; k < path.size(); ++k) {
            RECT r{};
            if (!GetMenuItemRect(nullptr, path[k].first, path[k].second, &r)) return;
            if (k + 1 < path.size())
                MouseMove(Centre(r));
            else
                Click(Centre(r));
        }
    };
}

} // namespace plat::test
