/*
 * Makes card areas and supplies a do-nothing picture wherever no real one can be had.
 * CreateCardArea gets a window from the current host, then AttachCardPicture asks that host for
 * the control inside it and binds the two. The current host is shared by the whole process.
 */
#include "card_area.h"

namespace {

class NullCardPicture final : public CardPicture {
public:
    void InitCards(short, short, short, short, short, short, COLORREF, HBITMAP, HBITMAP) override {}
    void AddCard(short, short) override {}
    void RemoveCard(short, short) override {}
    void GetCardAt(short, short* value, short* color) override {
        if (value) *value = 0;
        if (color) *color = 0;
    }
    short GetCardCount() override { return 0; }
    void SetCardBitmaps(HBITMAP, HBITMAP) override {}
    // VT_EMPTY tells the caller that nothing is selected and leaves no array to destroy.
    void GetSelectedCards(VARIANT* positions) override {
        if (positions) VariantInit(positions);
    }
    void RemoveAllCards() override {}
    void AttachWindow(HWND) override {}
    void AddCardUnsorted(short, short) override {}
    void SetBkColor(COLORREF) override {}
    SIZE GetSize() override { return SIZE{0, 0}; }
    void SetMaxSize(int, int) override {}
    void SetTrump(short, short) override {}
    void Refresh() override {}
    void Rearrange() override {}
    short GetSelectedCount() override { return 0; }
    void SetSeparate(short) override {}
    void EchoNotify(short, short) override {}
    void SetBkBitmap(HBITMAP) override {}
    void SortCards(short) override {}
};

// Borrowed, not owned: an installed host must outlive its use here.
CardAreaHost* g_host = nullptr;

} // namespace

void SetCardAreaHost(CardAreaHost* host) {
    g_host = host;
}

CardAreaHost& GetCardAreaHost() {
    return g_host ? *g_host : DefaultCardAreaHost();
}

std::unique_ptr<CardPicture> MakeNullCardPicture() {
    return std::make_unique<NullCardPicture>();
}

std::unique_ptr<CardPicture> AttachCardPicture(HWND host) {
    std::unique_ptr<CardPicture> picture = host ? GetCardAreaHost().QueryPicture(host) : nullptr;
    if (!picture) return MakeNullCardPicture();
    picture->AttachWindow(host);
    return picture;
}

CardArea CreateCardArea(HWND parent, UINT id) {
    CardArea area;
    // On failure hwnd stays null while picture is still usable.
    area.hwnd = GetCardAreaHost().CreateHostWindow(parent, id);
    area.picture = AttachCardPicture(area.hwnd);
    return area;
}
