// The message box: its buttons and answers, Escape and Enter, and its record.
#include "dlg_fixture.h"

using namespace dlgtest;

namespace {

class MessageBoxTest : public DlgTest {};

TEST_F(MessageBoxTest, AnswersTheButtonPressedAndIsRecorded) {
    plat::test::ScriptModal([&](HWND box) {
        EXPECT_FALSE(IsWindowEnabled(parent));
        EXPECT_TRUE(IsWindowVisible(box));
        plat::test::Click(GetDlgItem(box, IDNO));
    });
    EXPECT_EQ(MessageBox(parent, "将进入服务器托管状态，同意吗", "斗地主", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_TRUE(IsWindowEnabled(parent));
    ASSERT_EQ(plat::test::ShownModals().size(), 1u);
    const auto& shown = plat::test::ShownModals()[0];
    EXPECT_EQ(shown.kind, plat::test::ModalKind::kMessageBox);
    EXPECT_EQ(shown.text, "将进入服务器托管状态，同意吗");
    EXPECT_EQ(shown.caption, "斗地主");
    EXPECT_EQ(shown.buttons, (std::vector<int>{IDYES, IDNO}));
}

// A program has no observer: nothing is kept of the modals it showed, however long it runs.
TEST_F(MessageBoxTest, WithoutAnObserverNothingIsKept) {
    plat::test::SetModalObserver(nullptr);
    clock.set_auto_advance(true); // the box waits; a timer answers it
    UINT_PTR timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        PostMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0);
    });
    for (int i = 0; i < 3; ++i) EXPECT_EQ(MessageBox(parent, "text", "caption", MB_OK), IDOK);
    KillTimer(nullptr, timer);
    plat::test::InstallModalRecorder();
    EXPECT_TRUE(plat::test::ShownModals().empty());
}

TEST_F(MessageBoxTest, KeyboardAnswersByType) {
    struct Case {
        UINT type;
        std::vector<UINT> keys;
        int expect;
    } cases[] = {
        {MB_OK, {VK_RETURN}, IDOK},
        {MB_OK, {VK_ESCAPE}, IDOK}, // a lone OK answers for Escape
        {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO}, // Enter presses the default button
        {MB_YESNO, {VK_ESCAPE, VK_RETURN}, IDYES},     // no Cancel: Escape does nothing
        {MB_YESNOCANCEL, {VK_TAB, VK_RETURN}, IDNO},   // Tab moves the focus to the next button
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {VK_RETURN}, IDIGNORE},
    };
    for (const Case& c : cases) {
        for (UINT k : c.keys) plat::test::ScriptModal(plat::test::PressKey(k));
        EXPECT_EQ(MessageBox(parent, "text", nullptr, c.type), c.expect) << "type " << c.type;
        EXPECT_EQ(plat::test::PendingModalScripts(), 0u);
    }
    EXPECT_EQ(plat::test::ShownModals().back().caption, "错误");
}

TEST_F(MessageBoxTest, OneOverAModalDialogTakesTheNextScript) {
    g_dlg = [&](HWND d, UINT m, WPARAM w, LPARAM) -> std::optional<INT_PTR> {
        if (m == WM_COMMAND && LOWORD(w) == IDOK) {
            int answer = MessageBox(d, "保存成功", "提示", MB_OK);
            EndDialog(d, answer == IDOK ? 5 : 6);
            return TRUE;
        }
        return std::nullopt;
    };
    plat::test::ScriptModal(plat::test::PressButton(IDOK));
    plat::test::ScriptModal([&](HWND box) {
        EXPECT_FALSE(IsWindowEnabled(plat::test::ShownModals()[0].hwnd)); // the dialog is the owner now
        plat::test::Click(GetDlgItem(box, IDOK));
    });
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kForm, parent, Proc, 0), 5);
    ASSERT_EQ(plat::test::ShownModals().size(), 2u);
    EXPECT_EQ(plat::test::ShownModals()[1].text, "保存成功");
}

} // namespace
