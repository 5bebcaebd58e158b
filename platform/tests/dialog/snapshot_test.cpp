// Snapshots of a dialog with the standard controls and of a pop-up menu, against goldens.
#include "../controls/ctl_fixture.h"
#include "testing/golden.h"

using namespace ctltest;

namespace {

// The golden picture depends on these texts, styles and positions. The group box spans y 38 to 74
// and so encloses both radio buttons, which end at 59 and 70; WS_GROUP on 12 alone makes them one
// group.
constexpr plat::DialogItem kItems[] = {
    {WC_STATIC, "姓名(&N):", -1, SS_LEFT | WS_VISIBLE, 0, 7, 9, 34, 8},
    {WC_EDIT, "斗地主 abc", 10, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0, 44, 7, 100, 12},
    {WC_BUTTON, "音效", 11, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 0, 7, 25, 60, 10},
    {WC_BUTTON, "风格", -1, BS_GROUPBOX | WS_VISIBLE, 0, 7, 38, 137, 36},
    {WC_BUTTON, "青未了", 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 0, 14, 49, 50, 10},
    {WC_BUTTON, "红与黑", 13, BS_AUTORADIOBUTTON | WS_VISIBLE, 0, 14, 60, 50, 10},
    {WC_SCROLLBAR, "", 14, SBS_HORZ | WS_VISIBLE, 0, 7, 80, 137, 10},
    {WC_LISTBOX, "", 15, LBS_NOTIFY | WS_BORDER | WS_VISIBLE, 0, 152, 7, 60, 50},
    {WC_BUTTON, "确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 100, 96, 50, 14},
    {WC_BUTTON, "取消", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 160, 96, 50, 14},
    {WC_BUTTON, "禁用", 16, BS_PUSHBUTTON | WS_DISABLED | WS_VISIBLE, 0, 152, 62, 50, 14},
};
constexpr plat::DialogTemplate kDialog{
    7001,   WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE,
    0,      0,
    0,      220,
    117,    "设置",
    "宋体", 9,
    kItems};

class SnapshotTest : public CtlTest {};

// Whatever shows in the picture is put into a fixed state before the comparison: check marks,
// scroll position, list selection and focus.
TEST_F(SnapshotTest, DialogWithStandardControls) {
    HWND d = CreateDialogIndirectParam(nullptr, &kDialog, parent, nullptr, 0);
    ASSERT_TRUE(d);
    CheckDlgButton(d, 11, BST_CHECKED);
    CheckRadioButton(d, 12, 13, 12);
    // Range 0 to 99 with a page of 20 lets the position go up to 80, so 30 is kept as given.
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 99, 20, 30, 0};
    SetScrollInfo(GetDlgItem(d, 14), SB_CTL, &si, TRUE);
    for (const char* s : {"第一项", "second", "三"}) SendDlgItemMessage(d, 15, LB_ADDSTRING, 0, LPARAM(s));
    // The list has no LBS_SORT, so strings stay in the order added and index 1 is "second".
    SendDlgItemMessage(d, 15, LB_SETCURSEL, 1, 0);
    SetFocus(GetDlgItem(d, IDOK));
    // Pending paint messages must be handled first, or the picture would lack the changes made
    // above.
    plat::test::PumpMessages();
    EXPECT_TRUE(plat::test::WindowMatchesGolden(d, ORVANE_GOLDEN("dialog_controls.png")));
}

} // namespace
