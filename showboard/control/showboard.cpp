/*
 * Passes each call on the control to the one Board it owns, after turning the interface's integers
 * back into pointers, handles and flags. Elements are looked up by id and parent id, and a call
 * naming an element that is not there still returns S_OK, so callers cannot detect a miss from the
 * result. Rows have to be added before their children, and the card bitmaps and trump before the
 * fans that use them. Those card settings are global, while everything else lives in the Board,
 * whose window appears only when the container calls CreateControlWindow.
 */
#include "control/showboard.h"

using showboard::Board;
using showboard::CPokeElement;
using showboard::GlobalCardSettings;
using showboard::PokeKind;

namespace {

// The interface carries pointers as integers, so the caller must pass an address valid in this
// process. Nothing is checked here, and zero becomes a null pointer.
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

// The Board exists from the start but has no window yet, so its setters can be called before the
// container activates the control.
CShowBoard::CShowBoard() : m_board(std::make_unique<Board>()) {}

const plat::CoClassDesc& CShowBoard::CoClass() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const plat::CoClassDesc d{&CLSID_ShowBoard, "ShowBoard", &IShowBoard::Desc(),
                                     &ShowBoardEvents::Desc()};
    return d;
}

// Destroys the Board, and with it the board window, once the last reference is gone. The other
// methods use m_board without a check, so none may run after this.
void CShowBoard::FinalRelease() {
    m_board.reset();
}

// ---- Stock properties ----

HRESULT CShowBoard::put_BackColor(OLE_COLOR clr) {
    // There is no shortcut for an unchanged colour: SetColor also ends the bitmap background, so
    // putting the same colour again still switches the board back to a plain one.
    m_board->SetColor(clr, m_board->m_clrForeColor);
    PropertyChanged(ShowBoardDisp::put_BackColor);
    m_board->InvalidateBoard();
    return S_OK;
}
HRESULT CShowBoard::get_BackColor(OLE_COLOR* clr) {
    if (HRESULT hr = RequirePointers(__func__, clr); FAILED(hr)) return hr;
    *clr = m_board->m_clrBackColor;
    return S_OK;
}
HRESULT CShowBoard::put_ForeColor(OLE_COLOR clr) {
    // An unchanged colour returns before the notification and the repaint. A new one goes through
    // SetColor and so ends a bitmap background too.
    if (clr == m_board->m_clrForeColor) return S_OK;
    m_board->SetColor(m_board->m_clrBackColor, clr);
    PropertyChanged(ShowBoardDisp::put_ForeColor);
    m_board->InvalidateBoard();
    return S_OK;
}
HRESULT CShowBoard::get_ForeColor(OLE_COLOR* clr) {
    if (HRESULT hr = RequirePointers(__func__, clr); FAILED(hr)) return hr;
    *clr = m_board->m_clrForeColor;
    return S_OK;
}
// The picture is kept and handed back; the platform has no picture objects whose bitmap could become the
// background, so the background stays what SetColor and SetBkBitmap made it.
HRESULT CShowBoard::putref_Picture(IDispatch* picture) {
    m_pPicture = plat::ComPtr<IDispatch>(picture);
    PropertyChanged(ShowBoardDisp::putref_Picture);
    m_board->InvalidateBoard();
    return S_OK;
}
HRESULT CShowBoard::put_Picture(IDispatch* picture) {
    // Assignment by value and by reference keep the same object.
    return putref_Picture(picture);
}
HRESULT CShowBoard::get_Picture(IDispatch** picture) {
    if (HRESULT hr = RequirePointers(__func__, picture); FAILED(hr)) return hr;
    *picture = m_pPicture.Get();
    // The caller receives a reference of its own and must release it. With no picture set the
    // result is null and still S_OK.
    if (*picture) (*picture)->AddRef();
    return S_OK;
}

// ---- Elements ----

HRESULT CShowBoard::AddString(SHORT id, SHORT parentid, SHORT count, LONG_PTR str, SHORT ismulti,
                              SHORT alignstyle, SHORT isempty) {
    // Only the value 1 selects a multi-line text; any other value gives a single line.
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
    // Once the parent is found the board owns the icon and destroys it at its end. With an unknown
    // parent the icon stays the caller's, and the result is S_OK in both cases.
    m_board->AddOneIcon(id, parentid, Handle<HICON>(icon), showwidth, showheight, alignstyle, isempty);
    return S_OK;
}
HRESULT CShowBoard::AddPoke(SHORT id, SHORT parentid, SHORT xinter, SHORT yinter, SHORT isvertical,
                            SHORT alignstyle, SHORT poke_separate_type, SHORT is_separate) {
    // The braces fill the argument structure by position, so their order must follow its fields.
    // The three variants differ only in the PokeKind they pass.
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
// The parent id comes first here, whereas the Add methods and FocusMe take the element's own id
// first. Both are SHORT, so the compiler does not notice a swap.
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
    // Searches only the elements placed directly on the board; a fan inside a row needs
    // AddCardsToOneRow. The cast gives null for a missing id as well as for an element that is no
    // card fan, and then nothing happens.
    if (auto* e = dynamic_cast<CPokeElement*>(Board::FindElement(m_board->m_Root, id)))
        m_board->AddCards(e, count, Cards(cards), issort);
    return S_OK;
}
HRESULT CShowBoard::AddCardsToOneRow(SHORT id, SHORT parentid, SHORT count, LONG_PTR cards, SHORT issort) {
    // Find treats parent 0 as the board itself, so with parentid 0 this reaches the same fan as
    // AddCards.
    if (auto* e = dynamic_cast<CPokeElement*>(m_board->Find(parentid, id)))
        m_board->AddCards(e, count, Cards(cards), issort);
    return S_OK;
}
HRESULT CShowBoard::DeleteAllCards(SHORT id) {
    // A missing element arrives as null, which DeleteAllCards accepts; the board is refreshed even
    // then, unlike in DeleteAllCardsFromRow.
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
    // These settings are shared by all boards in the process. AddPoke reads them while it makes a
    // fan, so they must be set first. The Board does not take over these handles, unlike the one
    // given to SetBkBitmap.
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
    // AddPoke reads the trump for fans of separate type 1, and the trump colour for types 1 and 3.
    GlobalCardSettings().trump = trump;
    GlobalCardSettings().trump_color = trumpcolor;
    return S_OK;
}

// ---- Colours, background, bars ----

HRESULT CShowBoard::SetColor(LONG bk, LONG fore) {
    m_board->SetColor(COLORREF(bk), COLORREF(fore));
    return S_OK;
}
HRESULT CShowBoard::SetBkBitmap(LONG_PTR bitmap) {
    // The board takes over the bitmap and deletes it at its end; zero selects the built-in
    // pattern.
    m_board->SetBkBitmap(Handle<HBITMAP>(bitmap));
    return S_OK;
}
HRESULT CShowBoard::InitScrollBar(LONG_PTR instance, LONG_PTR) {
    m_board->InitScrollBar(Handle<HINSTANCE>(instance));
    return S_OK;
}
// The platform offers no property frame; the board's colours are set through its methods.
HRESULT CShowBoard::Setup() {
    return S_OK;
}

// ---- The container's side ----

HWND CShowBoard::CreateControlWindow(HWND parent, const RECT& pos) {
    // Gives null when the window cannot be made, and also when the board already has one, since
    // CreateBoard refuses a second.
    return m_board->CreateBoard(parent, pos, 0, WS_VISIBLE) ? m_board->m_hWnd : nullptr;
}

HRESULT CShowBoard::FindConnectionPoint(REFIID riid, IConnectionPoint** cp) {
    if (riid == DIID__IShowBoardEvents) {
        // A COM out pointer must not be left unset on failure. The events interface is answered
        // here, and other ids go on to the base lookup.
        if (cp) *cp = nullptr;
        return CONNECT_E_NOCONNECTION; // declared, never offered
    }
    return FindConnectionPointOf(riid, cp);
}
