/*
 * Drives the CWnd layer through a test window system and checks which virtual handlers run, with
 * what arguments and in what order. Small subclasses override handlers to record or answer
 * messages; the tests create, attach or subclass windows, then send, post or simulate input and
 * read the records back. Ownership of handles runs through many of them: an attached object is the
 * permanent wrapper of its window, a foreign window gets a temporary one, and destroying the
 * window clears the object's handle. Timers follow the fixture's manual clock, so a test has to
 * advance it.
 */
#include "wnd_fixture.h"

namespace {

using plat::test::Click;
using plat::test::MouseMove;

// Records which handlers ran, with their arguments.
class Recorder : public CWnd {
public:
    std::vector<std::string> log;
    bool refuse_create = false;

    int OnCreate(LPCREATESTRUCT cs) override {
        log.push_back("create " + std::string(cs->lpszName ? cs->lpszName : ""));
        // Returning -1 from the create handler cancels the creation; the log entry has been made
        // by then.
        if (refuse_create) return -1;
        return CWnd::OnCreate(cs);
    }
    void OnSize(UINT, int cx, int cy) override { Add("size", cx, cy); }
    void OnLButtonDown(UINT flags, CPoint p) override {
        Add("ldown", p.x, p.y);
        // The base call passes the press on to the window's previous procedure. The subclassing
        // test relies on this, and on OnMouseMove not doing it.
        CWnd::OnLButtonDown(flags, p);
    }
    void OnLButtonUp(UINT, CPoint p) override { Add("lup", p.x, p.y); }
    void OnMouseMove(UINT, CPoint p) override { Add("move", p.x, p.y); }
    // The 0 merely fills the second number, so timer 7 is logged as "timer 7,0"; keys and
    // characters are logged the same way.
    void OnTimer(UINT_PTR id) override { Add("timer", int(id), 0); }
    void OnKeyDown(UINT ch, UINT, UINT) override { Add("key", int(ch), 0); }
    void OnChar(UINT ch, UINT, UINT) override { Add("char", int(ch), 0); }
    void OnPaint() override {
        // Constructing CPaintDC validates the update region; without it the window would go on
        // being asked to paint.
        CPaintDC dc(this);
        dc.FillSolidRect(CRect(0, 0, 4, 4), RGB(1, 2, 3));
        log.push_back("paint");
    }
    BOOL OnEraseBkgnd(CDC*) override {
        log.push_back("erase");
        return TRUE;
    }
    void OnDestroy() override {
        log.push_back("destroy");
        CWnd::OnDestroy();
    }
    void OnNcDestroy() override {
        log.push_back("ncdestroy");
        CWnd::OnNcDestroy();
    }
    // Runs last, and the text shows whether m_hWnd had already been cleared by then.
    void PostNcDestroy() override { log.push_back(m_hWnd ? "post attached" : "post detached"); }

    bool Has(const std::string& s) const { return std::find(log.begin(), log.end(), s) != log.end(); }

private:
    void Add(const char* what, int a, int b) {
        log.push_back(std::string(what) + " " + std::to_string(a) + "," + std::to_string(b));
    }
};

TEST_F(WndTest, HandlersReceiveCrackedMessages) {
    Recorder w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 10, 20, 200, 100, nullptr, nullptr));
    EXPECT_EQ(w.log.front(), "create main");
    EXPECT_TRUE(w.Has("size 200,100"));
    // Erasing and painting wait for the message loop, unlike the create and size entries checked
    // above.
    plat::test::PumpMessages();
    EXPECT_TRUE(w.Has("erase"));
    EXPECT_TRUE(w.Has("paint"));
    EXPECT_EQ(plat::test::ClientPixel(w, 1, 1), RGB(1, 2, 3));

    Click(w, 30, 40);
    EXPECT_TRUE(w.Has("move 30,40"));
    EXPECT_TRUE(w.Has("ldown 30,40"));
    EXPECT_TRUE(w.Has("lup 30,40"));

    w.SetTimer(7, 100);
    // The period is 100 ms, so advancing by 100 makes the first tick due.
    clock.advance(100);
    EXPECT_TRUE(w.Has("timer 7,0"));
    w.KillTimer(7);

    w.SetFocus();
    plat::test::KeyDown(VK_LEFT);
    plat::test::Char("a");
    // VK_LEFT is 0x25, which is 37, and "a" is character 97.
    EXPECT_TRUE(w.Has("key 37,0"));
    EXPECT_TRUE(w.Has("char 97,0"));
}

TEST_F(WndTest, PermanentMapFollowsTheWindowsLife) {
    Recorder w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    HWND h = w.m_hWnd;
    EXPECT_EQ(CWnd::FromHandlePermanent(h), &w);
    EXPECT_EQ(CWnd::FromHandle(h), &w);

    Recorder other;
    // The refused object keeps no handle, so w remains the window's one permanent wrapper.
    EXPECT_FALSE(other.Attach(h)) << "one object per window";

    w.DestroyWindow();
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    // The last three entries fix the order of the teardown, with the handle already cleared when
    // PostNcDestroy runs.
    std::vector<std::string> tail(w.log.end() - 3, w.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"destroy", "ncdestroy", "post detached"}));
}

TEST_F(WndTest, ForeignWindowsGetOneTemporaryObject) {
    HWND h = CreateWindowEx(0, AfxRegisterWndClass(0), "plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                            nullptr, nullptr);
    CWnd* t = CWnd::FromHandle(h);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_hWnd, h);
    // A second lookup has to find the same temporary object, not make another.
    EXPECT_EQ(CWnd::FromHandle(h), t);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

    // Attaching replaces the temporary wrapper.
    CWnd w;
    ASSERT_TRUE(w.Attach(h));
    EXPECT_EQ(CWnd::FromHandle(h), &w);
    // Detach gives the handle back, so w's destructor leaves the window alone and the test
    // destroys it itself.
    EXPECT_EQ(w.Detach(), h);
    ::DestroyWindow(h);
}

TEST_F(WndTest, RefusedCreationLeavesNoWindowAttached) {
    Recorder w;
    w.refuse_create = true;
    EXPECT_FALSE(w.CreateEx(0, nullptr, "no", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(w.m_hWnd, nullptr);
    // PostNcDestroy runs on the failed path too, after the handle has been cleared.
    EXPECT_TRUE(w.Has("post detached"));
}

TEST_F(WndTest, DestroyingTheObjectDestroysItsWindow) {
    HWND h;
    {
        Recorder w;
        ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        h = w.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(h));
}

// A window of another class, with its own procedure.
std::vector<UINT> g_plain_seen;
// Notes each message before answering it, which tells a test whether the old procedure was
// reached. WM_USER + 5 returns 55 because DefWindowProc would give 0, so the answer can be told
// from a default one.
LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    g_plain_seen.push_back(m);
    if (m == WM_USER + 5) return 55;
    return DefWindowProc(h, m, w, l);
}

HWND MakePlain(HWND parent, int id) {
    // The initializer of a static runs once, so repeated calls do not register the class again.
    static bool done = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = "MfcTestPlain";
        RegisterClass(&wc);
        return true;
    }();
    (void)done;
    // For a child window the menu parameter carries the control ID, which is how SubclassDlgItem
    // finds it later; for a popup the ID 0 becomes a null menu.
    return CreateWindowEx(0, "MfcTestPlain", "", (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE, 0, 0, 40, 20,
                          parent, reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
}

TEST_F(WndTest, SubclassingTakesMessagesFirstAndDefaultReachesTheOldProcedure) {
    g_plain_seen.clear();
    HWND h = MakePlain(nullptr, 0);
    Recorder w;
    ASSERT_TRUE(w.SubclassWindow(h));
    // Drops whatever creation and subclassing sent, so that the comparison below sees the button
    // press alone.
    g_plain_seen.clear();
    SendMessage(h, WM_LBUTTONDOWN, 0, MAKELPARAM(3, 4));
    EXPECT_TRUE(w.Has("ldown 3,4"));
    EXPECT_EQ(g_plain_seen, std::vector<UINT>{WM_LBUTTONDOWN}) << "the base handler passes it on";
    g_plain_seen.clear();
    SendMessage(h, WM_MOUSEMOVE, 0, 0);
    EXPECT_TRUE(g_plain_seen.empty()) << "a handler that does not call the base keeps it";
    EXPECT_EQ(SendMessage(h, WM_USER + 5, 0, 0), 55) << "messages without a handler go to the old procedure";

    // From here the old procedure is back and w holds no handle, so the press sent next must leave
    // its log empty.
    EXPECT_EQ(w.UnsubclassWindow(), h);
    w.log.clear();
    SendMessage(h, WM_LBUTTONDOWN, 0, 0);
    EXPECT_TRUE(w.log.empty());
    DestroyWindow(h);
}

// A child control that answers reflected notifications.
class Owned : public CButton {
public:
    int draws = 0;
    RECT drawn{};
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        ++draws;
        // The rectangle is copied because the structure belongs to the sender.
        drawn = dis->rcItem;
    }
};

class Parent : public CWnd {
public:
    std::vector<std::pair<UINT, int>> commands;
    BOOL OnCmdMsg(UINT id, int code) override {
        commands.push_back({id, code});
        return TRUE;
    }
};

TEST_F(WndTest, OwnerDrawAndCommandsFromControls) {
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    Owned button;
    HWND child = MakePlain(parent, 42);
    // Looks up control 42 in the parent and subclasses it, so GetDlgItem then returns button
    // itself and not a temporary wrapper.
    ASSERT_TRUE(button.SubclassDlgItem(42, &parent));
    EXPECT_EQ(button.m_hWnd, child);
    EXPECT_EQ(parent.GetDlgItem(42), &button);

    // The rectangle reads left 1, top 2, right 3, bottom 4. The message goes to the parent, which
    // has to pass it on to button's DrawItem.
    DRAWITEMSTRUCT dis{ODT_BUTTON, 42, 0, ODA_DRAWENTIRE, 0, child, nullptr, {1, 2, 3, 4}, 0};
    EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, 42, LPARAM(&dis)), TRUE);
    EXPECT_EQ(button.draws, 1);
    EXPECT_EQ(button.drawn.right, 3);

    // The ID is in the low word and the notification code in the high word. This command names its
    // control in the last argument, the next one has none; both must end in OnCmdMsg.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(42, BN_CLICKED), LPARAM(child));
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(160, 0), 0);
    EXPECT_EQ(parent.commands, (std::vector<std::pair<UINT, int>>{{42, BN_CLICKED}, {160, 0}}));
}

// A tool answering the tooltip's text request although the request goes to its parent.
class Tool : public CWnd {
public:
    BOOL OnNotify(WPARAM, LPARAM lp, LRESULT* r) override {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lp);
        if (info->hdr.code != TTN_NEEDTEXTA) return FALSE;
        // A string literal outlives the call, so the sender can still read the text after the
        // handler returns.
        info->lpszText = const_cast<LPSTR>("tip");
        *r = 0;
        return TRUE;
    }
};

TEST_F(WndTest, TooltipTextRequestsReachTheToolWindow) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    Tool tool;
    ASSERT_TRUE(tool.Create(nullptr, "t", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 5));
    HWND tip = CreateWindowEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr);
    NMTTDISPINFOA info{};
    info.hdr = {tip, reinterpret_cast<UINT_PTR>(tool.m_hWnd), TTN_NEEDTEXTA};
    // With this flag idFrom holds a window handle instead of an ID, which leads from the parent to
    // the tool.
    info.uFlags = TTF_IDISHWND;
    parent.SendMessage(WM_NOTIFY, 0, LPARAM(&info));
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_STREQ(info.lpszText, "tip");
    DestroyWindow(tip);
}

class App : public CWinApp {
public:
    int seen = 0;
    BOOL InitInstance() override {
        // Made with new because a frame window deletes itself once its window is gone.
        auto* frame = new CFrameWnd;
        if (!frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE)) return FALSE;
        m_pMainWnd = frame;
        // Posted messages keep their order, so this one is counted before WM_CLOSE ends the loop.
        frame->PostMessage(WM_USER + 1);
        frame->PostMessage(WM_CLOSE);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_USER + 1) ++seen;
        return CWinApp::PreTranslateMessage(msg);
    }
    int ExitInstance() override { return 3; }
};

TEST_F(WndTest, ApplicationRunsUntilTheMainWindowCloses) {
    App app;
    EXPECT_EQ(AfxGetApp(), &app);
    // Runs InitInstance, the message loop and ExitInstance, whose 3 becomes the result.
    EXPECT_EQ(AfxWinMain(), 3);
    EXPECT_EQ(app.seen, 1);
    EXPECT_EQ(AfxGetMainWnd(), nullptr) << "the frame deleted itself with its window";
}

} // namespace
