/*
 * Runs dialogs without a user: a test queues an answer with ScriptModal, opens the dialog, then
 * checks the result, the members and the record of what was shown. The answer has to be queued
 * first, because a modal call comes back only once the dialog has ended. TestDialog is built from
 * the template registered here and counts the calls to its handlers, which shows by which way the
 * dialog closed.
 */
#include "platform/comutil.h"
#include "platform/mfc/dialog.h"
#include "platform/uitest_modal.h"
#include "wnd_fixture.h"

namespace {

using plat::test::PressButton;
using plat::test::PressKey;
using plat::test::ScriptModal;

constexpr int kDialogId = 9164;
// Order matters: WS_GROUP on 202 opens the radio group and WS_GROUP on the static closes it, so
// DDX_Radio numbers 202 as 0 and 203 as 1.
const plat::DialogItem kItems[] = {
    {"Button", "同意", IDOK, BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP, 0, 12, 40, 30, 12},
    {"Button", "不同意", IDCANCEL, BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP, 0, 72, 40, 30, 12},
    {"Button", "音效", 251, BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP, 0, 10, 4, 50, 10},
    {"Button", "青未了", 202, BS_AUTORADIOBUTTON | WS_GROUP | WS_VISIBLE, 0, 10, 18, 40, 10},
    {"Button", "画面二", 203, BS_AUTORADIOBUTTON | WS_VISIBLE, 0, 60, 18, 40, 10},
    {"Static", "", 300, WS_GROUP | WS_VISIBLE, 0, 0, 0, 1, 1},
};
const plat::DialogTemplate kTemplates[] = {
    {kDialogId, WS_POPUP | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 119, 60, nullptr, "宋体", 9, kItems},
};
// Registers during static initialisation, so the template can be found by its id before the first
// test runs.
const plat::DialogTemplateRegistrar kRegister(nullptr, kTemplates);

// A button counting its owner-draw calls.
class CountingButton : public CButton {
public:
    int draws = 0;
    void DrawItem(LPDRAWITEMSTRUCT) override { ++draws; }
};

class TestDialog : public CDialog {
public:
    explicit TestDialog(CWnd* parent = nullptr) : CDialog(kDialogId, parent) {}
    int m_nSound = 1;
    // -1 means that no radio button is chosen, in both directions of the exchange.
    int m_nStyle = -1;
    int inits = 0, oks = 0, cancels = 0, timeouts = 0;
    CountingButton ok;
    UINT_PTR timer = 0;

    // The base class goes first: it moves the members into the controls through DoDataExchange.
    // The button can be subclassed here because its window exists by now.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        ++inits;
        ok.SubclassDlgItem(IDOK, this);
        if (timer) SetTimer(213, UINT(timer));
        return TRUE;
    }
    // Serves both directions: members to controls at the start, controls to members on OK.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Check(pDX, 251, m_nSound);
        DDX_Radio(pDX, 202, m_nStyle);
    }
    void OnOK() override {
        ++oks;
        CDialog::OnOK();
    }
    void OnCancel() override {
        ++cancels;
        CDialog::OnCancel();
    }
    void OnTimer(UINT_PTR id) override {
        if (id != 213) return CDialog::OnTimer(id);
        KillTimer(213);
        ++timeouts;
        // Ends the dialog without going through OnCancel, so a time-out counts in timeouts and
        // leaves cancels at 0.
        EndDialog(IDCANCEL);
    }
};

class DialogTest : public WndTest {
protected:
    void TearDown() override {
        plat::test::ResetModals();
        WndTest::TearDown();
    }
};

TEST_F(DialogTest, ModalRunExchangesDataAndEndsWithOk) {
    TestDialog dlg;
    ScriptModal([](HWND h) {
        plat::test::Click(GetDlgItem(h, 251)); // clears the sound box
        plat::test::Click(GetDlgItem(h, 203));
        // PressButton returns a script step, which is called here at once on the open dialog.
        PressButton(IDOK)(h);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.inits, 1);
    EXPECT_EQ(dlg.oks, 1);
    EXPECT_EQ(dlg.m_nSound, 0);
    EXPECT_EQ(dlg.m_nStyle, 1);
    EXPECT_GT(dlg.ok.draws, 0) << "the dialog passes WM_DRAWITEM to the button's object";
    EXPECT_EQ(dlg.m_hWnd, nullptr) << "detached when the window went";
    ASSERT_FALSE(plat::test::ShownModals().empty());
    EXPECT_EQ(plat::test::ShownModals().back().template_id, kDialogId);
}

TEST_F(DialogTest, EscapeAndTimeOutCancel) {
    TestDialog a;
    ScriptModal(PressKey(VK_ESCAPE));
    EXPECT_EQ(a.DoModal(), IDCANCEL);
    EXPECT_EQ(a.cancels, 1);
    EXPECT_EQ(a.m_nStyle, -1) << "nothing read back on cancel";

    TestDialog b;
    // Set before DoModal, as OnInitDialog starts the timer only if this is not zero. No answer is
    // queued, so the timer alone ends the dialog.
    b.timer = 2000;
    clock.set_auto_advance(true); // the modal loop waits: time moves to the timer
    EXPECT_EQ(b.DoModal(), IDCANCEL);
    EXPECT_EQ(b.timeouts, 1);
    EXPECT_EQ(b.cancels, 0);
}

TEST_F(DialogTest, AModalDialogOpensOverItsOwnerUnlessItPlacedItself) {
    struct Placing : TestDialog {
        using TestDialog::TestDialog;
        // A negative x leaves the dialog where the framework put it.
        POINT at{-1, -1};
        BOOL OnInitDialog() override {
            TestDialog::OnInitDialog();
            if (at.x >= 0) SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            return TRUE;
        }
    };
    CWnd owner;
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 300, 200, 500, 400, nullptr, nullptr));
    // The owner spans 500 x 400 from (300, 200), so its centre is (550, 400). The second case has
    // no parent and must land there through the main window.
    struct Case {
        CWnd* parent;
        POINT placed; // where OnInitDialog puts it, (-1, -1): nowhere
        bool centred; // else at `placed`
    } cases[] = {{&owner, {-1, -1}, true}, {nullptr, {-1, -1}, true}, {&owner, {7, 9}, false}};
    struct Main : CWinApp {
        Main() : CWinApp("main") {}
    } app;
    app.m_pMainWnd = &owner; // the owner of a dialog without parent
    for (const Case& c : cases) {
        Placing dlg(c.parent);
        dlg.at = c.placed;
        RECT shown{};
        // The position is taken while the dialog is open; after DoModal its window is gone.
        ScriptModal([&shown](HWND h) {
            GetWindowRect(h, &shown);
            PressKey(VK_ESCAPE)(h);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        const int cx = (shown.left + shown.right) / 2, cy = (shown.top + shown.bottom) / 2;
        if (c.centred) {
            EXPECT_NEAR(cx, 300 + 250, 1) << "parent " << c.parent;
            EXPECT_NEAR(cy, 200 + 200, 1) << "parent " << c.parent;
        } else {
            EXPECT_EQ(shown.left, c.placed.x);
            EXPECT_EQ(shown.top, c.placed.y);
        }
    }
    app.m_pMainWnd = nullptr;
}

TEST_F(DialogTest, ModelessDialogIsHiddenByEndDialogAndStaysAttached) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(kDialogId, &owner));
    EXPECT_EQ(dlg.inits, 1);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg), &dlg);
    // Only hides a modeless dialog; the window and its link to dlg last until DestroyWindow.
    dlg.EndDialog(IDCANCEL);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_NE(dlg.m_hWnd, nullptr);
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(DialogTest, MessageBoxAndFileDialog) {
    // The application's name becomes the caption of a message box that is given none.
    struct App : CWinApp {
        App() : CWinApp("斗地主") {}
    } app;
    ScriptModal(PressButton(IDNO));
    EXPECT_EQ(AfxMessageBox("确定吗", MB_YESNO), IDNO);
    const auto& shown = plat::test::ShownModals().back();
    EXPECT_EQ(shown.kind, plat::test::ModalKind::kMessageBox);
    EXPECT_EQ(shown.text, "确定吗");
    EXPECT_EQ(shown.caption, "斗地主");

    CFileDialog save(FALSE, "txt", nullptr, OFN_OVERWRITEPROMPT, "文本|*.txt|所有文件|*.*||");
    save.m_ofn.lpstrInitialDir = getenv("ORVANE_TEST_DIR");
    // The answer has no extension; the default one given to the constructor makes it log1.txt.
    ScriptModal(plat::test::AnswerFileDialog("log1"));
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetFileName(), "log1.txt");
    EXPECT_EQ(save.GetFileExt(), "txt");
    EXPECT_EQ(save.GetFileTitle(), "log1");
    EXPECT_EQ(save.GetPathName(), CString(getenv("ORVANE_TEST_DIR")) + "/log1.txt");

    CFileDialog open(TRUE);
    ScriptModal(PressKey(VK_ESCAPE));
    EXPECT_EQ(open.DoModal(), IDCANCEL);
}

class Thrower : public CWnd {
public:
    void OnTimer(UINT_PTR) override {
        plat::ComPtr<IDispatch> none;
        none->AddRef(); // raises E_POINTER
    }
};

TEST_F(DialogTest, AComErrorInAHandlerIsShownToTheUser) {
    CWinApp app("斗地主");
    Thrower w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    ScriptModal(PressButton(IDOK));
    // The error does not reach the sender, which gets 0; the message box is shown and answered
    // inside this call, so its answer is queued before.
    EXPECT_EQ(w.SendMessage(WM_TIMER, 1), 0);
    ASSERT_FALSE(plat::test::ShownModals().empty());
    const auto& shown = plat::test::ShownModals().back();
    EXPECT_EQ(shown.kind, plat::test::ModalKind::kMessageBox);
    EXPECT_NE(shown.text.find("E_POINTER"), std::string::npos) << shown.text;
}

} // namespace
