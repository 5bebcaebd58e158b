// The card-picture control Felto.Poke: a COM shell over the fan, with a window of its own inside its host.
// Gestures: a click on a card (the one drawn on top where the pointer is) selects or unselects it and raises
// PokeNotify with its position; a double click or a right click raises PokeRequestSend. A fan whose raise is
// 0 shows cards only and takes no clicks.
#pragma once

#include "core/draw.h"
#include "core/fan.h"

#include <felto/poke_iface.h>
#include <platform/comctl.h>

#include <optional>
#include <span>
#include <vector>

class CPoke : public plat::Control<CPoke, ICardPictureControl> {
public:
    static const plat::CoClassDesc& CoClass();
    ~CPoke();

    HRESULT STDMETHODCALLTYPE Spare1() { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Spare2() { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitCards(SHORT type, SHORT xspace, SHORT yspace, SHORT raise, SHORT faces,
                                        SHORT reserved, COLORREF bk, HBITMAP back, HBITMAP face);
    HRESULT STDMETHODCALLTYPE AddCard(SHORT value, SHORT color);
    HRESULT STDMETHODCALLTYPE Spare5() { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveCard(SHORT value, SHORT color);
    HRESULT STDMETHODCALLTYPE GetCardAt(SHORT index, SHORT* value, SHORT* color);
    HRESULT STDMETHODCALLTYPE GetCardCount(SHORT* count);
    HRESULT STDMETHODCALLTYPE Spare9() { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Spare10() { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Spare11() { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Spare12() { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetCardBitmaps(HBITMAP back, HBITMAP face);
    HRESULT STDMETHODCALLTYPE Spare14() { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Spare15() { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSelectedCards(VARIANT* positions);
    HRESULT STDMETHODCALLTYPE Spare17() { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Spare18() { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveAllCards();
    HRESULT STDMETHODCALLTYPE AttachWindow(HWND hwnd);
    HRESULT STDMETHODCALLTYPE AddCardUnsorted(SHORT value, SHORT color);
    HRESULT STDMETHODCALLTYPE SetBkColor(COLORREF bk);
    HRESULT STDMETHODCALLTYPE SetVertical(SHORT vertical);
    HRESULT STDMETHODCALLTYPE Spare24() { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMaxSize(LONG width, LONG height);
    HRESULT STDMETHODCALLTYPE GetSize(LONG* width, LONG* height);
    HRESULT STDMETHODCALLTYPE SetTrump(SHORT trump, SHORT sortwithcolor);
    HRESULT STDMETHODCALLTYPE SetTrumpColor(SHORT color);
    HRESULT STDMETHODCALLTYPE Refresh();
    HRESULT STDMETHODCALLTYPE Spare30() { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Rearrange();
    HRESULT STDMETHODCALLTYPE GetSelectedCount(SHORT* count);
    HRESULT STDMETHODCALLTYPE SetSeparate(SHORT separate);
    HRESULT STDMETHODCALLTYPE EchoNotify(LONG value, LONG extra);
    HRESULT STDMETHODCALLTYPE Spare35() { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetBkBitmap(HBITMAP bk);
    HRESULT STDMETHODCALLTYPE Spare37() { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SortCards(SHORT raise);
    HRESULT STDMETHODCALLTYPE SetCards(SHORT count, LONG_PTR values, LONG_PTR colors);
    HRESULT STDMETHODCALLTYPE SetCardsUnsorted(SHORT count, LONG_PTR values, LONG_PTR colors);

    // The drawing, in the shell's window and for the container.
    void OnDraw(HDC hdc, const RECT& bounds) override;
    // A click selects; a double or right click asks to send.
    void OnMouse(UINT msg, POINT p, UINT keys) override;

private:
    void OnClick(POINT p);
    void OnRequestSend();
    HRESULT Load(SHORT count, LONG_PTR values, LONG_PTR colors, bool sorted);
    void Changed(); // lays the fan out again and, when the picture is no longer what it shows, repaints
    void MakeBackground();

    // What the window was last asked to show: a change that leaves it alike paints nothing.
    struct Picture {
        std::vector<felto::FanCard> cards;
        felto::FanLayout layout;
        HBITMAP back, face, bk_bitmap;
        bool backs;
        COLORREF bk;
        bool operator==(const Picture&) const = default;
    };
    Picture Current() const;
    std::optional<Picture> shown_;

    felto::Fan fan_;
    felto::FanLayout layout_;
    felto::LayoutOptions options_;
    HWND host_ = nullptr; // the window given by AttachWindow
    SHORT type_ = 0;
    HBITMAP back_ = nullptr; // the caller's
    HBITMAP face_ = nullptr; // the caller's
    bool backs_ = false;
    COLORREF bk_ = RGB(0, 128, 0);
    HBITMAP bk_bitmap_ = nullptr; // the caller's
    HBRUSH background_ = nullptr; // ours
    LONG last_echo_ = -1;
};
