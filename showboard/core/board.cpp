// The board's element tree, its setters and its background.
#include "core/board.h"

#include "core/resources.h"

#include <algorithm>

namespace showboard {

// The single instance is built on the first call and returned by reference, so a write through it
// is seen by every later AddPoke. AddPoke passes the bitmaps and trump on while it creates a card
// element, so a change here does not by itself reach elements already made.
CardSettings& GlobalCardSettings() {
    static CardSettings settings;
    return settings;
}

namespace {

// The two statics only hold places for the scroll bars: Attach finds them by these ids and
// subclasses them, so the ids must stay in step with its GetDlgItem calls.
constexpr plat::DialogItem kBoardItems[] = {
    {"Static", nullptr, kHScrollItem, 0, 0, 0, 0, 8, 8},
    {"Static", nullptr, kVScrollItem, 0, 0, 0, 0, 8, 8},
};
// The composite dialog of the board: a child without caption, 400 x 300 dialog units.
constexpr plat::DialogTemplate kBoardDialog{kBoardDialogId,
                                            WS_CHILD | WS_CLIPCHILDREN | DS_SETFONT | DS_CONTROL,
                                            WS_EX_CONTROLPARENT,
                                            0,
                                            0,
                                            400,
                                            300,
                                            nullptr,
                                            "MS Sans Serif",
                                            8,
                                            kBoardItems};

// Takes ownership of the new brush and deletes the old one. A null result from a failed creation
// is simply stored, and the next call copes with it.
void ReplaceBrush(HBRUSH& brush, HBRUSH with) {
    if (brush) ::DeleteObject(brush);
    brush = with;
}

} // namespace

// The root list is itself a row with id 0, in line with the lookups, where parentid 0 means the
// board list.
Board::Board() : m_Root(0, 0, FALSE, this) {}

Board::~Board() {
    // The window goes while the elements still exist, and its child windows go with it. After
    // Detach the handle is null and this step is skipped.
    if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    // Icons: each current icon once, even when two elements were given the same one.
    std::vector<HICON> icons;
    auto collect = [&](CRow& list) {
        for (auto& e : list.m_Children)
            if (auto* icon = dynamic_cast<CIconElement*>(e.get()); icon && icon->m_hIcon)
                if (std::find(icons.begin(), icons.end(), icon->m_hIcon) == icons.end())
                    icons.push_back(icon->m_hIcon);
    };
    // AddOneRow puts rows into m_Root only, so the root list and one pass over its rows reach
    // every element.
    collect(m_Root);
    for (auto& e : m_Root.m_Children)
        if (auto* row = dynamic_cast<CRow*>(e.get())) collect(*row);
    // Cleared by hand because m_Root would otherwise outlive this body, leaving elements that hold
    // icons already destroyed.
    m_Root.m_Children.clear();
    for (HICON i : icons) ::DestroyIcon(i);

    if (m_hFont) ::DeleteObject(m_hFont);
    if (m_hBackBrush) ::DeleteObject(m_hBackBrush);
    if (m_hFocusBrush) ::DeleteObject(m_hFocusBrush);
    for (HBITMAP b : m_ownedBitmaps) ::DeleteObject(b);
    // A bitmap cannot be deleted while it is selected into a context, so the old one is selected
    // back and the context deleted before the canvas bitmap goes.
    if (m_hCanvasDC) {
        ::SelectObject(m_hCanvasDC, m_hOldCanvasBitmap);
        ::DeleteDC(m_hCanvasDC);
    }
    if (m_hCanvasBitmap) ::DeleteObject(m_hCanvasBitmap);
    if (m_hMeasureDC) ::DeleteDC(m_hMeasureDC);
}

HDC Board::MeasureDC() {
    // As a window's context comes: the board font is not selected for measuring.
    if (!m_hMeasureDC) m_hMeasureDC = ::CreateCompatibleDC(nullptr);
    return m_hMeasureDC;
}

const plat::DialogTemplate& Board::BoardDialog() {
    return kBoardDialog;
}

void Board::Attach(HWND window) {
    // Set first, since every step below works through m_hWnd. The window's own flat bars are
    // disabled because the two skinned bars do the scrolling.
    m_hWnd = window;
    ::InitializeFlatSB(m_hWnd);
    ::FlatSB_EnableScrollBar(m_hWnd, SB_BOTH, ESB_DISABLE_BOTH);
    // Without SS_NOTIFY a static control lets mouse input fall through to its parent, and the bar
    // could not be clicked or dragged.
    if (m_VScrollBar.SubclassWindow(::GetDlgItem(m_hWnd, kVScrollItem)))
        m_VScrollBar.ModifyStyle(0, WS_CHILD | WS_VISIBLE | SS_NOTIFY);
    if (m_HScrollBar.SubclassWindow(::GetDlgItem(m_hWnd, kHScrollItem)))
        m_HScrollBar.ModifyStyle(0, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOTIFY);
    m_VScrollBar.m_hOwnerWnd = m_hWnd;
    m_HScrollBar.m_hOwnerWnd = m_hWnd;
    m_Root.m_hBoardWnd = m_hWnd;
}

// ---- Lookups ----

CRow* Board::FindRow(short parentid) {
    // An element with the right id that is not a row does not end the search: with a text 3 ahead
    // of a row 3, the row is still found.
    for (auto& e : m_Root.m_Children)
        if (e->m_nId == parentid)
            if (auto* row = dynamic_cast<CRow*>(e.get())) return row;
    return nullptr;
}

// The first match wins, so a later element with the same id in this list cannot be reached by id.
CDrawElement* Board::FindElement(CRow& list, short id) {
    for (auto& e : list.m_Children)
        if (e->m_nId == id) return e.get();
    return nullptr;
}

// The search never descends: (0, 5) finds element 5 of the board list only, and (3, 5) finds
// element 5 inside row 3.
CDrawElement* Board::Find(short parentid, short id) {
    if (parentid == 0) return FindElement(m_Root, id);
    CRow* row = FindRow(parentid);
    return row ? FindElement(*row, id) : nullptr;
}

// ---- Adding ----

void Board::Append(CRow& list, std::unique_ptr<CDrawElement> e) {
    list.m_Children.push_back(std::move(e));
    // Only marks are set here, so adding many elements in a row costs one layout, not one for
    // each.
    m_bLayoutStale = true;
    m_bCardsGathered = false;
}

void Board::Append(short parentid, std::unique_ptr<CDrawElement> e) {
    CRow* list = parentid == 0 ? &m_Root : FindRow(parentid);
    // When parentid names no row, the element is dropped and destroyed with e, without any report
    // to the caller.
    if (list) Append(*list, std::move(e));
}

// The list holds raw pointers into the tree. Code that removes elements must reset
// m_bCardsGathered too, or the list would keep dangling pointers.
const std::vector<CPokeElement*>& Board::CardElements() {
    if (!m_bCardsGathered) {
        m_CardElements.clear();
        for (auto& [e, ink] : Inks())
            if (auto* poke = dynamic_cast<CPokeElement*>(e)) m_CardElements.push_back(poke);
        m_bCardsGathered = true;
    }
    return m_CardElements;
}

void Board::AddString(short id, short parentid, short count, const char* str, bool ismulti, short alignstyle,
                      short isempty, bool with_top) {
    std::unique_ptr<CStringElement> e;
    // ismulti is tested first, so with_top has no effect on a multi-line text.
    if (ismulti)
        e = std::make_unique<CMultiLineStringElement>(id, alignstyle, isempty, this);
    else if (with_top)
        e = std::make_unique<CSingleLineStringElement_WithTop>(id, alignstyle, isempty, this);
    else
        e = std::make_unique<CSingleLineStringElement>(id, alignstyle, isempty, this);
    // With count 0 the string pointer is never read and may be null.
    if (count != 0) e->SetText(count, str);
    Append(parentid, std::move(e));
}

// Once the element is appended the board owns the icon, and its destructor destroys it.
void Board::AddOneIcon(short id, short parentid, HICON icon, short showwidth, short showheight,
                       short alignstyle, short isempty) {
    CRow* list = parentid == 0 ? &m_Root : FindRow(parentid);
    if (!list) return; // the icon stays the caller's
    Append(*list, std::make_unique<CIconElement>(id, alignstyle, isempty, this, icon, showwidth, showheight));
}

void Board::AddPoke(const PokeArgs& a, PokeKind kind) {
    // The list is looked up before anything is made, so an unknown row leaves no stray host window
    // behind.
    CRow* list = a.parentid == 0 ? &m_Root : FindRow(a.parentid);
    if (!list) return;
    std::unique_ptr<CPokeElement> e;
    if (kind == PokeKind::kWithTop)
        e = std::make_unique<CPokeElementWithTop>(a.id, a.alignstyle, this, a.xinter, a.yinter);
    else
        e = std::make_unique<CPokeElement>(a.id, a.alignstyle, this, a.xinter, a.yinter);
    const CardSettings& s = GlobalCardSettings();
    bool small = kind == PokeKind::kSmall;
    // Element 5 gets control id 5 + 8888 = 8893. Elements with the same id in different rows share
    // that number, so the host window is kept by handle.
    CardHost host = CreateCardHost(m_hWnd, a.id + kCardHostIdBase);
    e->m_hHostWnd = host.window;
    e->m_pCardPicture = std::move(host.control);
    // If no control came back, the element still joins the tree without a picture, which is why
    // the card methods test m_pCardPicture before using it.
    if (CardPicture* p = e->m_pCardPicture.get()) {
        p->AttachWindow(host.window);
        p->InitCards(a.poke_separate_type, a.xinter, a.yinter, 0, 0, 0, m_clrBoardBack,
                     small ? s.small_back : s.back, small ? s.small_face : s.face);
        p->SetVertical(a.isvertical);
        if (m_bBitmapBack) p->SetBkBitmap(m_hBkBitmap);
        // Separate type 1 gets both trump and trump colour, type 3 the colour only, and other
        // types neither.
        if (a.poke_separate_type == 1) p->SetTrump(s.trump, 1);
        if (a.poke_separate_type == 1 || a.poke_separate_type == 3) p->SetTrumpColor(s.trump_color);
        p->SetSeparate(a.is_separate == 1 ? 1 : 0);
    }
    Append(*list, std::move(e));
}

void Board::AddOneRow(short id, short alignstyle, short isempty) {
    Append(m_Root, std::make_unique<CRow>(id, alignstyle, isempty, this));
}

// ---- Cards ----

void Board::AddCards(CPokeElement* e, short count, const card* cards, short issort) {
    // e must not be null. An empty or negative count or null cards changes no cards, but the board
    // is still refreshed.
    if (count > 0 && cards && e->m_pCardPicture) {
        std::vector<short> values(static_cast<size_t>(count)), colors(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            values[size_t(i)] = short(cards[i].m_nValue);
            colors[size_t(i)] = short(cards[i].m_nColor);
        }
        e->m_pCardPicture->SetCards(count, values.data(), colors.data(), issort == 1);
    }
    Refresh();
}

// A null e or an element that holds no cards is accepted: the cast yields null and only the
// refresh runs.
void Board::DeleteAllCards(CDrawElement* e) {
    if (auto* poke = dynamic_cast<CPokeElement*>(e); poke && poke->m_pCardPicture)
        poke->m_pCardPicture->RemoveAllCards();
    Refresh();
}

void Board::DeleteCards(short id, short parentid, short count, const card* cards) {
    CDrawElement* e = Find(parentid, id);
    if (!e) return;
    if (auto* poke = dynamic_cast<CPokeElement*>(e); poke && poke->m_pCardPicture && cards)
        for (int i = 0; i < count; ++i)
            poke->m_pCardPicture->RemoveCard(short(cards[i].m_nValue), short(cards[i].m_nColor));
    Refresh();
}

// ---- Changing elements ----

void Board::SetString(short parentid, short id, short count, const char* str) {
    CDrawElement* e = Find(parentid, id);
    if (!e) return;
    if (auto* text = dynamic_cast<CStringElement*>(e)) text->SetText(count, str);
    Refresh();
}

void Board::SetIcon(short parentid, short id, HICON icon) {
    CDrawElement* e = Find(parentid, id);
    if (!e) return;
    if (auto* ie = dynamic_cast<CIconElement*>(e)) {
        ie->m_hPrevIcon = ie->m_hIcon; // back to the caller, not destroyed
        ie->m_hIcon = icon;
        // The new icon need not move anything in the layout, so the flag is what makes the refresh
        // paint this element again.
        ie->m_bChanged = true;
    }
    Refresh();
}

void Board::SetRowHeight(short height) {
    m_nRowHeight = height;
    Refresh();
}

void Board::SetTimerStyle(short parentid, short id, short istimer) {
    if (auto* e = dynamic_cast<CSingleLineStringElement*>(Find(parentid, id))) e->m_bTimer = istimer;
}

void Board::SetAlign(short parentid, short id, short alignstyle) {
    CDrawElement* e = Find(parentid, id);
    if (!e || e->m_nAlign == alignstyle) return;
    e->m_nAlign = alignstyle;
    // The layout is only marked stale, so the element is drawn at once, ahead of the layout that
    // the next paint makes.
    NeedsLayout();
    DrawDirect(*e, false);
}

void Board::SetFocusId(short parentid, short id, short isfocus) {
    if (!Find(parentid, id)) return;
    const short before = m_nFocusId;
    // One focus id serves the whole board, without its parent. Going from 3 to 7 marks every
    // element numbered 3 or 7, in the board list and in rows alike.
    if (isfocus != 0) m_nFocusId = id;
    // The texts that lose the highlight and those that get it, in any list.
    for (auto& [e, ink] : Inks())
        if (e->m_nId == before || e->m_nId == m_nFocusId) e->m_bChanged = true;
    // Nothing has moved, so the current places serve as the earlier ones and only the flagged
    // elements are repainted.
    RepaintChanged(Inks());
}

void Board::SetTextColor(short parentid, short id, COLORREF color) {
    CDrawElement* e = Find(parentid, id);
    if (!e) return;
    if (auto* text = dynamic_cast<CStringElement*>(e)) text->m_clrText = color;
    e->m_bChanged = true;
    RepaintChanged(Inks());
}

void Board::FocusMe(short id, short parentid, short isfocus) {
    auto* e = dynamic_cast<CSingleLineStringElement*>(Find(parentid, id));
    if (!e) return;
    // The timer id packs both ids: parent 2 and id 5 give 0x00020005. The USHORT casts keep a
    // negative id from spreading into the other half, and OnTimer casts back to SHORT to recover
    // it.
    UINT_PTR timer = UINT_PTR(USHORT(parentid)) << 16 | USHORT(id);
    if (isfocus == 1) {
        ::SetTimer(m_hWnd, timer, 1000, nullptr);
        return;
    }
    ::KillTimer(m_hWnd, timer);
    // The timer may have stopped in mid-blink, so the text is drawn once more in its normal state.
    DrawDirect(*e, false);
}

void Board::OnTimer(UINT_PTR nIDEvent) {
    auto* e = dynamic_cast<CSingleLineStringElement*>(Find(SHORT(HIWORD(nIDEvent)), SHORT(LOWORD(nIDEvent))));
    if (!e) return;
    DrawDirect(*e, true);
    // The counter wraps from 99 to 0, so it never grows without bound while the timer runs.
    if (++e->m_nBlink >= 100) e->m_nBlink = 0;
}

void Board::DrawDirect(CDrawElement& e, bool blink) {
    HDC dc = ::GetDC(m_hWnd);
    auto* text = dynamic_cast<CSingleLineStringElement*>(&e);
    if (blink && text)
        text->DrawBlink(dc);
    else
        e.Draw(dc);
    ::ReleaseDC(m_hWnd, dc);
}

// ---- Colours and background ----

template <class F> void Board::ForEachBoardListFan(F f) {
    // Only card elements directly in the board list are visited; those inside rows are not.
    for (auto& e : m_Root.m_Children)
        if (auto* poke = dynamic_cast<CPokeElement*>(e.get()); poke && poke->m_pCardPicture)
            f(*poke->m_pCardPicture);
}

void Board::SetColor(COLORREF bk, COLORREF fore) {
    m_bBitmapBack = FALSE;
    m_clrBackColor = bk;
    m_clrForeColor = fore;
    ApplyColors();
}

void Board::ApplyColors() {
    m_clrBoardText = m_clrForeColor;
    m_clrBoardBack = m_clrBackColor;
    // The brushes are replaced below, so what the canvas already shows is out of date as a whole
    // and not just where elements changed.
    m_bCanvasStale = true;
    ReplaceBrush(m_hBackBrush, ::CreateSolidBrush(m_clrBackColor));
    ReplaceBrush(m_hFocusBrush, ::CreateSolidBrush(::GetSysColor(COLOR_HIGHLIGHT)));
    m_HScrollBar.SetBarColor(m_clrBackColor);
    m_VScrollBar.SetBarColor(m_clrBackColor);
    ForEachBoardListFan([&](CardPicture& p) { p.SetBkColor(m_clrBackColor); });
}

void Board::SetBkBitmap(HBITMAP bitmap) {
    m_bBitmapBack = TRUE;
    if (!bitmap) {
        // The built-in pattern is loaded once, however often it is asked for.
        if (!m_hBuiltInBk) m_hBuiltInBk = LoadOwnBitmap(IDB_BOARD_PATTERN);
        bitmap = m_hBuiltInBk;
    }
    // The board takes ownership of the bitmap. The search keeps one set twice from being listed
    // twice, and so from being deleted twice. Earlier backgrounds stay listed until the board
    // goes.
    if (bitmap && std::find(m_ownedBitmaps.begin(), m_ownedBitmaps.end(), bitmap) == m_ownedBitmaps.end())
        m_ownedBitmaps.push_back(bitmap);
    m_hBkBitmap = bitmap;
    ApplyBkBitmap();
}

void Board::ApplyBkBitmap() {
    m_bCanvasStale = true;
    ReplaceBrush(m_hBackBrush, ::CreatePatternBrush(m_hBkBitmap));
    ReplaceBrush(m_hFocusBrush, ::CreateSolidBrush(::GetSysColor(COLOR_HIGHLIGHT)));
    // Set once and not overwritten by later backgrounds; UsePictureBitmap falls back on it.
    if (!m_hFirstBkBitmap) m_hFirstBkBitmap = m_hBkBitmap;
    ForEachBoardListFan([&](CardPicture& p) { p.SetBkBitmap(m_hBkBitmap); });
}

void Board::UsePictureBitmap(HBITMAP bitmap, bool has_size) {
    if (bitmap && has_size) {
        // A picture's bitmap stays its picture's: the board never deletes it.
        m_hBkBitmap = bitmap;
        ApplyBkBitmap();
        m_bBitmapBack = TRUE;
    } else if (m_bBitmapBack) {
        m_hBkBitmap = m_hFirstBkBitmap;
        ApplyBkBitmap();
    } else {
        // Passing the stock colours back in leaves them unchanged and rebuilds the brushes, bar
        // colours and card backgrounds from them.
        SetColor(m_clrBackColor, m_clrForeColor);
    }
}

void Board::InitScrollBar(HINSTANCE instance) {
    m_HScrollBar.LoadBitmaps(instance);
    m_VScrollBar.LoadBitmaps(instance);
}

// Made on first use and kept until the destructor, so callers borrow the handle and must not
// delete it.
HFONT Board::GetBoardFont() {
    if (!m_hFont)
        m_hFont = ::CreateFont(14, 7, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "宋体");
    return m_hFont;
}

} // namespace showboard
