// The control as its clients meet it: registered by the registration program into the test's registry,
// created by ProgID in an "AtlAxWin" host window, drawing the generated card art.
#pragma once

#include "testing/process.h"

#include <felto/poke_iface.h>
#include <platform/uitest.h>
#include <platform/windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace felto::test {

// realpath makes the build's library path absolute; if it cannot be resolved, the path is used as
// built.
inline std::string LibraryPath() {
    char full[PATH_MAX];
    return realpath(POKE_LIBRARY, full) ? full : POKE_LIBRARY;
}

// The generated style library's card art, loaded once per test.
struct CardArt {
    // Every handle starts null, and a load that fails leaves its handle null, which the destructor
    // skips.
    HMODULE pack = nullptr;
    HBITMAP large = nullptr, small = nullptr, back = nullptr, small_back = nullptr, table = nullptr;
    CardArt() {
        pack = LoadLibrary(PACK_DIR "\\landres01.dll");
        large = LoadBitmap(pack, "CARDS_LARGE");
        small = LoadBitmap(pack, "CARDS_SMALL");
        back = LoadBitmap(pack, "CARDS_BACK");
        small_back = LoadBitmap(pack, "CARDS_SMALL_BACK");
        table = LoadBitmap(pack, "TABLE_BK2");
    }
    // LoadBitmap gives bitmaps the caller must delete, so each goes back before the library it
    // came from is unloaded.
    ~CardArt() {
        for (HBITMAP b : {large, small, back, small_back, table})
            if (b) DeleteObject(b);
        if (pack) FreeLibrary(pack);
    }
};

// Events heard from the control.
struct PokeListener {
    // Both kinds of event go into one list in order of arrival, so a single comparison checks
    // kinds, positions and order.
    std::vector<std::string> events;
    void OnNotify(LONG position) { events.push_back("notify " + std::to_string(position)); }
    void OnRequestSend() { events.push_back("send"); }
    static std::span<const plat::DispEntry<PokeListener>> Map() {
        using S = plat::EventSink<PokeListener>;
        // Static, because the returned span only points at the array.
        static constexpr plat::DispEntry<PokeListener> map[] = {
            S::Method<PokeEventDisp::PokeNotify, &PokeListener::OnNotify>,
            S::Method<PokeEventDisp::PokeRequestSend, &PokeListener::OnRequestSend>,
        };
        return map;
    }
    // Declared after the list its handlers write to, so it is destroyed first.
    plat::EventSink<PokeListener> sink{this, DIID__IPokeEvents, Map()};
};

class PokeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {LibraryPath()}), 0); }

    // The fixture's members, art included, are built before this runs; a missing sheet or back
    // stops the test here, before any control exists.
    void SetUp() override {
        plat::SetClock(&clock);
        CoInitialize(nullptr);
        parent = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 800, 400,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(art.large && art.back) << plat::LastResourceError();
    }
    // The sink and the interface go while windows and COM still exist, then the windows, then COM.
    // The clock is unset last because it is a member of this fixture. Unadvise also runs in tests
    // that never connected the sink. The art outlives all of this, as the control only borrows its
    // bitmaps.
    void TearDown() override {
        listener.sink.Unadvise();
        poke = nullptr;
        plat::test::ResetWindowSystem();
        CoUninitialize();
        plat::SetClock(nullptr);
    }

    // A host window with the control created in it by its creation text, and the control's interface.
    HWND Host(int x, int y, int w, int h, const char* text = kPokeProgId) {
        HWND host = CreateWindowEx(0, "AtlAxWin", text, WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                                   reinterpret_cast<HMENU>(UINT_PTR(300)), nullptr, nullptr);
        plat::ComPtr<IUnknown> unk;
        EXPECT_EQ(AtlAxGetControl(host, unk.ReleaseAndGetAddressOf()), S_OK);
        // A second call replaces poke, so tests with two hosts talk to the latest control. If
        // creation failed, poke is null.
        poke = unk.As<ICardPictureControl>();
        if (poke) poke->AttachWindow(host);
        return host;
    }

    // Splits the pairs into two parallel arrays, whose addresses are valid only until the call
    // returns. Needs a control from Host.
    void Deal(std::vector<std::pair<SHORT, SHORT>> cards, bool sorted = true) {
        std::vector<SHORT> v, c;
        for (auto [value, colour] : cards) {
            v.push_back(value);
            c.push_back(colour);
        }
        if (sorted)
            poke->SetCards(SHORT(v.size()), LONG_PTR(v.data()), LONG_PTR(c.data()));
        else
            poke->SetCardsUnsorted(SHORT(v.size()), LONG_PTR(v.data()), LONG_PTR(c.data()));
    }

    std::vector<std::pair<SHORT, SHORT>> Fan() {
        SHORT n = 0;
        poke->GetCardCount(&n);
        std::vector<std::pair<SHORT, SHORT>> out;
        for (SHORT i = 0; i < n; ++i) {
            // The -1 values survive if GetCardAt writes nothing, so a position it refuses shows up
            // in the comparison.
            SHORT v = -1, c = -1;
            poke->GetCardAt(i, &v, &c);
            out.push_back({v, c});
        }
        return out;
    }

    // Accepts just the two documented forms, an array of VT_I2 or VT_EMPTY, and clears the
    // variant, which destroys the array.
    std::vector<SHORT> Selected() {
        VARIANT v;
        VariantInit(&v);
        EXPECT_EQ(poke->GetSelectedCards(&v), S_OK);
        std::vector<SHORT> out;
        if (v.vt == (VT_ARRAY | VT_I2)) {
            // With hi at -1 the loop runs zero times if the bounds cannot be read.
            LONG lo = 0, hi = -1;
            SafeArrayGetLBound(v.parray, 1, &lo);
            SafeArrayGetUBound(v.parray, 1, &hi);
            for (LONG i = lo; i <= hi; ++i) {
                SHORT s = 0;
                SafeArrayGetElement(v.parray, &i, &s);
                out.push_back(s);
            }
        } else {
            EXPECT_EQ(v.vt, VT_EMPTY);
        }
        VariantClear(&v);
        return out;
    }

    plat::ManualClock clock;
    CardArt art;
    HWND parent = nullptr;
    plat::ComPtr<ICardPictureControl> poke;
    PokeListener listener;
};

} // namespace felto::test
