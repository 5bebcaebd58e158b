// Ready-made test answers for modal loops: they act through the same input a user gives.
#include "dialog/dlg.h"

#include "platform/uitest.h"

namespace plat::test {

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

} // namespace plat::test
