/*
 * Checks how a CGameButton looks and how it answers the mouse, focus changes, tooltip requests and
 * new colours. The looks come from a table: each row gives a size, style, caption and a function
 * that brings a fresh button into one state, and a single parameterised test paints it and
 * compares it with the golden image of that row. The other tests send simulated input and then
 * read single pixels, the toggle state or the relayed messages. The flat style is learnt at the
 * first painting, so messages are pumped before the mouse moves onto a flat button.
 */
#include "button_fixture.h"

namespace {

using plat::test::MouseDown;
using plat::test::MouseMove;
using plat::test::MouseUp;

constexpr COLORREF kRed = RGB(220, 40, 40);
constexpr COLORREF kGreen = RGB(40, 180, 60);
constexpr COLORREF kBlue = RGB(40, 80, 220);
constexpr COLORREF kGold = RGB(230, 190, 40);

// One drawing state per golden image.
struct Snapshot {
    // Serves as both the test's suffix and part of the file name: "normal" is compared with
    // button_normal.png. Names must therefore be unique and hold just letters, digits and
    // underscores, as GoogleTest demands.
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture. Rows that need icons or
    // bitmaps cast the ButtonTest to ButtonSnapshots, which is valid because ButtonSnapshot, the
    // fixture that runs them, derives from it.
    void (*arrange)(ButtonTest& t, PaintedButton& b);
    int w, h;
    DWORD style;
    const char* caption;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Snapshot. Without it a failing row would be printed as raw bytes.
void PrintTo(const Snapshot& s, std::ostream* os) {
    *os << s.name;
}

class ButtonSnapshots : public ButtonTest {
public:
    HICON Icon(COLORREF fill) { return MakeIcon(fill, RGB(0, 0, 0)); }
    // The button is given raw pointers and paints after the row's function has returned, so the
    // bitmaps have to live in the fixture, which outlasts the test's local button.
    std::unique_ptr<CBitmap> face, face_disabled;
    void Hover(PaintedButton& b) {
        plat::test::PumpMessages(); // the flat style is taken at the first painting
        CRect r;
        b.GetClientRect(r);
        MouseMove(b, r.Width() / 2, r.Height() / 2);
    }
};

const Snapshot kSnapshots[] = {
    {"normal", [](ButtonTest&, PaintedButton&) {}, 75, 23, 0, "出牌"},
    {"no_border",
     [](ButtonTest&, PaintedButton& b) {
         b.SetColors(RGB(255, 255, 255), RGB(0, 0, 0));
         b.SetBorder(FALSE);
     },
     75, 23, 0, "强制退出"},
    {"flat_idle",
     [](ButtonTest& t, PaintedButton& b) {
         auto& s = static_cast<ButtonSnapshots&>(t);
         b.SetIconPair(s.Icon(kGold), s.Icon(kBlue));
     },
     56, 56, BS_FLAT, "保存"},
    {"hover",
     [](ButtonTest& t, PaintedButton& b) {
         auto& s = static_cast<ButtonSnapshots&>(t);
         b.SetIconPair(s.Icon(kGold), s.Icon(kBlue));
         s.Hover(b);
     },
     56, 56, BS_FLAT, "保存"},
    {"pressed",
     [](ButtonTest& t, PaintedButton& b) {
         auto& s = static_cast<ButtonSnapshots&>(t);
         b.SetStateIcons(s.Icon(kBlue), s.Icon(kRed), s.Icon(kGold), nullptr);
         s.Hover(b);
         // Set by hand rather than by a mouse press, so the painting carries ODS_SELECTED without
         // a click or a toggle. The hover before it makes this the hot and pressed look.
         b.pressed = true;
     },
     56, 56, BS_FLAT, "保存"},
    {"disabled",
     [](ButtonTest& t, PaintedButton& b) {
         auto& s = static_cast<ButtonSnapshots&>(t);
         s.face = s.MakeFace(50, 20, RGB(170, 210, 250));
         // Differs in colour from the normal face, so the image shows which of the two was drawn.
         s.face_disabled = s.MakeFace(50, 20, RGB(200, 200, 200));
         b.SetColors(RGB(255, 255, 255), RGB(0, 0, 0));
         b.SetBitmaps(s.face.get(), s.face_disabled.get());
         b.EnableWindow(FALSE);
     },
     60, 26, 0, "同意"},
    {"face_bitmap",
     [](ButtonTest& t, PaintedButton& b) {
         auto& s = static_cast<ButtonSnapshots&>(t);
         s.face = s.MakeFace(50, 20, RGB(170, 210, 250));
         b.SetColors(RGB(255, 255, 255), RGB(0, 0, 0));
         b.SetBitmaps(s.face.get(), s.face.get());
     },
     60, 26, 0, "同意"},
    {"toggled_disabled",
     [](ButtonTest& t, PaintedButton& b) {
         b.SetToggle(TRUE, FALSE);
         // Turns the toggle on. It has to come before EnableWindow(FALSE), since a disabled window
         // gets no mouse input.
         plat::test::Click(b);
         b.EnableWindow(FALSE);
     },
     75, 23, 0, "自动出牌"},
    {"icon_fill",
     [](ButtonTest& t, PaintedButton& b) {
         auto& s = static_cast<ButtonSnapshots&>(t);
         // This row's button is 24 x 24, smaller than the 32 x 32 icon.
         b.SetIconFill(TRUE);
         b.SetIconPair(s.Icon(kGreen), s.Icon(kGreen));
     },
     24, 24, BS_FLAT, "退出"},
    {"focus", [](ButtonTest&, PaintedButton& b) { b.SetFocus(); }, 75, 23, 0, "开始"},
};

class ButtonSnapshot : public ButtonSnapshots, public ::testing::WithParamInterface<Snapshot> {};

TEST_P(ButtonSnapshot, LooksAsItsGolden) {
    const Snapshot& s = GetParam();
    auto b = MakeButton(s.caption, s.w, s.h, s.style);
    s.arrange(*this, *b);
    // A row may change something that causes no repaint by itself, such as the plain field
    // pressed, so the whole button is marked for painting here.
    b->Invalidate();
    plat::test::PumpMessages();
    EXPECT_TRUE(plat::test::WindowMatchesGolden(*b, ORVANE_GOLDEN(std::string("button_") + s.name + ".png")));
}

INSTANTIATE_TEST_SUITE_P(States, ButtonSnapshot, ::testing::ValuesIn(kSnapshots),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected place for a 32 x 32 icon on a 75 x 23 button agrees with left = (75 - 32) / 2 = 21
// and top = (23 - 32) / 3 - 5 = -8. The top of the icon is cut off, so the checks look at its
// sides and lower edge.
TEST_F(ButtonTest, IconSitsAThirdDownLessFivePixels) {
    auto b = MakeButton("", 75, 23);
    // Fill and edge share one colour, which makes the opaque 24 x 24 part uniform, and both icons
    // of the pair are alike, so it doesn't matter which one is drawn.
    b->SetIconPair(MakeIcon(kRed, kRed), MakeIcon(kRed, kRed));
    b->Invalidate();
    plat::test::PumpMessages();
    // The icon's opaque part spans x 21 + 4 ... 21 + 27 and starts at y = -8 + 4 = -4.
    EXPECT_EQ(Pixel(*b, 25, 10), kRed);
    EXPECT_EQ(Pixel(*b, 48, 10), kRed);
    EXPECT_NE(Pixel(*b, 24, 10), kRed);
    EXPECT_NE(Pixel(*b, 49, 10), kRed);
    // The last opaque row of the icon is 27, and -8 + 27 = 19.
    EXPECT_EQ(Pixel(*b, 30, 19), kRed);
    EXPECT_NE(Pixel(*b, 30, 20), kRed) << "the icon ends 24 - 4 pixels below its top at y = -8";
}

TEST_F(ButtonTest, EdgeFollowsBorderFlatAndHot) {
    const COLORREF light = ::GetSysColor(COLOR_3DHIGHLIGHT), dark = ::GetSysColor(COLOR_3DDKSHADOW);
    auto plain = MakeButton("a", 40, 20, 0, 101);
    auto flat = MakeButton("b", 40, 20, BS_FLAT, 102);
    // MakeButton puts every button at (10, 10), so the second would cover the first. The first
    // ends at x = 50, which leaves a gap of 10.
    flat->MoveWindow(60, 10, 40, 20);
    plat::test::PumpMessages();
    EXPECT_EQ(Pixel(*plain, 1, 1), light) << "raised even with the mouse elsewhere";
    EXPECT_EQ(Pixel(*plain, 39, 19), dark);
    EXPECT_NE(Pixel(*flat, 1, 1), light) << "a flat button shows no edge until hot";

    MouseMove(*flat, 5, 5);
    plat::test::PumpMessages();
    EXPECT_EQ(Pixel(*flat, 1, 1), light);
    MouseMove(host, 200, 100);
    plat::test::PumpMessages();
    EXPECT_NE(Pixel(*flat, 1, 1), light) << "leaving the button clears hot";

    plain->SetBorder(FALSE);
    plain->Invalidate();
    plat::test::PumpMessages();
    EXPECT_NE(Pixel(*plain, 1, 1), light);
}

TEST_F(ButtonTest, ToggleFlipsOnThePress) {
    auto b = MakeButton("auto", 60, 20);
    b->SetToggle(TRUE, FALSE);
    MouseDown(*b, 5, 5);
    EXPECT_TRUE(b->GetToggleState()) << "a click handler already sees the new state";
    MouseUp(*b, 5, 5);
    EXPECT_TRUE(b->GetToggleState());
    // Press and release together flip the state just once, from TRUE back to FALSE.
    plat::test::Click(*b);
    EXPECT_FALSE(b->GetToggleState());

    // Press, drag off, release: still flipped, although the button reports no click.
    MouseDown(*b, 5, 5);
    MouseUp(host, 200, 100);
    EXPECT_TRUE(b->GetToggleState());

    b->SetToggle(FALSE, FALSE);
    MouseDown(*b, 5, 5);
    EXPECT_FALSE(b->GetToggleState()) << "outside toggle mode a press clears it";
}

TEST_F(ButtonTest, FocusToAnotherGameButtonReleasesTheToggle) {
    auto a = MakeButton("a", 40, 20, 0, 101);
    auto b = MakeButton("b", 40, 20, 0, 102);
    b->MoveWindow(60, 10, 40, 20);
    CWnd other;
    ASSERT_TRUE(other.Create(nullptr, "", WS_VISIBLE, CRect(120, 10, 140, 30), &host, 103));
    // The other tests here pass FALSE as the second argument; TRUE goes with the release on a
    // focus change that is checked below.
    a->SetToggle(TRUE, TRUE);
    plat::test::Click(*a);
    a->SetFocus();
    other.SetFocus();
    EXPECT_TRUE(a->GetToggleState()) << "focus to a window that is no game button changes nothing";
    // Focus returns to a first, so that the next change goes straight from one game button to the
    // other.
    a->SetFocus();
    b->SetFocus();
    EXPECT_FALSE(a->GetToggleState());
}

class RelayTest : public ButtonTest {
protected:
    void SetUp() override {
        // Must run first: it creates the host that MakeButton uses as parent.
        ButtonTest::SetUp();
        ASSERT_TRUE(tip.CreateEx(WS_EX_TOPMOST, nullptr, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
        button = MakeButton("保存", 40, 40, BS_FLAT);
        plat::test::PumpMessages(); // painted once: the flat style is known
    }
    RelayRecorder tip;
    std::unique_ptr<PaintedButton> button;
};

TEST_F(RelayTest, MovesGoToTheTooltipInScreenCoordinates) {
    MouseMove(*button, 5, 6);
    EXPECT_TRUE(tip.relayed.empty()) << "no tooltip window set";
    button->SetToolTipWindow(tip);
    MouseMove(*button, 7, 8);
    // Fatal on failure, because the next line reads element 0.
    ASSERT_EQ(tip.relayed.size(), 1u);
    const MSG& m = tip.relayed[0];
    EXPECT_EQ(m.hwnd, button->m_hWnd);
    EXPECT_EQ(m.message, UINT(WM_MOUSEMOVE));
    // The host's corner is at (100, 100) and the button sits at (10, 10) in it, so (7, 8) becomes
    // (117, 118) on the screen.
    POINT screen = plat::test::ScreenPoint(*button, 7, 8);
    EXPECT_EQ(GET_X_LPARAM(m.lParam), screen.x);
    EXPECT_EQ(GET_Y_LPARAM(m.lParam), screen.y);
}

TEST_F(RelayTest, HeldButtonFromElsewhereNeitherLightsNorRelays) {
    button->SetToolTipWindow(tip);
    MouseDown(host, 200, 100);
    // Sent straight to the button with MK_LBUTTON set, so it arrives there whichever window the
    // held press belongs to.
    SendMessage(*button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
    plat::test::PumpMessages();
    EXPECT_TRUE(tip.relayed.empty());
    EXPECT_NE(Pixel(*button, 1, 1), ::GetSysColor(COLOR_3DHIGHLIGHT));
    MouseUp(host, 200, 100);
}

TEST_F(ButtonTest, TooltipTextIsTheCaptionForBothRequests) {
    auto b = MakeButton("上一轮", 40, 20);
    NMTTDISPINFOA a{};
    a.hdr = {nullptr, 0, TTN_NEEDTEXTA};
    LRESULT r = -1;
    EXPECT_EQ(b->SendMessage(WM_NOTIFY, 0, LPARAM(&a)), 0);
    ASSERT_NE(a.lpszText, nullptr);
    EXPECT_STREQ(a.lpszText, "上一轮");

    NMTTDISPINFOW w{};
    w.hdr = {nullptr, 0, TTN_NEEDTEXTW};
    // Through the parent, as a tooltip asks for a tool named by its window.
    w.hdr.idFrom = reinterpret_cast<UINT_PTR>(b->m_hWnd);
    // Marks idFrom as a window handle instead of a control ID, which is what lets the host find
    // the button.
    w.uFlags = TTF_IDISHWND;
    r = host.SendMessage(WM_NOTIFY, 0, LPARAM(&w));
    EXPECT_EQ(r, 0);
    ASSERT_NE(w.lpszText, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(w.lpszText), "上一轮") << "narrow text, as everywhere here";
}

TEST_F(ButtonTest, FaceBrushMayStartAsTheSystemBrush) {
    HBRUSH sys = ::GetSysColorBrush(COLOR_BTNFACE);
    {
        auto b = MakeButton("x", 20, 20);
        b->SetColors(RGB(1, 2, 3), 0); // deletes the system brush it started with
    }
    { auto b = MakeButton("y", 20, 20); } // and the destructor deletes it again
    // GetObjectType gives 0 for a handle that is no longer valid. Both buttons are out of scope by
    // now, so their destructors have run.
    EXPECT_NE(::GetObjectType(sys), 0u);
    EXPECT_EQ(::GetSysColorBrush(COLOR_BTNFACE), sys);
}

} // namespace
