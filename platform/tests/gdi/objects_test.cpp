/*
 * Takes GDI handles through creation, description by GetObject, selection into a DC, saving and
 * restoring of DC state, and deletion. The tests work on a memory DC or on a Window from the test
 * utilities, whose dc is drawn on and whose At reads pixels back. Order matters: an object that
 * was selected is swapped out by selecting the old handle again, and only then can a bitmap be
 * deleted. One test compares the number of live objects before and after, so everything it creates
 * must be released again.
 */
#include "gdi_test_util.h"

#include "gdiobj/gdiobj.h"

#include <cstring>

using namespace gdi_test;

TEST(GdiObjects, StockAndSystemObjectsSurviveDeleteObject) {
    for (int i : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT}) {
        HGDIOBJ h = GetStockObject(i);
        ASSERT_NE(h, nullptr) << i;
        // Deleting a stock object reports success but leaves it alive, so owners may delete
        // whatever handle they hold without asking where it came from.
        EXPECT_TRUE(DeleteObject(h));
        EXPECT_EQ(GetStockObject(i), h);
        EXPECT_NE(GetObjectType(h), 0u) << i;
    }
    // A button's face brush starts as the system brush and its owner deletes it later.
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    DeleteObject(face);
    LOGBRUSH lb{};
    ASSERT_EQ(GetObject(face, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
}

TEST(GdiObjects, GetObjectDescribesEachKind) {
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
    LOGPEN lp{};
    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));

    HBRUSH brush = CreateSolidBrush(RGB(9, 8, 7));
    LOGBRUSH lb{};
    EXPECT_EQ(GetObject(brush, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbStyle, UINT(BS_SOLID));
    EXPECT_EQ(lb.lbColor, RGB(9, 8, 7));

    HFONT font = CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    LOGFONT lf{};
    EXPECT_EQ(GetObject(font, sizeof lf, &lf), int(sizeof lf));
    EXPECT_EQ(lf.lfHeight, -14);
    EXPECT_STREQ(lf.lfFaceName, "宋体");

    HBITMAP bmp = CreateBitmap(7, 5, 1, 32, nullptr);
    BITMAP bm{};
    // Size 0 with a null buffer only asks how many bytes are needed; nothing is written.
    EXPECT_EQ(GetObject(bmp, 0, nullptr), int(sizeof bm));
    EXPECT_EQ(GetObject(bmp, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 7);
    EXPECT_EQ(bm.bmHeight, 5);
    EXPECT_EQ(bm.bmBitsPixel, 32);

    for (HGDIOBJ h : {HGDIOBJ(pen), HGDIOBJ(brush), HGDIOBJ(font), HGDIOBJ(bmp)}) {
        EXPECT_TRUE(DeleteObject(h));
        // A BITMAP serves as the buffer for all four kinds, because a deleted handle must answer 0
        // whatever it used to be. The second delete must fail for the same reason.
        EXPECT_EQ(GetObject(h, sizeof bm, &bm), 0) << "stale handle answered";
        EXPECT_FALSE(DeleteObject(h));
    }
}

TEST(GdiObjects, MemoryDcStartsWithMonochromeStockBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAP bm{};
    ASSERT_GT(GetObject(GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // Compatible with that DC means monochrome; compatible with a window DC means colour.
    HBITMAP mono = CreateCompatibleBitmap(dc, 4, 4);
    GetObject(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    Window win(8, 8);
    HBITMAP colour = CreateCompatibleBitmap(win.dc, 4, 4);
    GetObject(colour, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // Negative sizes clamp to 0; absurd ones are refused.
    HBITMAP empty = CreateCompatibleBitmap(win.dc, -5, 3);
    // Width -5 becomes 0, and the call still yields a bitmap that GetObject can describe.
    GetObject(empty, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 0);
    // 100000 x 100000 is 10,000,000,000 pixels, more than a 32-bit count can hold.
    EXPECT_EQ(CreateCompatibleBitmap(win.dc, 100000, 100000), nullptr);
    for (HGDIOBJ h : {HGDIOBJ(mono), HGDIOBJ(colour), HGDIOBJ(empty)}) DeleteObject(h);
    DeleteDC(dc);
}

TEST(GdiObjects, SelectedBitmapIsKeptUntilDeselected) {
    DeleteDC(CreateCompatibleDC(nullptr)); // creates the stock objects a DC starts with
    // Taken once the stock objects exist, so that they do not show up as a difference in the last
    // check.
    size_t live = plat::LiveGdiObjectCount();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    // The refusal leaves the bitmap intact: the same call succeeds below once the old bitmap is
    // back in the DC.
    EXPECT_FALSE(DeleteObject(bmp));
    EXPECT_FALSE(DeleteObject(dc)) << "a DC is released with DeleteDC";
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(bmp));
    // A DC deleted with a bitmap still selected lets go of it.
    HBITMAP other = CreateBitmap(4, 4, 1, 32, nullptr);
    SelectObject(dc, other);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(other));
    EXPECT_EQ(plat::LiveGdiObjectCount(), live);
}

TEST(GdiObjects, DrawingWithDeletedObjectsIsHarmless) {
    Window win(10, 10);
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(win.dc, brush);
    // A brush, unlike a bitmap, goes even while it is selected, which is why FillRect then gets 0
    // for it.
    DeleteObject(brush);
    EXPECT_TRUE(Rectangle(win.dc, 0, 0, 5, 5));
    RECT r{0, 0, 5, 5};
    EXPECT_EQ(FillRect(win.dc, &r, brush), 0);
    // (2, 2) lies inside the rectangle's outline, so it would be red if either call had still
    // painted with the brush.
    EXPECT_EQ(win.At(2, 2), RGB(255, 255, 255));
    SelectObject(win.dc, old);
}

TEST(GdiObjects, SaveAndRestoreDcState) {
    Window win(10, 10);
    SetTextColor(win.dc, RGB(1, 1, 1));
    int level = SaveDC(win.dc);
    SetTextColor(win.dc, RGB(2, 2, 2));
    IntersectClipRect(win.dc, 0, 0, 2, 2);
    SaveDC(win.dc);
    SetBkMode(win.dc, TRANSPARENT);
    // -1 undoes only the latest save: the background mode returns, while the second text colour
    // and the 2 x 2 clip were already set at that save and stay.
    EXPECT_TRUE(RestoreDC(win.dc, -1));
    EXPECT_EQ(GetBkMode(win.dc), OPAQUE);
    // Going back to a level by its number restores the colour and the clip together, so the clip
    // box is 10 wide again instead of 2.
    EXPECT_TRUE(RestoreDC(win.dc, level));
    EXPECT_EQ(GetTextColor(win.dc), RGB(1, 1, 1));
    RECT box;
    EXPECT_EQ(GetClipBox(win.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 10);
    // Restoring used up both saved states, so level 1 no longer exists.
    EXPECT_FALSE(RestoreDC(win.dc, 1));
}
