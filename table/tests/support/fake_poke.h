// A stand-in for the card-picture control, drawn by the tests themselves: a fan of plain cards (rank and
// suit written on a white card, or a blue back), selection by click or by the test, and the operations the
// table calls. FakeCardHost puts one in every card area the table creates.
#pragma once

#include "card_area.h"

#include <vector>

struct FakeCard {
    short value;
    short color;
    bool selected = false;
};

class FakePicture {
public:
    static constexpr int kCardWidth = 71;
    static constexpr int kCardHeight = 96;

    std::vector<FakeCard> cards;
    short xinter = 15, yinter = 15, high = 0, style = 0;
    COLORREF bk = RGB(0, 96, 48);
    HBITMAP back = nullptr, face = nullptr, bk_bitmap = nullptr;
    short trump = 0, sortwithcolor = 0, separate = 0;
    int refreshes = 0;
    HWND host = nullptr;

    SIZE Size() const;
    void Sort();
    void Select(int index, bool on = true) { cards.at(size_t(index)).selected = on; }
    void Paint(HDC dc, const RECT& client) const;
};

class FakeCardHost : public CardAreaHost {
public:
    FakeCardHost();
    HWND CreateHostWindow(HWND parent, UINT id) override;
    std::unique_ptr<CardPicture> QueryPicture(HWND host) override;
};

// The stand-in of a host window made by FakeCardHost; null for any other window.
FakePicture* FakePictureOf(HWND host);
