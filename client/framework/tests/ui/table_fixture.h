// Shared fixture of the table window tests: a skin held in memory behind the skin seam, a table window
// whose pure operations record what they were asked, and a main frame that keeps it the size of its
// client area, as the client's main frame does.
#pragma once

#include "framework/skin_resource.h"
#include "framework/table_wnd.h"
#include "platform/clock.h"
#include "platform/mfc/ui.h"
#include "platform/uitest.h"
#include "testing/golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vyn::test {

// A bitmap of w x h pixels painted by `paint(x, y)`.
inline HBITMAP MakeBitmap(int w, int h, const std::function<COLORREF(int, int)>& paint) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = paint(x, y);
            px[size_t(y) * size_t(w) + size_t(x)] =
                0xFF000000u | uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
        }
    return ::CreateBitmap(w, h, 1, 32, px.data());
}

inline HBITMAP SolidBitmap(int w, int h, COLORREF c) {
    return MakeBitmap(w, h, [c](int, int) { return c; });
}

// An opaque w x h icon of one colour with a one-pixel border.
inline HICON MakeIcon(int w, int h, COLORREF fill, COLORREF border) {
    HBITMAP color = MakeBitmap(
        w, h, [&](int x, int y) { return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? border : fill; });
    std::vector<uint8_t> m(size_t((w + 15) / 16 * 2) * size_t(h), 0);
    HBITMAP mask = ::CreateBitmap(w, h, 1, 1, m.data());
    ICONINFO ii{TRUE, 0, 0, mask, color};
    HICON icon = ::CreateIconIndirect(&ii);
    ::DeleteObject(color);
    ::DeleteObject(mask);
    return icon;
}

// Libraries held in memory: strings, and pictures made anew at each load (the caller owns them).
class FakeSkin : public SkinSource {
public:
    struct Library {
        std::map<UINT, std::string> strings;
        std::map<std::string, std::function<HBITMAP()>> bitmaps;
        std::map<std::string, std::function<HICON()>> icons;
    };
    std::map<HINSTANCE, Library> libraries;
    std::vector<UINT> read;          // string ids in the order they were read
    std::vector<std::string> loaded; // pictures in the order they were loaded
    std::vector<HINSTANCE> freed;

    FakeSkin() { SetSkinSource(this); }
    ~FakeSkin() override { SetSkinSource(nullptr); }

    Library& operator[](HINSTANCE h) { return libraries[h]; }

    int String(HINSTANCE library, UINT id, LPSTR buf, int size) override {
        read.push_back(id);
        if (size > 0) buf[0] = '\0';
        auto l = libraries.find(library);
        if (l == libraries.end() || size <= 0) return 0;
        auto s = l->second.strings.find(id);
        if (s == l->second.strings.end()) return 0;
        const size_t n = std::min(s->second.size(), size_t(size - 1));
        std::memcpy(buf, s->second.data(), n);
        buf[n] = '\0';
        return int(n);
    }
    HBITMAP Bitmap(HINSTANCE library, LPCSTR name) override {
        loaded.push_back(name);
        auto l = libraries.find(library);
        if (l == libraries.end()) return nullptr;
        auto b = l->second.bitmaps.find(name);
        return b == l->second.bitmaps.end() ? nullptr : b->second();
    }
    HICON Icon(HINSTANCE library, LPCSTR name) override {
        loaded.push_back(name);
        auto l = libraries.find(library);
        if (l == libraries.end()) return nullptr;
        auto i = l->second.icons.find(name);
        return i == l->second.icons.end() ? nullptr : i->second();
    }
    void Free(HINSTANCE library) override { freed.push_back(library); }
};

inline HINSTANCE Library(int n) {
    return reinterpret_cast<HINSTANCE>(intptr_t(0x5000 + n));
}

// The numbers of the tests' skin (strings 101 to 141) and its pieces; `tint` shifts every colour, so a
// second style looks different.
void FillTestSkin(FakeSkin::Library& lib, int tint = 0);

// A table window whose pure operations write down what they were asked.
class TestTableWnd : public CVynTableWnd3_Adv4 {
public:
    std::vector<std::string> calls;
    HINSTANCE reload_library = nullptr;
    int16_t last_height = -1;

    void CreateComponents() override { calls.push_back("CreateComponents"); }
    void ResetPaneHeights(int cy, short h) override {
        if (cy == last_height) return;
        last_height = int16_t(cy);
        m_nPaneHeight[0] = short(h / 2);
        m_nPaneHeight[1] = short(h / 6);
        m_nPaneHeight[2] = short(h / 3);
    }
    void PlaceComponents() override {}
    void RedrawComponents() override { calls.push_back("RedrawComponents"); }
    void OnUpperSplitterMoved() override { calls.push_back("OnUpperSplitterMoved"); }
    void OnLowerSplitterMoved() override { calls.push_back("OnLowerSplitterMoved"); }
    void OpenPageUrl() override { calls.push_back("OpenPageUrl"); }
    void ShowSetupDialog() override { calls.push_back("ShowSetupDialog"); }
    void OpenHelpUrl() override { calls.push_back("OpenHelpUrl"); }
    void OnExit() override { calls.push_back("OnExit"); }
    CCaptionShowElements* GetCaptionElement() override { return nullptr; }
    HINSTANCE ReloadSkinDll() override {
        calls.push_back("ReloadSkinDll");
        return reload_library;
    }
    void ApplySkinToComponents(HINSTANCE) override { calls.push_back("ApplySkinToComponents"); }
    void OnPrevRound() override { calls.push_back("OnPrevRound"); }
    void OnNextRound() override { calls.push_back("OnNextRound"); }
    void OnSaveHand() override { calls.push_back("OnSaveHand"); }
    void OnAutoPlay() override {
        calls.push_back(m_btnAutoPlay.GetToggleState() ? "OnAutoPlay on" : "OnAutoPlay off");
    }
    void ClearCalls() { calls.clear(); }
};

// The main frame: the table window fills its client area and is laid out on every size change.
class TestFrame : public CWnd {
public:
    TestTableWnd* table = nullptr;
    void OnSize(UINT type, int cx, int cy) override {
        CWnd::OnSize(type, cx, cy);
        if (!table || !::IsWindow(*table)) return;
        table->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER);
        table->LayoutTableWnd(0, 0, cx, cy);
        table->Repaint();
    }
};

class TableWndTest : public ::testing::Test {
protected:
    // The browser pane stand-in is registered once, as an installation would.
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Creates the frame at (10, 10), w x h, and the table window in it with the skin of `library`
    // (Library(1) of the fake skin unless told).
    void Open(int w = 1024, int h = 768, HINSTANCE library = nullptr);
    // The generator's packs in place of the fake skin: the style library of style s.
    HINSTANCE StylePack(int s);
    void Maximize() { frame.ShowWindow(SW_MAXIMIZE), plat::test::PumpMessages(); }
    COLORREF Pixel(int x, int y) { return plat::test::ClientPixel(table, x, y); }

    plat::ManualClock clock;
    FakeSkin skin;
    CWinApp app;
    TestFrame frame;
    TestTableWnd table;
    std::vector<HINSTANCE> packs;
};

} // namespace vyn::test
