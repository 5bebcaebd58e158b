// Card elements hold a "Felto.Poke" card-picture control in an "AtlAxWin" host window.
#include "core/card_picture.h"

#include <felto/poke_iface.h>
#include <platform/axhost.h>
#include <platform/ole.h>
#include <platform/user.h>

namespace showboard {

namespace {

// Holds one counted reference to the control and forwards the element's calls to it. No method
// tests m_poke for null, so an object must be built around a live control, as CreateCardHost does
// after its own test.
class PokeCardPicture final : public CardPicture {
public:
    explicit PokeCardPicture(plat::ComPtr<ICardPictureControl> poke) : m_poke(std::move(poke)) {}

    void AttachWindow(HWND host) override { m_poke->AttachWindow(host); }
    void InitCards(short type, short xinter, short yinter, short raise, short value, short zero, COLORREF bk,
                   HBITMAP back, HBITMAP face) override {
        m_poke->InitCards(type, xinter, yinter, raise, value, zero, bk, back, face);
    }
    void SetVertical(short vertical) override { m_poke->SetVertical(vertical); }
    void SetBkBitmap(HBITMAP bitmap) override { m_poke->SetBkBitmap(bitmap); }
    void SetBkColor(COLORREF bk) override { m_poke->SetBkColor(bk); }
    void SetTrump(short trump, short with_color) override { m_poke->SetTrump(trump, with_color); }
    void SetTrumpColor(short color) override { m_poke->SetTrumpColor(color); }
    void SetSeparate(short separate) override { m_poke->SetSeparate(separate); }
    // The arrays travel as integers holding their addresses, so count is what tells the control
    // their length: values and colors must each hold at least count entries.
    void SetCards(short count, short* values, short* colors, bool sorted) override {
        auto v = reinterpret_cast<LONG_PTR>(values), c = reinterpret_cast<LONG_PTR>(colors);
        if (sorted)
            m_poke->SetCards(count, v, c);
        else
            m_poke->SetCardsUnsorted(count, v, c);
    }
    void RemoveCard(short value, short color) override { m_poke->RemoveCard(value, color); }
    void RemoveAllCards() override { m_poke->RemoveAllCards(); }
    void SetMaxSize(short width, short height) override { m_poke->SetMaxSize(width, height); }
    SIZE GetSize() override {
        // The zeros stand if the call fails without writing, and the element's layout then gets a
        // fan of 0 by 0 instead of stray values.
        LONG w = 0, h = 0;
        m_poke->GetSize(&w, &h);
        return {w, h};
    }
    void Refresh() override { m_poke->Refresh(); }
    void Draw(HDC dc, const RECT& bounds) override {
        // A control that offers no IViewObject leaves dc untouched. The bounds are copied because
        // the interface takes a RECTL; index -1 asks for the whole picture.
        if (auto view = m_poke.As<IViewObject>()) {
            RECTL r{bounds.left, bounds.top, bounds.right, bounds.bottom};
            view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &r, nullptr, nullptr, 0);
        }
    }

private:
    plat::ComPtr<ICardPictureControl> m_poke;
};

} // namespace

// The window comes first, at size 0 by 0, because the control is created inside it;
// CPokeElement::Place sizes it later. On success the caller owns the window handle as well as the
// control.
CardHost CreateCardHost(HWND board, int id) {
    // Clipped by its siblings: a card window reaching under a scroll bar then draws nothing there that the
    // bar would have to paint again.
    HWND host = ::CreateWindowEx(0, ATLAXWIN_CLASS, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                 board, reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
    if (!host) return {};
    plat::ComPtr<ICardPictureControl> poke;
    {
        plat::ComPtr<IUnknown> unk;
        AtlAxGetHost(host, unk.ReleaseAndGetAddressOf());
        auto ax = unk.As<IAxWinHostWindow>();
        if (ax && SUCCEEDED(ax->CreateControl(u"Felto.Poke", host, nullptr)))
            ax->QueryControl(ICardPictureControl::iid, poke.PutVoid());
    } // the host interface goes; the element keeps the control's
    // One test covers three failures: no host interface, a failed CreateControl and a failed
    // QueryControl all leave poke null.
    if (!poke) {
        // No control: the element stays without a window and takes no space.
        ::DestroyWindow(host);
        return {};
    }
    return {host, std::make_unique<PokeCardPicture>(std::move(poke))};
}

} // namespace showboard
