// The card-picture control's methods: checked arguments, then the fan; every change lays out and repaints.
#include "control/poke.h"

#include <platform/gdi.h>
#include <platform/user.h>

#include <algorithm>

namespace {

// Turns interface calls into changes on one fan, its layout options and its GDI handles. Calls
// that alter the picture go through Changed, which measures a card, lays out the fan and marks the
// window for repaint, so that drawing and hit testing share the same rectangles. Incoming cards
// pass ValidCard first: values 2 to 14 need a colour from 0 to 3, while 17 and 18 are accepted
// with any colour.
bool ValidCard(SHORT value, SHORT color) {
    if (value == 17 || value == 18) return true;
    return value >= 2 && value <= 14 && color >= 0 && color <= 3;
}

} // namespace

const plat::CoClassDesc& CPoke::CoClass() {
    static const plat::CoClassDesc d{
        &CLSID_CardPictureControl,
        "CardPictureControl",
        &ICardPictureControl::Desc(),
        &PokeEvents::Desc(),
        {.progid = "Felto.Poke", .keys = plat::kRegControlKeys | plat::kRegInsertableProgId}};
    return d;
}

CPoke::~CPoke() {
    if (background_) DeleteObject(background_);
}

// A background bitmap wins over the colour; if no pattern brush can be made from it, the solid
// colour is used instead.
void CPoke::MakeBackground() {
    if (background_) DeleteObject(background_);
    background_ = bk_bitmap_ ? CreatePatternBrush(bk_bitmap_) : nullptr;
    if (!background_) background_ = CreateSolidBrush(bk_);
}

CPoke::Picture CPoke::Current() const {
    return Picture{std::vector<felto::FanCard>(fan_.Cards().begin(), fan_.Cards().end()),
                   layout_,
                   back_,
                   face_,
                   bk_bitmap_,
                   backs_,
                   bk_};
}

void CPoke::Changed() {
    SIZE card = felto::CardSize(face_, back_);
    options_.card_w = card.cx;
    options_.card_h = card.cy;
    layout_.Compute(fan_, options_);
    Picture now = Current();
    if (shown_ && *shown_ == now) return;
    shown_ = std::move(now);
    if (HWND w = ControlWindow()) InvalidateRect(w, nullptr, FALSE);
}

HRESULT CPoke::InitCards(SHORT type, SHORT xspace, SHORT yspace, SHORT raise, SHORT faces, SHORT, COLORREF bk,
                         HBITMAP back, HBITMAP face) {
    type_ = type;
    // Negative distances count as 0. A raise of 0 also turns off clicks and send requests.
    options_.xspace = std::max<int>(xspace, 0);
    options_.yspace = std::max<int>(yspace, 0);
    options_.raise = std::max<int>(raise, 0);
    backs_ = faces == kPokeShowBacks;
    bk_ = bk;
    back_ = back;
    face_ = face;
    MakeBackground();
    Changed();
    return S_OK;
}

HRESULT CPoke::AddCard(SHORT value, SHORT color) {
    // A card that fails the check is dropped yet the call succeeds, so the caller can notice it
    // only through the card count.
    if (!ValidCard(value, color)) return S_OK;
    fan_.Add({value, color}, true);
    Changed();
    return S_OK;
}

HRESULT CPoke::AddCardUnsorted(SHORT value, SHORT color) {
    if (!ValidCard(value, color)) return S_OK;
    fan_.Add({value, color}, false);
    Changed();
    return S_OK;
}

HRESULT CPoke::RemoveCard(SHORT value, SHORT color) {
    // Nothing is laid out or repainted when the fan holds no such card.
    if (fan_.Remove(value, color)) Changed();
    return S_OK;
}

HRESULT CPoke::GetCardAt(SHORT index, SHORT* value, SHORT* color) {
    if (HRESULT hr = RequirePointers(__func__, value, color); FAILED(hr)) return hr;
    const felto::FanCard* c = fan_.At(index);
    if (!c) return S_OK;
    *value = c->value;
    *color = c->color;
    return S_OK;
}

HRESULT CPoke::GetCardCount(SHORT* count) {
    if (HRESULT hr = RequirePointers(__func__, count); FAILED(hr)) return hr;
    *count = SHORT(fan_.Count());
    return S_OK;
}

HRESULT CPoke::SetCardBitmaps(HBITMAP back, HBITMAP face) {
    back_ = back;
    face_ = face;
    Changed();
    return S_OK;
}

HRESULT CPoke::GetSelectedCards(VARIANT* positions) {
    if (HRESULT hr = RequirePointers(__func__, positions); FAILED(hr)) return hr;
    VariantInit(positions);
    std::vector<SHORT> selected = fan_.SelectedPositions();
    if (selected.empty()) return S_OK;
    SAFEARRAY* sa = SafeArrayCreateVector(VT_I2, 0, ULONG(selected.size()));
    if (!sa) return E_OUTOFMEMORY;
    for (LONG i = 0; i < LONG(selected.size()); ++i) SafeArrayPutElement(sa, &i, &selected[size_t(i)]);
    positions->vt = VT_ARRAY | VT_I2;
    positions->parray = sa;
    return S_OK;
}

HRESULT CPoke::RemoveAllCards() {
    fan_.Clear();
    Changed();
    return S_OK;
}

HRESULT CPoke::AttachWindow(HWND hwnd) {
    // A null or dead handle is ignored with S_OK, and the earlier host stays.
    if (!hwnd || !IsWindow(hwnd)) return S_OK;
    host_ = hwnd;
    if (!ControlWindow()) {
        // Not activated by a container: activate in the window handed over, filling it.
        RECT r{};
        GetClientRect(hwnd, &r);
        DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, hwnd, &r);
    }
    return S_OK;
}

HRESULT CPoke::SetBkColor(COLORREF bk) {
    bk_ = bk;
    // MakeBackground prefers the bitmap, so the new colour would not show if it were kept.
    bk_bitmap_ = nullptr;
    MakeBackground();
    Changed();
    return S_OK;
}

HRESULT CPoke::SetVertical(SHORT vertical) {
    // Only 1 means a column; any other value, VARIANT_TRUE (-1) included, gives a row.
    options_.vertical = vertical == 1;
    Changed();
    return S_OK;
}

HRESULT CPoke::SetMaxSize(LONG width, LONG height) {
    // 0 means no limit in that direction, and negative values are stored as 0.
    options_.max_w = std::max<LONG>(width, 0);
    options_.max_h = std::max<LONG>(height, 0);
    Changed();
    return S_OK;
}

HRESULT CPoke::GetSize(LONG* width, LONG* height) {
    if (HRESULT hr = RequirePointers(__func__, width, height); FAILED(hr)) return hr;
    SIZE s = layout_.Size();
    *width = s.cx;
    *height = s.cy;
    return S_OK;
}

// Stores the rule without sorting: cards already held keep their places until SortCards or another
// sorting call.
HRESULT CPoke::SetTrump(SHORT trump, SHORT sortwithcolor) {
    felto::SortOptions o = fan_.SortOpts();
    o.trump = trump > 0 ? trump : 0;
    o.with_color = sortwithcolor != 0;
    fan_.SetSortOptions(o);
    return S_OK;
}

HRESULT CPoke::SetTrumpColor(SHORT color) {
    felto::SortOptions o = fan_.SortOpts();
    // Anything outside 0 to 3 is stored as -1, which matches no suited card that ValidCard lets
    // in.
    o.trump_color = color >= 0 && color <= 3 ? color : -1;
    fan_.SetSortOptions(o);
    return S_OK;
}

// The fan shows as it stands with the next paint; a fan shown as it stands paints nothing.
HRESULT CPoke::Refresh() {
    Changed();
    return S_OK;
}

HRESULT CPoke::Rearrange() {
    Changed();
    return S_OK;
}

HRESULT CPoke::GetSelectedCount(SHORT* count) {
    if (HRESULT hr = RequirePointers(__func__, count); FAILED(hr)) return hr;
    *count = SHORT(fan_.SelectedCount());
    return S_OK;
}

HRESULT CPoke::SetSeparate(SHORT separate) {
    options_.separate = separate == 1;
    Changed();
    return S_OK;
}

HRESULT CPoke::EchoNotify(LONG value, LONG) {
    last_echo_ = value;
    return S_OK;
}

HRESULT CPoke::SetBkBitmap(HBITMAP bk) {
    bk_bitmap_ = bk;
    MakeBackground();
    Changed();
    return S_OK;
}

HRESULT CPoke::SortCards(SHORT raise) {
    // A negative raise keeps the current one, so a caller can sort without touching the look.
    if (raise >= 0) options_.raise = raise;
    fan_.Sort();
    Changed();
    return S_OK;
}

// Replaces the whole fan from two parallel arrays of SHORT whose addresses arrive as integers.
// Each must hold at least count elements, or kMaxFanCards if that is fewer. Invalid pairs are
// skipped, and a count of 0 or less or a zero address empties the fan.
HRESULT CPoke::Load(SHORT count, LONG_PTR values, LONG_PTR colors, bool sorted) {
    std::vector<felto::FanCard> cards;
    if (count > 0 && values && colors) {
        auto* v = reinterpret_cast<const SHORT*>(values);
        auto* c = reinterpret_cast<const SHORT*>(colors);
        int n = std::min<int>(count, felto::kMaxFanCards);
        for (int i = 0; i < n; ++i)
            if (ValidCard(v[i], c[i])) cards.push_back({v[i], c[i]});
    }
    fan_.Set(cards, sorted);
    Changed();
    return S_OK;
}

HRESULT CPoke::SetCards(SHORT count, LONG_PTR values, LONG_PTR colors) {
    return Load(count, values, colors, true);
}

HRESULT CPoke::SetCardsUnsorted(SHORT count, LONG_PTR values, LONG_PTR colors) {
    return Load(count, values, colors, false);
}

void CPoke::OnDraw(HDC dc, const RECT& client) {
    // Drawing can be asked for before InitCards has made a brush.
    if (!background_) MakeBackground();
    felto::FanArt art{face_, back_, backs_, background_};
    felto::DrawFan(dc, client, fan_, layout_, art);
}

void CPoke::OnMouse(UINT msg, POINT p, UINT) {
    if (msg == WM_LBUTTONDOWN)
        OnClick(p);
    else if (msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDOWN)
        OnRequestSend();
}

void CPoke::OnClick(POINT p) {
    if (options_.raise <= 0) return;
    int hit = layout_.HitTest(p);
    if (hit < 0) return;
    fan_.ToggleSelected(hit);
    // The selection and layout are updated before the event is raised, so a handler that asks for
    // the selected cards already sees this click.
    Changed();
    // A handler may release the control; the hold keeps it alive until the event call is over.
    auto hold = KeepAlive();
    PokeEvents::PokeNotify(Events(), LONG(hit));
}

void CPoke::OnRequestSend() {
    if (options_.raise <= 0) return;
    auto hold = KeepAlive();
    PokeEvents::PokeRequestSend(Events());
}
