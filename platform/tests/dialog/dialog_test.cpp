// Dialogs: creation from templates, modal loops that keep serving the program, the keyboard of the dialog
// manager and child dialogs.
#include "dlg_fixture.h"

using namespace dlgtest;

namespace {

class DialogTest : public DlgTest {};

// The script has to be queued before DialogBoxIndirectParam, because that call returns only once
// the dialog has ended. It is handed the live dialog, and the checks after the call see what the
// ended dialog left behind.
TEST_F(DialogTest, ModalDialogServesTimersAndPostedMessagesAndAnswersEndDialog) {
    int ticks = 0;
    bool posted_seen = false;
    ctltest::g_parent = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_APP) posted_seen = true;
        return std::nullopt;
    };
    g_dlg = [&](HWND d, UINT m, WPARAM w, LPARAM l) -> std::optional<INT_PTR> {
        if (m == WM_INITDIALOG) {
            // The 77 is the last argument of DialogBoxIndirectParam, which reaches WM_INITDIALOG
            // as its LPARAM.
            EXPECT_EQ(l, 77);
            SetTimer(d, 5, 100, nullptr);
            // Posted while the dialog is being created, so only the dialog's own modal loop can
            // deliver it to the owner before the script looks at posted_seen.
            PostMessage(parent, WM_APP, 0, 0);
            return TRUE;
        }
        // The && keeps other messages from being counted. The third WM_TIMER ends the dialog, and
        // its 42 becomes the return value of the modal call.
        if (m == WM_TIMER && ++ticks == 3) EndDialog(d, 42);
        return std::nullopt;
    };
    HWND seen{};
    plat::test::ScriptModal([&](HWND d) {
        seen = d;
        EXPECT_FALSE(IsWindowEnabled(parent));
        EXPECT_TRUE(IsWindowVisible(d));
        EXPECT_TRUE(posted_seen);
        // The timer's period is 100, so 350 spans the ticks due at 100, 200 and 300, the last of
        // which ends the dialog.
        clock.advance(350);
    });
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kForm, parent, Proc, 77), 42);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_TRUE(IsWindowEnabled(parent));
    // An ASSERT, since the lines below index the first record and must not run on an empty list.
    ASSERT_EQ(plat::test::ShownModals().size(), 1u);
    EXPECT_EQ(plat::test::ShownModals()[0].template_id, 7100);
    EXPECT_EQ(plat::test::ShownModals()[0].caption, "Form");
}

TEST_F(DialogTest, APopUpOpensAtItsTemplatePlaceInItsOwnerOrCentredOverIt) {
    // The owner's client area starts at (40, 30) on the screen and is 400 x 300.
    g_dlg = EndOnButtons;
    plat::DialogTemplate centred = kForm;
    centred.style |= DS_CENTER;
    // The cast gives both list entries one type: kForm is const, centred is not, and the list's
    // element type could not be deduced from two different pointers.
    for (const plat::DialogTemplate* t : {&kForm, static_cast<const plat::DialogTemplate*>(&centred)}) {
        RECT shown{};
        POINT client{0, 0};
        // The positions are read before Cancel is pressed, because the window is gone once the
        // modal call has returned.
        plat::test::ScriptModal([&](HWND d) {
            GetWindowRect(d, &shown);
            ClientToScreen(d, &client);
            plat::test::PressButton(IDCANCEL)(d);
        });
        EXPECT_EQ(DialogBoxIndirectParam(nullptr, t, parent, Proc, 0), IDCANCEL);
        if (t == &kForm) {
            // An empty rectangle at the template's (10, 10) converts just that point to pixels.
            // The dialog's client area is expected there, measured from the owner's client origin,
            // so the caption and frame lie outside it.
            RECT place = plat::DialogUnitsToPixels(kForm, RECT{10, 10, 10, 10});
            EXPECT_EQ(client.x, 40 + place.left);
            EXPECT_EQ(client.y, 30 + place.top);
        } else {
            // Here the whole window counts, frame included: its middle is expected at (240, 180).
            // The tolerance of 1 absorbs the rounding of odd sizes.
            EXPECT_NEAR((shown.left + shown.right) / 2, 40 + 200, 1);
            EXPECT_NEAR((shown.top + shown.bottom) / 2, 30 + 150, 1);
        }
    }
}

TEST_F(DialogTest, DialogBoxParamFindsRegisteredTemplatesAndFailsWithoutOne) {
    // No module is loaded at this value; it is just the key the template is registered and looked
    // up under.
    HINSTANCE module = reinterpret_cast<HINSTANCE>(0x7777);
    plat::RegisterDialogTemplate(module, &kForm);
    g_dlg = EndOnButtons;
    plat::test::ScriptModal(plat::test::PressButton(IDCANCEL));
    EXPECT_EQ(DialogBoxParam(module, MAKEINTRESOURCE(7100), parent, Proc, 0), IDCANCEL);
    // Nothing is registered as 7101, so no dialog opens, no script is needed and the call answers
    // -1.
    EXPECT_EQ(DialogBoxParam(module, MAKEINTRESOURCE(7101), parent, Proc, 0), -1);
    plat::UnregisterDialogTemplate(module, 7100);
    EXPECT_EQ(plat::FindDialogTemplate(module, 7100), nullptr);
}

TEST_F(DialogTest, EnterPressesTheDefaultAndEscapeCancels) {
    g_dlg = EndOnButtons;
    struct Case {
        std::function<void(HWND)> prepare;
        UINT key;
        INT_PTR expect;
    } cases[] = {
        {[](HWND) {}, VK_RETURN, IDOK}, // focus in the edit: the template's default button
        {[](HWND) {}, VK_ESCAPE, IDCANCEL},
        {[](HWND d) { SetFocus(GetDlgItem(d, IDCANCEL)); }, VK_RETURN, IDCANCEL}, // a focused push button
        {[](HWND d) { SendMessage(d, DM_SETDEFID, 31, 0); }, VK_RETURN, 31},
        {[](HWND d) { // the owner-drawn default that has the focus, as the timed dialog sets it up
             SendMessage(d, DM_SETDEFID, 31, 0);
             SetFocus(GetDlgItem(d, 31));
         },
         VK_RETURN, 31},
    };
    // Each case opens a new dialog, so a default id or focus set by one does not carry over to the
    // next. EndOnButtons turns the button the key pressed into the result.
    for (const Case& c : cases) {
        plat::test::ScriptModal([&](HWND d) {
            c.prepare(d);
            plat::test::KeyPress(c.key);
        });
        EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kForm, parent, Proc, 0), c.expect);
    }
}

TEST_F(DialogTest, DefaultIdAndButtonStyles) {
    HWND d = CreateDialogIndirectParam(nullptr, &kForm, parent, Proc, 0);
    ASSERT_TRUE(d);
    // The low word carries the id, the high word the mark that there is a default at all.
    EXPECT_EQ(SendMessage(d, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    SendMessage(d, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(SendMessage(d, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
    // The mask leaves only the button type, without bits such as WS_TABSTOP. Moving the default
    // changes both buttons: the old one becomes plain, the new one takes the default look.
    EXPECT_EQ(GetWindowLongPtr(GetDlgItem(d, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_EQ(GetWindowLongPtr(GetDlgItem(d, IDCANCEL), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    SendMessage(d, DM_SETDEFID, 31, 0); // an owner-drawn button keeps its style
    EXPECT_EQ(GetWindowLongPtr(GetDlgItem(d, 31), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
}

TEST_F(DialogTest, TabOrderAndRadioGroupsByKeyboard) {
    HWND d = CreateDialogIndirectParam(nullptr, &kForm, parent, Proc, 0);
    ASSERT_TRUE(d);
    HWND edit = GetDlgItem(d, 10), r1 = GetDlgItem(d, 21), r2 = GetDlgItem(d, 22), ok = GetDlgItem(d, IDOK);
    EXPECT_EQ(GetFocus(), edit); // WM_INITDIALOG answered TRUE: the first tab stop
    // Only button 21 has WS_TABSTOP in the template, yet Tab must enter the group at the checked
    // 22. The group runs from 21 to 23, as the static after it starts another with WS_GROUP.
    CheckRadioButton(d, 21, 23, 22);
    plat::test::KeyPress(VK_TAB); // into the group: its checked button
    EXPECT_EQ(GetFocus(), r2);
    plat::test::KeyPress(VK_DOWN); // arrows move and check within the group
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 23));
    EXPECT_EQ(IsDlgButtonChecked(d, 23), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(d, 22), BST_UNCHECKED);
    plat::test::KeyPress(VK_DOWN); // wraps inside the group
    EXPECT_EQ(GetFocus(), r1);
    // One Tab leaves the whole group, whichever of its buttons has the focus.
    plat::test::KeyPress(VK_TAB);
    EXPECT_EQ(GetFocus(), ok);
    plat::test::KeyPress(VK_TAB);
    plat::test::KeyPress(VK_TAB); // the disabled button is skipped
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 31));
    plat::test::KeyPress(VK_TAB);
    EXPECT_EQ(GetFocus(), edit);
    plat::test::KeyDown(VK_SHIFT);
    plat::test::KeyPress(VK_TAB);
    // Shift is released before the test goes on, so that no later key is taken as shifted.
    plat::test::KeyUp(VK_SHIFT);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 31));
    std::vector<int> clicks;
    // Proc records the id of every WM_COMMAND whatever its notification code. That 22 is absent
    // shows that neither CheckRadioButton nor Tab onto the checked button counts as a click.
    for (int id : g_commands)
        if (id != 10) clicks.push_back(id);        // the edit's focus notifications aside
    EXPECT_EQ(clicks, (std::vector<int>{23, 21})); // the auto radio buttons clicked by the arrows
}

TEST_F(DialogTest, ChildDialogFromAControlTemplate) {
    static constexpr plat::DialogItem items[] = {
        {WC_BUTTON, "出牌", 106, BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE, 0, 162, 196, 28, 14},
        {WC_STATIC, "", 201, SS_LEFT, 0, 0, 0, 8, 8},
    };
    static constexpr plat::DialogTemplate child{
        104,    DS_CONTROL | WS_CHILD | WS_CLIPCHILDREN | DS_SETFONT | WS_VISIBLE,
        0,      0,
        0,      400,
        300,    nullptr,
        "宋体", 10,
        items};
    HWND d = CreateDialogIndirectParam(nullptr, &child, parent, Proc, 0);
    ASSERT_TRUE(d);
    EXPECT_EQ(GetParent(d), parent);
    // The template's extended style is 0, so this bit comes from creating the dialog with
    // DS_CONTROL.
    EXPECT_TRUE(GetWindowLongPtr(d, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask is compared; a
    // border alone is no caption.
    EXPECT_FALSE((GetWindowLongPtr(d, GWL_STYLE) & WS_CAPTION) == WS_CAPTION);
    RECT du{162, 196, 162 + 28, 196 + 14};
    ASSERT_TRUE(MapDialogRect(d, &du));
    EXPECT_EQ(du.right - du.left, plat::DialogUnitsToPixels(child, RECT{0, 0, 28, 14}).right);
    RECT br{};
    GetWindowRect(GetDlgItem(d, 106), &br);
    POINT tl{br.left, br.top};
    // GetWindowRect answers in screen coordinates, while the template's place is relative to the
    // dialog's client area.
    ScreenToClient(d, &tl);
    EXPECT_EQ(tl.x, du.left);
    EXPECT_EQ(tl.y, du.top);
    RECT cr{};
    GetClientRect(d, &cr);
    EXPECT_EQ(cr.right, plat::DialogUnitsToPixels(child, RECT{0, 0, 400, 300}).right);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, 201)));
}

TEST_F(DialogTest, ItemHelpers) {
    HWND d = CreateDialogIndirectParam(nullptr, &kForm, parent, Proc, 0);
    ASSERT_TRUE(d);
    EXPECT_TRUE(SetDlgItemText(d, 10, "牌局"));
    char buf[3] = {};
    // Three bytes hold the first character's two and the terminator, which the returned length
    // leaves out.
    EXPECT_EQ(GetDlgItemText(d, 10, buf, sizeof buf), 2u);
    EXPECT_EQ(std::string(buf), "牌"); // cut to the buffer on a character boundary
    // The value travels as the unsigned 4294967281; TRUE has it written as -15, and read back with
    // its sign below.
    SetDlgItemInt(d, 10, UINT(-15), TRUE);
    BOOL ok = FALSE;
    EXPECT_EQ(int(GetDlgItemInt(d, 10, &ok, TRUE)), -15);
    EXPECT_TRUE(ok);
    SetDlgItemText(d, 10, "12x");
    // The trailing letter makes the whole text no number. Only the flag tells this, since a
    // returned 0 could also be a real value.
    GetDlgItemInt(d, 10, &ok, FALSE);
    EXPECT_FALSE(ok);
    EXPECT_EQ(SendDlgItemMessage(d, 999, WM_GETTEXTLENGTH, 0, 0), 0);
}

} // namespace
