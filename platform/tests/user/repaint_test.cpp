// What the screen shows after windows are hidden, shown, moved, sized and restacked equals a full repaint of
// the same windows from scratch: what a window uncovers is repainted by the parent and the siblings below.
#include "ui_fixture.h"

#include "platform/gdi.h"
#include "platform/surface.h"
#include "testing/screen.h"

#include <cstdio>
#include <map>
#include <random>
#include <string>

using namespace uitest;

namespace {

// How a scene window paints: the background in WM_ERASEBKGND and a pattern in WM_PAINT; everything in
// WM_PAINT (erase does nothing); everything in WM_ERASEBKGND (WM_PAINT only validates); or that, leaving
// out where its visible children stand (as a parent without WS_CLIPCHILDREN may).
enum class Painter { kErasePaint, kPaintOnly, kEraseOnly, kAroundChildren };

struct Look {
    Painter painter = Painter::kErasePaint;
    int version = 0; // what the window shows changes with it
    // A window that lays out while it paints (as a board placing its card windows does): before drawing,
    // this child is moved to `place`.
    HWND placed{};
    RECT place{};
    // A window that lays out its children when sized (as a frame does): these two split it in halves,
    // moved with or without repainting.
    HWND halves[2]{};
    BOOL repaint_halves = TRUE;
};

std::map<HWND, Look> g_looks;

COLORREF Shade(HWND h, int salt) {
    uint32_t v =
        uint32_t(reinterpret_cast<uintptr_t>(h) * 2654435761u) ^ uint32_t(g_looks[h].version * 40503);
    v += uint32_t(salt) * 97u;
    return RGB(40 + v % 200, 40 + (v >> 8) % 200, 40 + (v >> 16) % 200);
}

void Fill(HDC dc, const RECT& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void Background(HWND h, HDC dc) {
    RECT c;
    GetClientRect(h, &c);
    Fill(dc, c, Shade(h, 0));
}

// A pattern tied to the client area's corners, so a window drawn at a stale place shows.
void Pattern(HWND h, HDC dc) {
    RECT c;
    GetClientRect(h, &c);
    Fill(dc, RECT{2, 2, c.right / 2, c.bottom / 2}, Shade(h, 1));
    Fill(dc, RECT{c.right - 6, c.bottom - 6, c.right - 1, c.bottom - 1}, Shade(h, 2));
    for (int i = 0; i < std::min(c.right, c.bottom); i += 3) Fill(dc, RECT{i, i, i + 2, i + 1}, Shade(h, 3));
}

std::optional<LRESULT> ScenePaint(HWND h, UINT m, WPARAM w, LPARAM l) {
    auto it = g_looks.find(h);
    if (it == g_looks.end()) return std::nullopt;
    Painter p = it->second.painter;
    if (m == WM_ERASEBKGND) {
        HDC dc = reinterpret_cast<HDC>(w);
        if (p == Painter::kAroundChildren)
            for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                RECT r;
                HRGN shape = CreateRectRgn(0, 0, 0, 0);
                bool shaped = GetWindowRgn(c, shape) != ERROR; // its rectangle is not all its own
                DeleteObject(shape);
                if (shaped || !IsWindowVisible(c) || !GetWindowRect(c, &r)) continue;
                MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&r), 2);
                ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
            }
        if (HWND c = it->second.placed; IsWindow(c)) {
            RECT r = it->second.place;
            SetWindowPos(c, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (p != Painter::kPaintOnly) Background(h, dc);
        if (p == Painter::kEraseOnly || p == Painter::kAroundChildren) Pattern(h, dc);
        return 1;
    }
    if (m == WM_SIZE && it->second.halves[0]) {
        int cx = LOWORD(l), cy = HIWORD(l);
        MoveWindow(it->second.halves[0], 0, 0, cx / 2, cy, it->second.repaint_halves);
        MoveWindow(it->second.halves[1], cx / 2, 0, cx - cx / 2, cy / 2, it->second.repaint_halves);
        return 0;
    }
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    if (p == Painter::kPaintOnly) Background(h, dc);
    if (p == Painter::kErasePaint || p == Painter::kPaintOnly) Pattern(h, dc);
    EndPaint(h, &ps);
    return 0;
}

// The windows as they stand, for a failure message.
std::string Describe(HWND h, int depth = 0) {
    RECT r;
    GetWindowRect(h, &r);
    POINT o{r.left, r.top};
    if (GetParent(h)) ScreenToClient(GetParent(h), &o);
    DWORD st = DWORD(GetWindowLong(h, GWL_STYLE));
    char line[160];
    snprintf(line, sizeof line, "%*s%d at %d,%d %dx%d%s%s%s%s painter %d\n", depth * 2, "", GetDlgCtrlID(h),
             int(o.x), int(o.y), int(r.right - r.left), int(r.bottom - r.top),
             st & WS_VISIBLE ? "" : " hidden", st & WS_CLIPCHILDREN ? " clipchildren" : "",
             st & WS_CLIPSIBLINGS ? " clipsiblings" : "", st & WS_BORDER ? " border" : "",
             int(g_looks[h].painter));
    std::string out = line;
    for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out += Describe(c, depth + 1);
    return out;
}

class RepaintTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_looks.clear();
        g_on = ScenePaint;
    }
    void TearDown() override {
        g_looks.clear();
        UiTest::TearDown();
    }

    HWND Add(HWND parent, int id, RECT r, DWORD style, Painter p) {
        HWND h = parent ? Child(parent, id, r.left, r.top, r.right - r.left, r.bottom - r.top, style)
                        : Top(r.left, r.top, r.right - r.left, r.bottom - r.top, style);
        g_looks[h].painter = p;
        return h;
    }

    ::testing::AssertionResult Shows(HWND top, const std::string& what) {
        Pump();
        return plat::test::ShowsFullRepaint(screen, top, what);
    }
    plat::test::ScreenRecorder screen;
};

// Random scenes of overlapping windows with every clipping style and way of painting, put through random
// sequences of what a program does to its windows; after each step the screen is a full repaint.
TEST_F(RepaintTest, RandomSequencesOfHidesMovesSizesAndRestacks) {
    std::mt19937 rng(20240531);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int round = 0; round < 100; ++round) {
        const DWORD frames[] = {0, WS_BORDER, WS_CAPTION};
        HWND top = Add(nullptr, 0, RECT{pick(40), pick(30), 200, 150},
                       WS_POPUP | WS_VISIBLE | (pick(2) ? WS_CLIPCHILDREN : 0) | frames[pick(3)],
                       Painter::kErasePaint);
        std::vector<HWND> wins;
        for (int i = 0; i < 7; ++i) {
            HWND parent = i < 4 ? top : wins[size_t(pick(int(wins.size())))];
            RECT r{pick(100), pick(80), 0, 0};
            r.right = r.left + 10 + pick(60);
            r.bottom = r.top + 10 + pick(50);
            DWORD style = WS_CHILD | WS_VISIBLE | (pick(2) ? WS_CLIPSIBLINGS : 0) |
                          (pick(2) ? WS_CLIPCHILDREN : 0) | (pick(4) ? 0 : WS_BORDER);
            wins.push_back(Add(parent, 10 + i, r, style, Painter(pick(4))));
        }
        // The top lays out its first two children when sized.
        g_looks[top].halves[0] = wins[0];
        g_looks[top].halves[1] = wins[1];
        g_looks[top].repaint_halves = pick(2);
        // One window places a child of its own each time it paints.
        HWND layouter = GetParent(wins.back());
        g_looks[layouter].placed = wins.back();
        g_looks[layouter].place = RECT{5, 5, 40, 30};
        Pump();
        std::string log;
        for (int step = 0; step < 30; ++step) {
            // The placed child is its parent's to place.
            HWND h = wins[size_t(pick(int(wins.size()) - 1))];
            if (!IsWindow(h)) continue;
            RECT r;
            GetWindowRect(h, &r);
            POINT o{r.left, r.top};
            ScreenToClient(GetParent(h), &o);
            const int x = o.x + pick(41) - 20, y = o.y + pick(31) - 15;
            const int cx = std::max(0, int(r.right - r.left) + pick(41) - 20);
            const int cy = std::max(0, int(r.bottom - r.top) + pick(31) - 15);
            const int id = GetDlgCtrlID(h);
            std::string what;
            switch (pick(12)) {
            case 0:
                ShowWindow(h, SW_HIDE);
                what = "hide";
                break;
            case 1:
                ShowWindow(h, SW_SHOWNA);
                what = "show";
                break;
            case 2:
                SetWindowPos(h, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                what = "move";
                break;
            case 3:
                SetWindowPos(h, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                what = "size";
                break;
            case 4:
                MoveWindow(h, x, y, cx, cy, TRUE);
                what = "place";
                break;
            case 5:
                SetWindowPos(h, pick(2) ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                what = "restack";
                break;
            case 6:
                ++g_looks[h].version;
                InvalidateRect(h, nullptr, TRUE);
                what = "change";
                break;
            case 7:
                SetWindowPos(h, nullptr, x, y, cx, cy,
                             SWP_NOZORDER | SWP_NOACTIVATE | (pick(2) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
                what = "place and show or hide";
                break;
            case 8:
                SetWindowRgn(h, pick(3) ? CreateRectRgn(0, 0, cx / 2 + 1, cy) : nullptr, TRUE);
                what = "shape";
                break;
            case 9:
                g_looks[layouter].place = RECT{pick(40), pick(30), 10 + pick(70), 10 + pick(50)};
                InvalidateRect(layouter, nullptr, TRUE);
                what = "lay out in paint";
                break;
            case 10:
                if (h == layouter) continue;
                DestroyWindow(h);
                what = "destroy";
                break;
            default:
                SetWindowPos(top, nullptr, pick(40), pick(30), 120 + pick(100), 90 + pick(80),
                             SWP_NOZORDER | SWP_NOACTIVATE);
                what = "place the top";
                break;
            }
            log += what + " " + std::to_string(id) + "; ";
            std::string tree = Describe(top);
            ASSERT_TRUE(Shows(top, "scene")) << "round " << round << ": " << log << "\n" << tree;
        }
        DestroyWindow(top);
        g_looks.clear();
    }
}

} // namespace
