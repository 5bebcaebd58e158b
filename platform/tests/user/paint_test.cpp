#include "ui_fixture.h"

#include "platform/gdi.h"

#include "user/wnd.h"

#include <set>

using namespace uitest;

namespace {

// One WM_PAINT as the window saw it: the paint rectangle, its erase answer and the clip it got.
struct Paint {
    HWND hwnd;
    RECT rc;
    BOOL erase;
    RECT box;
    std::vector<POINT> inside; // the probe points the clip covers
};

// Points probed in every clip.
const POINT kProbes[] = {{5, 5}, {20, 20}, {30, 30}, {100, 20}};

class PaintTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_on = [this](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_ERASEBKGND) return erase_answer;
            if (m != WM_PAINT) return std::nullopt;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            Paint p{h, ps.rcPaint, ps.fErase, {}, {}};
            HRGN clip = plat::ui::DcClipRgn(dc);
            GetRgnBox(clip, &p.box);
            for (POINT q : kProbes)
                if (PtInRegion(clip, q.x, q.y)) p.inside.push_back(q);
            DeleteObject(clip);
            paints.push_back(p);
            if (drawing.count(h)) {
                RECT all{0, 0, 1000, 1000};
                FillRect(dc, &all, GetSysColorBrush(5));
            }
            EndPaint(h, &ps);
            return 0;
        };
    }
    std::vector<HWND> Order() {
        std::vector<HWND> out;
        for (auto& p : paints) out.push_back(p.hwnd);
        return out;
    }
    const Paint* Of(HWND h) {
        for (auto& p : paints)
            if (p.hwnd == h) return &p;
        return nullptr;
    }
    void Settle() {
        Pump();
        paints.clear();
        g_log.clear();
    }
    LRESULT erase_answer = 1;
    std::vector<Paint> paints;
    std::set<HWND> drawing; // windows that fill what they may paint
};

bool Covers(const std::vector<POINT>& inside, int x, int y) {
    for (POINT p : inside)
        if (p.x == x && p.y == y) return true;
    return false;
}

TEST_F(PaintTest, ParentPaintsBeforeItsChildrenAndChildrenShareItsInvalidation) {
    HWND top = Top(0, 0, 200, 200);
    HWND c1 = Child(top, 1, 10, 10, 50, 50);
    HWND c2 = Child(top, 2, 100, 10, 50, 50);
    HWND g = Child(c1, 3, 5, 5, 10, 10);
    Pump();
    // The first paint after showing: everyone, parents first, lower siblings before upper ones.
    EXPECT_EQ(Order(), (std::vector<HWND>{top, c2, c1, g}));
    Settle();
    // The area overlaps c1, which spans x 10 to 60 and y 10 to 60 of top, but ends before c2 at x
    // = 100, so c2 stays out of the next round.
    RECT r{0, 0, 70, 40};
    InvalidateRect(top, &r, TRUE);
    Pump();
    EXPECT_EQ(Order(), (std::vector<HWND>{top, c1, g}));
    ASSERT_TRUE(Of(c1));
    EXPECT_EQ(Of(c1)->rc.left, 0); // top's (0,0)-(70,40) in c1's coordinates
    EXPECT_EQ(Of(c1)->rc.right, 50);
    EXPECT_EQ(Of(c1)->rc.bottom, 30);
    // Without WS_CLIPCHILDREN the parent's clip includes its children's places.
    EXPECT_TRUE(Covers(Of(top)->inside, 20, 20));
    EXPECT_FALSE(Covers(Of(top)->inside, 100, 20)); // outside the update area
}

TEST_F(PaintTest, ClipChildrenKeepsInvalidationAndDrawingOffTheChildren) {
    HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND c = Child(top, 1, 10, 10, 50, 50);
    Settle();
    // The child covers (10,10) to (60,60), so probe (20,20) falls on it and (5,5) on the parent's
    // own surface.
    InvalidateRect(top, nullptr, TRUE);
    Pump();
    EXPECT_EQ(Order(), (std::vector<HWND>{top}));
    EXPECT_FALSE(Covers(paints[0].inside, 20, 20));
    EXPECT_TRUE(Covers(paints[0].inside, 5, 5));
    // RDW_ALLCHILDREN reaches them anyway, and UPDATENOW paints before returning.
    paints.clear();
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(Order(), (std::vector<HWND>{top, c}));
}

TEST_F(PaintTest, ClipSiblingsRemovesTheSiblingsAbove) {
    HWND top = Top(0, 0, 200, 200);
    HWND upper = Child(top, 1, 10, 10, 50, 50);
    HWND lower = Child(top, 2, 40, 40, 50, 50, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    HWND plain = Child(top, 3, 40, 40, 50, 50);
    drawing.insert(plain);
    Settle();
    InvalidateRect(lower, nullptr, FALSE);
    InvalidateRect(plain, nullptr, FALSE);
    Pump();
    ASSERT_TRUE(Of(lower) && Of(plain));
    // (5, 5) of lower and plain is (45, 45) of top, under upper.
    EXPECT_FALSE(Covers(Of(lower)->inside, 5, 5));
    EXPECT_TRUE(Covers(Of(lower)->inside, 30, 30));
    EXPECT_TRUE(Covers(Of(plain)->inside, 5, 5));
    // plain drew over upper where they meet: upper paints that part again, after it. (Painting that draws
    // nothing there leaves it be.)
    ASSERT_TRUE(Of(upper));
    const RECT shared{30, 30, 50, 50};
    EXPECT_TRUE(EqualRect(&Of(upper)->rc, &shared));
    EXPECT_EQ(Order().back(), upper);
}

TEST_F(PaintTest, ChildrenAreClippedToTheirParentAndWindowRegions) {
    HWND top = Top(0, 0, 100, 100);
    HWND c = Child(top, 1, 80, 80, 50, 50); // sticks out of top
    // The window takes over the region handle, so the test must not delete it.
    SetWindowRgn(c, CreateRectRgn(0, 0, 10, 50), FALSE);
    Settle();
    HDC dc = GetDC(c);
    HRGN clip = plat::ui::DcClipRgn(dc);
    ASSERT_TRUE(clip);
    RECT box;
    GetRgnBox(clip, &box);
    DeleteObject(clip);
    // Only 20 by 20 pixels of c lie within top. The region cuts the width to 10, while its height
    // of 50 leaves the parent's edge at 20 as the limit.
    EXPECT_EQ(box.right, 10);  // the region
    EXPECT_EQ(box.bottom, 20); // the parent's edge
    ReleaseDC(c, dc);
    // A released DC no longer has a clip to report, and releasing it again returns 0.
    EXPECT_EQ(plat::ui::DcClipRgn(dc), nullptr);
    EXPECT_EQ(ReleaseDC(c, dc), 0);
}

TEST_F(PaintTest, EraseHappensInBeginPaintAndFEraseReportsAnUnerasedBackground) {
    HWND h = Top(0, 0, 100, 100);
    Settle();
    struct Case {
        BOOL invalidate_erase;
        LRESULT answer;
        size_t erases;
        BOOL f_erase;
    };
    // In turn: an erase that is accepted, one that is refused so that fErase passes the job to the
    // painter, and an invalidation that asks for no erase and so sends no message.
    for (Case c : {Case{TRUE, 1, 1, FALSE}, Case{TRUE, 0, 1, TRUE}, Case{FALSE, 1, 0, FALSE}}) {
        erase_answer = c.answer;
        Settle();
        InvalidateRect(h, nullptr, c.invalidate_erase);
        Pump();
        EXPECT_EQ(Seen(h, {WM_ERASEBKGND}).size(), c.erases);
        ASSERT_EQ(paints.size(), 1u);
        EXPECT_EQ(paints[0].erase, c.f_erase);
    }
}

TEST_F(PaintTest, UpdateRegionAccumulatesAndValidates) {
    HWND h = Top(0, 0, 100, 100);
    Settle();
    RECT a{10, 10, 20, 20}, b{50, 40, 60, 60};
    InvalidateRect(h, &a, FALSE);
    InvalidateRect(h, &b, FALSE);
    RECT u;
    // The rectangle bounds both parts: left 10 comes from a and bottom 60 from b.
    ASSERT_TRUE(GetUpdateRect(h, &u, FALSE));
    EXPECT_EQ(u.left, 10);
    EXPECT_EQ(u.bottom, 60);
    ValidateRect(h, &b);
    // Validating b shrinks the bounds back to a, whose right edge is 20.
    GetUpdateRect(h, &u, FALSE);
    EXPECT_EQ(u.right, 20);
    Pump();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].rc.right, 20);
    EXPECT_FALSE(GetUpdateRect(h, &u, FALSE));
    // Invalidating outside the client area is nothing.
    RECT outside{200, 200, 300, 300};
    InvalidateRect(h, &outside, TRUE);
    EXPECT_FALSE(GetUpdateRect(h, &u, FALSE));
}

TEST_F(PaintTest, ShrinkingAWindowClipsWhatItHasToPaint) {
    HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND c = Child(top, 1, 10, 10, 50, 50);
    Settle();
    // Made empty before it painted: nothing is left to paint in it.
    InvalidateRect(c, nullptr, TRUE);
    SetWindowPos(c, nullptr, 0, 0, 0, 50, SWP_NOMOVE | SWP_NOZORDER);
    RECT u;
    EXPECT_FALSE(GetUpdateRect(c, &u, FALSE));
    Pump();
    EXPECT_FALSE(Of(c));
    SetWindowPos(c, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
    Settle();
    // Made smaller without redrawing: it paints only what is left of it.
    InvalidateRect(c, nullptr, TRUE);
    SetWindowPos(c, nullptr, 0, 0, 20, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    Pump();
    ASSERT_TRUE(Of(c));
    EXPECT_EQ(Of(c)->rc.right, 20);
    EXPECT_EQ(Of(c)->rc.bottom, 30);
}

TEST_F(PaintTest, AChildDrawnInItsParentsPaintTakesNoPaintOfItsOwn) {
    HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND above = Child(top, 2, 40, 40, 50, 50); // over c's lower right corner
    HWND c = Child(top, 1, 10, 10, 50, 50, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    Settle();
    const COLORREF kAbove = RGB(0, 0, 200), kChild = RGB(200, 0, 0);
    HBRUSH blue = CreateSolidBrush(kAbove), red = CreateSolidBrush(kChild);
    RECT all{0, 0, 50, 50};
    HDC dc = GetDC(above);
    FillRect(dc, &all, blue);
    ReleaseDC(above, dc);
    RECT drawn_in{}, clip{};
    POINT parent_viewport{};
    bool painted = false, again = true;
    g_on = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT || h != top) return std::nullopt;
        PAINTSTRUCT ps;
        HDC pass = BeginPaint(h, &ps);
        SetViewportOrgEx(pass, 3, 4, nullptr);
        painted = plat::PaintChildOn(pass, c, [&](HDC on, const RECT& client) {
            drawn_in = client;
            GetClipBox(on, &clip);
            RECT far{-100, -100, 300, 300};
            FillRect(on, &far, red); // a fresh state: no viewport offset of the parent's
        });
        GetViewportOrgEx(pass, &parent_viewport);
        again = plat::PaintChildOn(pass, c, [](HDC, const RECT&) {});
        EndPaint(h, &ps);
        return 0;
    };
    InvalidateRect(c, nullptr, TRUE);
    RECT corner{0, 0, 5, 5};
    InvalidateRect(top, &corner, FALSE);
    Pump();
    EXPECT_TRUE(painted);
    EXPECT_FALSE(again); // its update region was taken
    EXPECT_EQ(Seen(c, {WM_ERASEBKGND, WM_PAINT}), (std::vector<UINT>{WM_ERASEBKGND}));
    const RECT client{0, 0, 50, 50}, visible{0, 0, 50, 50};
    EXPECT_TRUE(EqualRect(&drawn_in, &client));
    EXPECT_TRUE(EqualRect(&clip, &visible));
    EXPECT_EQ(parent_viewport.x, 3); // the parent's context is its own again
    EXPECT_EQ(parent_viewport.y, 4);
    // Drawn at the child's place, clipped to what of it is visible: the sibling above and the parent keep
    // their pixels.
    EXPECT_EQ(plat::WindowPixel(c, 0, 0), kChild);
    EXPECT_EQ(plat::WindowPixel(c, 29, 29), kChild);
    EXPECT_EQ(plat::WindowPixel(above, 1, 1), kAbove);
    EXPECT_NE(plat::WindowPixel(top, 9, 9), kChild);
    EXPECT_NE(plat::WindowPixel(top, 61, 20), kChild);
    DeleteObject(blue);
    DeleteObject(red);
}

TEST_F(PaintTest, UpdateWindowAndEraseNowAreImmediate) {
    HWND top = Top(0, 0, 100, 100);
    HWND c = Child(top, 1, 0, 0, 10, 10);
    Settle();
    InvalidateRect(top, nullptr, TRUE);
    // The child was invalidated along with its parent, but its paint waits for the pump.
    UpdateWindow(top); // the window itself, not its children
    EXPECT_EQ(Order(), (std::vector<HWND>{top}));
    Pump();
    EXPECT_EQ(Order(), (std::vector<HWND>{top, c}));
    Settle();
    // The erase is sent at once while the paint stays pending. The later paint sends no second
    // erase.
    RedrawWindow(c, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
    EXPECT_EQ(Seen(c, {WM_ERASEBKGND, WM_PAINT}), (std::vector<UINT>{WM_ERASEBKGND}));
    Pump();
    EXPECT_EQ(Seen(c, {WM_ERASEBKGND, WM_PAINT}), (std::vector<UINT>{WM_ERASEBKGND, WM_PAINT}));
}

TEST_F(PaintTest, HiddenWindowsDoNotPaintAndMovesRepaintWhatChanged) {
    HWND top = Top(0, 0, 200, 200);
    HWND c = Child(top, 1, 10, 10, 50, 50, WS_CHILD);
    Settle();
    InvalidateRect(c, nullptr, TRUE);
    Pump();
    EXPECT_TRUE(paints.empty());
    ShowWindow(c, SW_SHOW);
    Pump();
    EXPECT_EQ(Order(), (std::vector<HWND>{c}));
    Settle();
    SetWindowPos(c, nullptr, 30, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump();
    // Its pixels moved along: only the strip c left is painted.
    EXPECT_EQ(Order(), (std::vector<HWND>{top}));
    EXPECT_EQ(Of(top)->rc.left, 10);
    EXPECT_EQ(Of(top)->rc.right, 30);
    // Half of it pushed out of the parent, then back: only the part that was not shown is painted.
    Settle();
    SetWindowPos(c, nullptr, 175, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Settle();
    SetWindowPos(c, nullptr, 30, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump();
    ASSERT_TRUE(Of(c));
    EXPECT_EQ(Of(c)->rc.left, 25);
    EXPECT_EQ(Of(c)->rc.right, 50);
    Settle();
    SetWindowPos(c, nullptr, 30, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(c, SW_SHOW);
    Pump();
    EXPECT_TRUE(paints.empty());
    ShowWindow(c, SW_HIDE);
    Pump();
    EXPECT_EQ(Order(), (std::vector<HWND>{top}));
    EXPECT_EQ(Of(top)->rc.left, 30);
}

// A window hidden before it painted keeps its update region: shown again by its style alone (no
// invalidation), it paints it; and a look that found nothing to paint does not hide a later invalidation.
TEST_F(PaintTest, AnUpdateRegionKeptWhileHiddenIsPaintedWhenTheStyleShowsItAgain) {
    HWND top = Top(0, 0, 200, 200);
    HWND c = Child(top, 1, 10, 10, 50, 50);
    HWND d = Child(top, 2, 100, 10, 50, 50);
    Settle();
    RECT r{0, 0, 20, 20};
    InvalidateRect(c, &r, TRUE);
    ShowWindow(c, SW_HIDE);
    Settle();
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    SetWindowLongPtr(c, GWL_STYLE, GetWindowLongPtr(c, GWL_STYLE) | WS_VISIBLE);
    Pump();
    EXPECT_EQ(Order(), (std::vector<HWND>{c}));
    ASSERT_TRUE(Of(c));
    EXPECT_EQ(Of(c)->rc.right, 20);
    Settle();
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    InvalidateRect(d, nullptr, TRUE);
    EXPECT_TRUE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_EQ(m.hwnd, d);
}

// What a move repaints, by how it is asked for: the uncovered strip of the parent, and of the window only
// what must be drawn anew; told not to redraw, nothing.
TEST_F(PaintTest, MovesRepaintAsTheirFlagsSay) {
    struct Case {
        const char* name;
        std::function<void(HWND)> move; // from (10, 10) to (30, 10)
        bool parent_strip;
        bool child_whole;
    };
    const Case cases[] = {
        {"SetWindowPos", [](HWND c) { SetWindowPos(c, nullptr, 30, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
         true, false},
        {"SWP_NOCOPYBITS",
         [](HWND c) { SetWindowPos(c, nullptr, 30, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOCOPYBITS); },
         true, true},
        {"MoveWindow repainting", [](HWND c) { MoveWindow(c, 30, 10, 50, 50, TRUE); }, true, false},
        {"SWP_NOREDRAW",
         [](HWND c) { SetWindowPos(c, nullptr, 30, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW); },
         false, false},
        {"MoveWindow without repainting", [](HWND c) { MoveWindow(c, 30, 10, 50, 50, FALSE); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND top = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
        HWND child = Child(top, 1, 10, 10, 50, 50);
        Settle();
        c.move(child);
        Pump();
        ASSERT_EQ(Of(top) != nullptr, c.parent_strip);
        if (c.parent_strip) {
            EXPECT_EQ(Of(top)->rc.left, 10);
            EXPECT_EQ(Of(top)->rc.right, 30);
        }
        EXPECT_EQ(Of(child) != nullptr, c.child_whole);
        DestroyWindow(top);
        paints.clear();
    }
}

TEST_F(PaintTest, FrameChangeRecomputesAndRepaintsOnlyTheFrame) {
    HWND h = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_BORDER);
    Settle();
    // Nothing moves or resizes; the frame-changed flag alone forces the new WM_NCCALCSIZE.
    SetWindowPos(h, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_DEFERERASE);
    Pump();
    EXPECT_EQ(Seen(h, {WM_NCCALCSIZE, WM_NCPAINT, WM_ERASEBKGND}),
              (std::vector<UINT>{WM_NCCALCSIZE, WM_NCPAINT}));
    EXPECT_TRUE(paints.empty() || IsRectEmpty(&paints[0].rc));
    // A frame change that changes the client area repaints it as well.
    Settle();
    // Wraps a copy of the fixture's hook, so paints are still recorded while the client area is
    // changed here.
    g_on = [prev = g_on](HWND w, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        if (m == WM_NCCALCSIZE) {
            DefWindowProc(w, m, wp, lp);
            reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0].top += 10;
            return 0;
        }
        return prev(w, m, wp, lp);
    };
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    RECT r;
    GetClientRect(h, &r);
    // The border takes one pixel at the top and one at the bottom, leaving 98 of 100; the extra 10
    // at the top leaves 88.
    EXPECT_EQ(r.bottom, 88);
    Pump();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].rc.bottom, 88);
}

TEST_F(PaintTest, SurfaceFollowsTheTopLevelWindowAndFramePaintsTheBorder) {
    HWND top = Top(0, 0, 40, 30, WS_POPUP | WS_VISIBLE | WS_BORDER);
    Pump();
    plat::Surface s;
    ASSERT_TRUE(plat::CaptureWindow(top, &s));
    EXPECT_EQ(s.width, 40);
    EXPECT_EQ(s.height, 30);
    // The corner pixel belongs to the border and serves as the reference colour for the checks
    // below.
    uint32_t frame = s.At(0, 0);
    EXPECT_EQ(s.At(39, 29), frame);
    EXPECT_NE(s.At(20, 15), frame); // the client area is the window's own
    SetWindowPos(top, nullptr, 0, 0, 60, 50, SWP_NOMOVE | SWP_NOZORDER);
    // The surface has the new size right after the resize, before any message is pumped. The
    // border pixel at the new far corner is checked only after the pump has let the window paint.
    ASSERT_TRUE(plat::CaptureWindow(top, &s));
    EXPECT_EQ(s.width, 60);
    Pump();
    ASSERT_TRUE(plat::CaptureWindow(top, &s));
    EXPECT_EQ(s.At(59, 49), frame);
}

} // namespace
