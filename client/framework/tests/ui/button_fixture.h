// Shared fixture of the button tests: a host window, a button that paints the way an owner-drawn push
// button does (WM_DRAWITEM to its parent with the state of the moment), test icons and bitmaps.
#pragma once

#include "framework/game_button.h"
#include "platform/clock.h"
#include "platform/mfc/ui.h"
#include "platform/uitest.h"
#include "testing/golden.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class PaintedButton : public CGameButton {
public:
    bool pressed = false; // drawn as ODS_SELECTED

    void OnPaint() override {
        CPaintDC dc(this);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = UINT(GetDlgCtrlID());
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (pressed ? ODS_SELECTED : 0) | (IsWindowEnabled() ? 0 : ODS_DISABLED) |
                        (::GetFocus() == m_hWnd ? ODS_FOCUS : 0);
        dis.hwndItem = m_hWnd;
        dis.hDC = dc;
        GetClientRect(&dis.rcItem);
        CFont* old = dc.SelectObject(Font());
        GetParent()->SendMessage(WM_DRAWITEM, dis.CtlID, LPARAM(&dis));
        dc.SelectObject(old);
    }
    static CFont* Font() {
        static CFont* font = [] {
            auto* f = new CFont;
            f->CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
            return f;
        }();
        return font;
    }
};

// Tooltip stand-in: records the relayed mouse moves.
class RelayRecorder : public CWnd {
public:
    std::vector<MSG> relayed;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == TTM_RELAYEVENT) relayed.push_back(*reinterpret_cast<MSG*>(lp));
        return CWnd::WindowProc(msg, wp, lp);
    }
};

class ButtonTest : public ::testing::Test {
public:
    void SetUp() override {
        plat::SetClock(&clock);
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_WINDOW)),
                                  "host", WS_POPUP | WS_VISIBLE, 100, 100, 240, 120, nullptr, nullptr));
    }
    void TearDown() override {
        plat::test::ResetWindowSystem();
        for (HICON i : icons) ::DestroyIcon(i);
        plat::SetClock(nullptr);
    }

    // A child button of the host at (10, 10).
    std::unique_ptr<PaintedButton> MakeButton(const char* caption, int w, int h, DWORD style = 0,
                                              int id = 100) {
        auto b = std::make_unique<PaintedButton>();
        EXPECT_TRUE(b->Create(nullptr, caption, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | style,
                              CRect(10, 10, 10 + w, 10 + h), &host, UINT(id)));
        return b;
    }

    // A 32 x 32 icon: a square of `edge` with a `fill` inside and a transparent 4-pixel margin.
    HICON MakeIcon(COLORREF fill, COLORREF edge) {
        CBitmap color, mask;
        std::vector<uint32_t> px(32 * 32), bits(32 * 32);
        std::vector<uint8_t> m(4 * 32, 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                bool margin = x < 4 || y < 4 || x >= 28 || y >= 28;
                bool border = x < 7 || y < 7 || x >= 25 || y >= 25;
                COLORREF c = margin ? 0 : border ? edge : fill;
                px[y * 32 + x] = 0xFF000000u | GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
                if (margin) m[y * 4 + x / 8] |= uint8_t(0x80 >> (x % 8));
            }
        color.CreateBitmap(32, 32, 1, 32, px.data());
        mask.CreateBitmap(32, 32, 1, 1, m.data());
        ICONINFO ii{TRUE, 0, 0, mask, color};
        HICON icon = ::CreateIconIndirect(&ii);
        icons.push_back(icon);
        return icon;
    }

    // A w x h bitmap in one colour with a darker one-pixel frame.
    std::unique_ptr<CBitmap> MakeFace(int w, int h, COLORREF c) {
        auto bmp = std::make_unique<CBitmap>();
        bmp->CreateBitmap(w, h, 1, 32, nullptr);
        CDC mem;
        mem.CreateCompatibleDC(nullptr);
        CBitmap* old = mem.SelectObject(bmp.get());
        mem.FillSolidRect(0, 0, w, h, RGB(GetRValue(c) / 2, GetGValue(c) / 2, GetBValue(c) / 2));
        mem.FillSolidRect(1, 1, w - 2, h - 2, c);
        mem.SelectObject(old);
        return bmp;
    }

    COLORREF Pixel(CWnd& w, int x, int y) { return plat::test::ClientPixel(w, x, y); }

    plat::ManualClock clock;
    CWnd host;
    std::vector<HICON> icons;
};
