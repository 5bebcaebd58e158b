// The card areas of the running control: "AtlAxWin" host windows in which "Felto.Poke" is created, reached
// through its ICardPictureControl. Every HRESULT of the control is ignored, as the table always does.
#include "card_area.h"

#include "felto/poke_iface.h"
#include "platform/axhost.h"
#include "platform/comutil.h"

namespace {

using plat::ComPtr;

// Passes the table's calls on to one control and holds a reference to it for its own lifetime.
// QueryPicture builds it only around a non-null pointer, so the methods call through c_ without a
// test.
class PokeCardPicture final : public CardPicture {
public:
    explicit PokeCardPicture(ComPtr<ICardPictureControl> c) : c_(std::move(c)) {}

    void InitCards(short type, short xinter, short yinter, short high, short style, short reserved,
                   COLORREF bk, HBITMAP back, HBITMAP face) override {
        // Kept for GetSize, which subtracts it; a negative raise counts as none.
        raise_ = high > 0 ? high : 0;
        c_.Get()->InitCards(type, xinter, yinter, high, style, reserved, bk, back, face);
    }
    void AddCard(short value, short color) override { c_.Get()->AddCard(value, color); }
    void RemoveCard(short value, short color) override { c_.Get()->RemoveCard(value, color); }
    void GetCardAt(short index, short* value, short* color) override {
        // Starting from zero gives the caller defined values if the call fails, since its result
        // is not looked at. Either output pointer may be null.
        SHORT v = 0, c = 0;
        c_.Get()->GetCardAt(index, &v, &c);
        if (value) *value = v;
        if (color) *color = c;
    }
    short GetCardCount() override {
        SHORT n = 0;
        c_.Get()->GetCardCount(&n);
        return n;
    }
    void SetCardBitmaps(HBITMAP back, HBITMAP face) override { c_.Get()->SetCardBitmaps(back, face); }
    void GetSelectedCards(VARIANT* positions) override {
        // If the control writes nothing, the caller finds an empty variant and can tell it from an
        // array. VariantInit frees nothing, so the caller must not pass a variant that still owns
        // data, and has to clear the result afterwards.
        VariantInit(positions);
        c_.Get()->GetSelectedCards(positions);
    }
    void RemoveAllCards() override { c_.Get()->RemoveAllCards(); }
    void AttachWindow(HWND host) override { c_.Get()->AttachWindow(host); }
    void AddCardUnsorted(short value, short color) override { c_.Get()->AddCardUnsorted(value, color); }
    void SetBkColor(COLORREF color) override { c_.Get()->SetBkColor(color); }
    // The table counts the raise of a selected card itself (the local hand's window is the fan's height
    // and the raise tall), while this control's size holds it: the table gets the fan without it.
    SIZE GetSize() override {
        LONG w = 0, h = 0;
        c_.Get()->GetSize(&w, &h);
        // A control height of 116 with a raise of 20 is reported as 96. A height not above the
        // raise, as with the 0 left by a failed call, becomes 0 and never negative.
        return SIZE{w, h > raise_ ? h - raise_ : 0};
    }
    void SetMaxSize(int width, int height) override { c_.Get()->SetMaxSize(width, height); }
    void SetTrump(short trump, short sortwithcolor) override { c_.Get()->SetTrump(trump, sortwithcolor); }
    void Refresh() override { c_.Get()->Refresh(); }
    void Rearrange() override { c_.Get()->Rearrange(); }
    short GetSelectedCount() override {
        SHORT n = 0;
        c_.Get()->GetSelectedCount(&n);
        return n;
    }
    void SetSeparate(short separate) override { c_.Get()->SetSeparate(separate); }
    void EchoNotify(short value, short extra) override { c_.Get()->EchoNotify(value, extra); }
    void SetBkBitmap(HBITMAP bitmap) override { c_.Get()->SetBkBitmap(bitmap); }
    void SortCards(short high) override {
        // Sorting can set a new raise, so the copy used by GetSize has to follow it. A negative
        // value leaves the copy alone but is still passed on.
        if (high >= 0) raise_ = high;
        c_.Get()->SortCards(high);
    }

private:
    ComPtr<ICardPictureControl> c_;
    LONG raise_ = 0;
};

class AxCardAreaHost final : public CardAreaHost {
public:
    HWND CreateHostWindow(HWND parent, UINT id) override {
        // The host starts with no extent and gets its size when the table first moves it. For a
        // child window the menu argument carries the control id.
        HWND host = CreateWindowEx(0, ATLAXWIN_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                                   reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr, nullptr);
        ComPtr<IUnknown> unk;
        // A failure here still returns the host window, just without a control in it; QueryPicture
        // is where that shows, as a null picture.
        if (host && SUCCEEDED(AtlAxGetHost(host, unk.ReleaseAndGetAddressOf()))) {
            if (auto ax = unk.As<IAxWinHostWindow>()) ax->CreateControl(u"Felto.Poke", host, nullptr);
        }
        return host;
    }
    std::unique_ptr<CardPicture> QueryPicture(HWND host) override {
        ComPtr<IUnknown> unk;
        if (FAILED(AtlAxGetControl(host, unk.ReleaseAndGetAddressOf()))) return nullptr;
        // A control that does not offer this interface is treated like a missing one. On success
        // the reference moves into the picture, which releases it when destroyed.
        auto poke = unk.As<ICardPictureControl>();
        if (!poke) return nullptr;
        return std::make_unique<PokeCardPicture>(std::move(poke));
    }
};

} // namespace

CardAreaHost& DefaultCardAreaHost() {
    // Built on the first call and kept until the program ends; callers get a reference and must
    // not delete it.
    static AxCardAreaHost host;
    return host;
}
