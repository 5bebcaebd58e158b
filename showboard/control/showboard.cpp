/*
 * Puts a score board behind a COM control: the methods turn plain integers into pointers and
 * handles and pass the work to a Board, which holds the elements and does the drawing. The Board
 * exists from construction, is attached once the dialog window is there, is detached when that
 * window goes and is freed at the final release. Window messages reach it through the handlers
 * here, with the board drawn during the erase and the card windows after it. Card bitmaps and
 * trump go to global settings instead of the Board.
 */
#include "control/showboard.h"

using showboard::Board;
using showboard::CPokeElement;
using showboard::GlobalCardSettings;
using showboard::PokeKind;

namespace {

// These helpers only reinterpret the number the caller passed; nothing is copied or checked, so it
// must be a valid pointer or handle of the right kind for the call.
const char* Text(LONG_PTR str) {
    return reinterpret_cast<const char*>(str);
}
const card* Cards(LONG_PTR cards) {
    return reinterpret_cast<const card*>(cards);
}
template <class H> H Handle(LONG_PTR h) {
    return reinterpret_cast<H>(h);
}

} // namespace

// Made before there is a window, so colours and elements can be set early; OnInitDialog attaches
// the window later.
CShowBoard::CShowBoard() : m_board(std::make_unique<Board>()) {}

const plat::CoClassDesc& CShowBoard::CoClass() {
    // Static because the function returns a reference to it, which must stay valid after the call.
    static const plat::CoClassDesc d{&CLSID_ShowBoard,
                                     "ShowBoard",
                                     &IShowBoard::Desc(),
                                     &ShowBoardEvents::Desc(),
                                     {.progid = "Vantrix.ShowBoard", .toolbox_bitmap = 102}};
    return d;
}

std::span<const GUID> CShowBoard::PropertyPages() {
    static constexpr GUID pages[] = {CLSID_StockColorPage, CLSID_StockPicturePage};
    return pages;
}

// Picture is paired with putref_Picture, the setter that hands a bitmap to the board. put_Picture
// only keeps a copy, so with it a loaded picture would not become the background.
std::span<const plat::PersistedProperty> CShowBoard::PersistedProperties() {
    static constexpr plat::PersistedProperty props[] = {
        plat::Persist<&CShowBoard::get_BackColor, &CShowBoard::put_BackColor>("BackColor", DISPID_BACKCOLOR),
        plat::Persist<&CShowBoard::get_ForeColor, &CShowBoard::put_ForeColor>("ForeColor", DISPID_FORECOLOR),
        plat::Persist<&CShowBoard::get_Picture, &CShowBoard::putref_Picture>("Picture", DISPID_PICTURE),
    };
    return props;
}

// From here on m_board is null. The window handlers test for that, as messages can still come in;
// the property and element methods do not, and need a live board.
void CShowBoard::FinalRelease() {
    m_board.reset();
}

// ---- The window ----

const plat::DialogTemplate* CShowBoard::WindowDialog() const {
    return &Board::BoardDialog();
}
void CShowBoard::OnInitDialog() {
    m_board->Attach(ControlWindow());
}
// All drawing happens while the background is erased.
bool CShowBoard::OnEraseBackground(HDC dc) {
    if (m_board) m_board->Paint(dc);
    // Reports the background as erased in any case, so the default erase does not paint over the
    // board.
    return true;
}
void CShowBoard::OnDraw(HDC dc, const RECT& bounds) {
    if (!m_board || !m_board->m_hWnd) return;
    // The board paints from 0,0, so the origin moves to the corner of the given area before
    // clipping, as the clip is given in the moved coordinates. For bounds 50,30 to 350,630 the
    // clip becomes 0,0 to 300,600. The saved state puts the caller's origin and clip back
    // afterwards.
    int saved = ::SaveDC(dc);
    ::OffsetViewportOrgEx(dc, bounds.left, bounds.top, nullptr);
    ::IntersectClipRect(dc, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top);
    m_board->Paint(dc);
    ::RestoreDC(dc, saved);
}
void CShowBoard::OnSize(UINT, int cx, int cy) {
    if (m_board) m_board->OnSize(cx, cy);
}
void CShowBoard::OnTimer(UINT_PTR id) {
    if (m_board) m_board->OnTimer(id);
}
void CShowBoard::OnScroll(UINT msg, UINT code, UINT pos, HWND) {
    if (!m_board) return;
    // Whatever is not a horizontal scroll message is taken as vertical.
    if (msg == WM_HSCROLL)
        m_board->OnHScroll(code, pos);
    else
        m_board->OnVScroll(code, pos);
}
bool CShowBoard::OnMessage(UINT msg, WPARAM, LPARAM, LRESULT* result) {
    if (msg == WM_PAINT && m_board) {
        // The board paints (its drawing is done as its background is erased), then its card windows.
        PAINTSTRUCT ps{};
        ::BeginPaint(ControlWindow(), &ps);
        // BeginPaint sends the erase message if an erase is due, so the board is drawn by now;
        // cards painted any earlier would be covered by it.
        m_board->PaintCards(ps.hdc);
        ::EndPaint(ControlWindow(), &ps);
        *result = 0;
        return true;
    }
    if (msg == showboard::kPlaceCardsMessage && m_board) {
        m_board->PlaceCards();
        *result = 0;
        return true;
    }
    // This is the last message a window gets. The board lets go of the window but is not freed,
    // and false lets the usual handling of the message go on.
    if (msg == WM_NCDESTROY && m_board) m_board->Detach();
    return false;
}

// ---- Stock properties ----

HRESULT CShowBoard::PutColor(DISPID id, OLE_COLOR back, OLE_COLOR fore) {
    // The container is asked before anything changes; if it refuses, the caller gets S_FALSE and
    // the old colours stay. It is told only after the new pair has been stored and passed on.
    if (!RequestEdit(id)) return S_FALSE;
    m_board->m_clrBackColor = back;
    m_board->m_clrForeColor = fore;
    m_board->SetColor(back, fore);
    PropertyChanged(id);
    return S_OK;
}
HRESULT CShowBoard::put_BackColor(OLE_COLOR clr) {
    // Unlike the fore colour, the same back colour set again still asks the container and reports
    // a change.
    return PutColor(DISPID_BACKCOLOR, clr, m_board->m_clrForeColor);
}
HRESULT CShowBoard::get_BackColor(OLE_COLOR* clr) {
    // The pointer is checked before it is written through, and a failure goes back to the caller
    // as it is.
    if (HRESULT hr = RequirePointers(__func__, clr); FAILED(hr)) return hr;
    *clr = m_board->m_clrBackColor;
    return S_OK;
}
// The same colour again is no change: nobody is asked or told.
HRESULT CShowBoard::put_ForeColor(OLE_COLOR clr) {
    if (clr == m_board->m_clrForeColor) return S_OK;
    return PutColor(DISPID_FORECOLOR, m_board->m_clrBackColor, clr);
}
HRESULT CShowBoard::get_ForeColor(OLE_COLOR* clr) {
    if (HRESULT hr = RequirePointers(__func__, clr); FAILED(hr)) return hr;
    *clr = m_board->m_clrForeColor;
    return S_OK;
}
// A bitmap picture with a size becomes the background; one without a size brings the board's own back;
// any other picture is only kept.
HRESULT CShowBoard::putref_Picture(IPictureDisp* picture) {
    // The picture is held by reference, not copied, so it is shared with the caller. Its bitmap
    // handle belongs to it, and this reference keeps it alive while it is the current picture.
    m_pPicture = picture;
    auto p = m_pPicture.As<IPicture>();
    DWORD attributes = ~0u;
    // Attributes of zero mean neither scalable nor transparent, which is how a bitmap picture
    // reports itself; metafiles are scalable and icons transparent, so they skip this block.
    if (p && SUCCEEDED(p->get_Attributes(&attributes)) && attributes == 0) {
        OLE_XSIZE_HIMETRIC w = 0;
        OLE_YSIZE_HIMETRIC h = 0;
        OLE_HANDLE handle = 0;
        p->get_Width(&w);
        p->get_Height(&h);
        p->get_Handle(&handle);
        m_board->UsePictureBitmap(reinterpret_cast<HBITMAP>(handle), w > 0 && h > 0);
    }
    // There is no edit request on this path, and the changed state, the view and the data are each
    // announced by hand instead of through PropertyChanged.
    SetDirty(true);
    FireViewChange();
    SendOnDataChange();
    return S_OK;
}
// The board keeps a copy of its own (the picture saved and loaded again); the background stays.
HRESULT CShowBoard::put_Picture(IPictureDisp* picture) {
    if (!RequestEdit(DISPID_PICTURE)) return S_FALSE;
    // Starts as the caller's own picture and is replaced only if saving and loading both succeed,
    // so a picture that can't be streamed is kept by reference instead.
    plat::ComPtr<IPictureDisp> copy(picture);
    plat::ComPtr<IStream> stream;
    if (auto persist = copy.As<IPersistStream>();
        persist && SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, stream.ReleaseAndGetAddressOf())) &&
        SUCCEEDED(OleSaveToStream(persist.Get(), stream.Get()))) {
        // Saving leaves the stream position at the end; without going back to the start the load
        // would find nothing to read.
        stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
        plat::ComPtr<IPictureDisp> loaded;
        if (SUCCEEDED(OleLoadFromStream(stream.Get(), IID_IPictureDisp, loaded.PutVoid()))) copy = loaded;
    }
    m_pPicture = copy;
    PropertyChanged(DISPID_PICTURE);
    return S_OK;
}
HRESULT CShowBoard::get_Picture(IPictureDisp** picture) {
    // The temporary takes a reference of its own and Detach passes it to the caller, who has to
    // release it. With no picture set the result is null.
    if (HRESULT hr = RequirePointers(__func__, picture); FAILED(hr)) return hr;
    *picture = plat::ComPtr<IPictureDisp>(m_pPicture).Detach();
    return S_OK;
}

// ---- Elements ----

HRESULT CShowBoard::AddString(SHORT id, SHORT parentid, SHORT count, LONG_PTR str, SHORT ismulti,
                              SHORT alignstyle, SHORT isempty) {
    // Only the value 1 turns on several lines; 2 or -1 counts as a single line. The last argument
    // is the one difference from AddString_WithTop.
    m_board->AddString(id, parentid, count, Text(str), ismulti == 1, alignstyle, isempty, false);
    return S_OK;
}
HRESULT CShowBoard::AddString_WithTop(SHORT id, SHORT parentid, SHORT count, LONG_PTR str, SHORT ismulti,
                                      SHORT alignstyle, SHORT isempty) {
    m_board->AddString(id, parentid, count, Text(str), ismulti == 1, alignstyle, isempty, true);
    return S_OK;
}
HRESULT CShowBoard::Redraw() {
    m_board->InvalidateBoard();
    return S_OK;
}
HRESULT CShowBoard::AddOneIcon(SHORT id, SHORT parentid, LONG_PTR icon, SHORT showwidth, SHORT showheight,
                               SHORT alignstyle, SHORT isempty) {
    m_board->AddOneIcon(id, parentid, Handle<HICON>(icon), showwidth, showheight, alignstyle, isempty);
    return S_OK;
}
HRESULT CShowBoard::AddPoke(SHORT id, SHORT parentid, SHORT xinter, SHORT yinter, SHORT isvertical,
                            SHORT alignstyle, SHORT poke_separate_type, SHORT is_separate) {
    // The braces fill the description by position. All eight values are SHORT, so two swapped ones
    // would still compile. The three poke methods differ only in the kind passed along.
    m_board->AddPoke({id, parentid, xinter, yinter, isvertical, alignstyle, poke_separate_type, is_separate},
                     PokeKind::kLarge);
    return S_OK;
}
HRESULT CShowBoard::AddSmallPoke(SHORT id, SHORT parentid, SHORT xinter, SHORT yinter, SHORT isvertical,
                                 SHORT alignstyle, SHORT poke_separate_type, SHORT is_separate) {
    m_board->AddPoke({id, parentid, xinter, yinter, isvertical, alignstyle, poke_separate_type, is_separate},
                     PokeKind::kSmall);
    return S_OK;
}
HRESULT CShowBoard::AddPoke_WithTop(SHORT id, SHORT parentid, SHORT xinter, SHORT yinter, SHORT isvertical,
                                    SHORT alignstyle, SHORT poke_separate_type, SHORT is_separate) {
    m_board->AddPoke({id, parentid, xinter, yinter, isvertical, alignstyle, poke_separate_type, is_separate},
                     PokeKind::kWithTop);
    return S_OK;
}
HRESULT CShowBoard::AddOneRow(SHORT id, SHORT alignstyle, SHORT isempty) {
    m_board->AddOneRow(id, alignstyle, isempty);
    return S_OK;
}
// The setters take the parent first, while the Add methods and FocusMe take the element first.
// Both are SHORT, so a mix-up compiles and looks up the wrong element.
HRESULT CShowBoard::SetString(SHORT parentid, SHORT id, SHORT count, LONG_PTR str) {
    m_board->SetString(parentid, id, count, Text(str));
    return S_OK;
}
HRESULT CShowBoard::SetIcon(SHORT parentid, SHORT id, LONG_PTR icon) {
    m_board->SetIcon(parentid, id, Handle<HICON>(icon));
    return S_OK;
}
HRESULT CShowBoard::SetRowHeight(SHORT height) {
    m_board->SetRowHeight(height);
    return S_OK;
}
HRESULT CShowBoard::SetTimerStyle(SHORT parentid, SHORT id, SHORT istimer) {
    m_board->SetTimerStyle(parentid, id, istimer);
    return S_OK;
}
HRESULT CShowBoard::SetTimerOut(SHORT timer) {
    m_board->SetTimerOut(timer);
    return S_OK;
}
HRESULT CShowBoard::SetAlign(SHORT parentid, SHORT id, SHORT alignstyle) {
    m_board->SetAlign(parentid, id, alignstyle);
    return S_OK;
}
HRESULT CShowBoard::SetFocus(SHORT parentid, SHORT id, SHORT isfocus) {
    m_board->SetFocusId(parentid, id, isfocus);
    return S_OK;
}
HRESULT CShowBoard::SetTextColor(SHORT parentid, SHORT id, LONG color) {
    m_board->SetTextColor(parentid, id, COLORREF(color));
    return S_OK;
}
HRESULT CShowBoard::FocusMe(SHORT id, SHORT parentid, SHORT isfocus) {
    m_board->FocusMe(id, parentid, isfocus);
    return S_OK;
}

// ---- Cards ----

HRESULT CShowBoard::AddCards(SHORT id, SHORT count, LONG_PTR cards, SHORT issort) {
    // Searches the whole tree by id alone. An id that is missing or belongs to an element of
    // another type gives null from the cast, and the call then does nothing but still returns
    // S_OK.
    if (auto* e = dynamic_cast<CPokeElement*>(Board::FindElement(m_board->m_Root, id)))
        m_board->AddCards(e, count, Cards(cards), issort);
    return S_OK;
}
HRESULT CShowBoard::AddCardsToOneRow(SHORT id, SHORT parentid, SHORT count, LONG_PTR cards, SHORT issort) {
    // Looks the element up by parent and id together, so rows may reuse the same card id; a miss
    // is again silent.
    if (auto* e = dynamic_cast<CPokeElement*>(m_board->Find(parentid, id)))
        m_board->AddCards(e, count, Cards(cards), issort);
    return S_OK;
}
HRESULT CShowBoard::DeleteAllCards(SHORT id) {
    m_board->DeleteAllCards(Board::FindElement(m_board->m_Root, id));
    return S_OK;
}
HRESULT CShowBoard::DeleteAllCardsFromRow(SHORT id, SHORT parentid) {
    if (auto* e = m_board->Find(parentid, id)) m_board->DeleteAllCards(e);
    return S_OK;
}
HRESULT CShowBoard::DeleteCards(SHORT id, SHORT parentid, SHORT count, LONG_PTR cards) {
    m_board->DeleteCards(id, parentid, count, Cards(cards));
    return S_OK;
}
HRESULT CShowBoard::SetCardBitmap(LONG_PTR card, LONG_PTR back) {
    // These settings are not tied to one board, so a change made through one control reaches the
    // others that read them. Just the handles are stored: the caller must keep the bitmaps alive
    // while they are in use. Nothing here asks for a repaint.
    GlobalCardSettings().face = Handle<HBITMAP>(card);
    GlobalCardSettings().back = Handle<HBITMAP>(back);
    return S_OK;
}
HRESULT CShowBoard::SetSmallCardBitmap(LONG_PTR card, LONG_PTR back) {
    GlobalCardSettings().small_face = Handle<HBITMAP>(card);
    GlobalCardSettings().small_back = Handle<HBITMAP>(back);
    return S_OK;
}
HRESULT CShowBoard::SetTrump(SHORT trump, SHORT trumpcolor) {
    GlobalCardSettings().trump = trump;
    GlobalCardSettings().trump_color = trumpcolor;
    return S_OK;
}

// ---- Colours, background, bars ----

HRESULT CShowBoard::SetColor(LONG bk, LONG fore) {
    // Goes straight to the board, with no edit request and no change notice to the container,
    // unlike the colour properties.
    m_board->SetColor(COLORREF(bk), COLORREF(fore));
    return S_OK;
}
HRESULT CShowBoard::SetBkBitmap(LONG_PTR bitmap) {
    m_board->SetBkBitmap(Handle<HBITMAP>(bitmap));
    return S_OK;
}
// The second argument is accepted for the interface's sake and ignored.
HRESULT CShowBoard::InitScrollBar(LONG_PTR instance, LONG_PTR) {
    m_board->InitScrollBar(Handle<HINSTANCE>(instance));
    return S_OK;
}
// The frame's result does not matter: the pages have put what was changed.
HRESULT CShowBoard::Setup() {
    ShowPropertyFrame(LOCALE_SYSTEM_DEFAULT);
    return S_OK;
}
