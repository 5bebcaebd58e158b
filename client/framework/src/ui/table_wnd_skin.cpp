// The table window's skin: strings and pictures of the style library, and drawing from them.
#include "framework/skin_resource.h"
#include "framework/table_wnd.h"

namespace {

constexpr int kSkinStringBuffer = 19;

// Ties a string id of the skin to the member that receives its value, so that ReadSkinStrings can
// fill the colours in a loop.
struct ColourString {
    UINT id;
    COLORREF CVynTableWnd3_Adv3::*member;
};
// The same for the layout numbers, whose members belong to TableLayout and are reached through
// that base.
struct NumberString {
    UINT id;
    int16_t TableLayout::*member;
};

// The order of reading: the colours, then the numbers.
constexpr ColourString kColours[] = {
    {101, &CVynTableWnd3_Adv3::m_crFrameFill},    {102, &CVynTableWnd3_Adv3::m_crColumnFill},
    {103, &CVynTableWnd3_Adv3::m_crPersonListBk}, {104, &CVynTableWnd3_Adv3::m_crBoardBk},
    {105, &CVynTableWnd3_Adv3::m_crSkin105},      {106, &CVynTableWnd3_Adv3::m_crChatBk},
    {137, &CVynTableWnd3_Adv3::m_crTitleText},
};
// The ids are out of sequence, so each row must keep its own pair together. Values are cut to 16
// bits: a string of 40000 would arrive as -25536.
constexpr NumberString kNumbers[] = {
    {107, &TableLayout::m_nGameInsetLeft},    {108, &TableLayout::m_nGameInsetTop},
    {125, &TableLayout::m_nGameInsetRight},   {126, &TableLayout::m_nGameInsetBottom},
    {109, &TableLayout::m_nToolbarLeft},      {110, &TableLayout::m_nGameTop},
    {111, &TableLayout::m_nSkin111},          {112, &TableLayout::m_nColumnTop},
    {114, &TableLayout::m_nGameLeft},         {116, &TableLayout::m_nColumnRight},
    {113, &TableLayout::m_nCaptionHeight},    {115, &TableLayout::m_nBottomMargin},
    {118, &TableLayout::m_nPaneInsetLeft},    {120, &TableLayout::m_nPaneInsetRight},
    {119, &TableLayout::m_nAdvertTop},        {121, &TableLayout::m_nColumnReserve},
    {124, &TableLayout::m_nAdvertHeight},     {127, &TableLayout::m_nCaptionStyle},
    {128, &TableLayout::m_nCaptionIconTop},   {129, &TableLayout::m_nSkin129},
    {135, &TableLayout::m_nCaptionIconWidth}, {136, &TableLayout::m_nCaptionIconHeight},
    {130, &TableLayout::m_bTitleFullWidth},   {132, &TableLayout::m_nTitleLeft},
    {134, &TableLayout::m_nTitleRight},       {131, &TableLayout::m_nTitleTop},
    {133, &TableLayout::m_nTitleBottom},
};

// Takes ownership of fresh and frees the handle held before. A null fresh is stored too: when a
// picture fails to load, the old one is gone and the member is null, which the drawing has to
// allow for.
template <class H, class Free> void Replace(H& held, H fresh, Free free) {
    if (held) free(held);
    held = fresh;
}

void ReplaceBitmap(HBITMAP& held, HBITMAP fresh) {
    Replace(held, fresh, [](HBITMAP b) { ::DeleteObject(b); });
}

void ReplaceIcon(HICON& held, HICON fresh) {
    Replace(held, fresh, [](HICON i) { ::DestroyIcon(i); });
}

} // namespace

// Must run before LoadFramePictures, which hands the colours read here to the frames.
void CVynTableWnd3_Adv3::ReadSkinStrings(HINSTANCE hSkin) {
    for (const ColourString& c : kColours)
        this->*c.member = COLORREF(vyn::SkinNumber(hSkin, c.id, kSkinStringBuffer));
    for (const NumberString& n : kNumbers)
        static_cast<TableLayout&>(*this).*n.member = int16_t(vyn::SkinNumber(hSkin, n.id, kSkinStringBuffer));
}

// Nothing here comes from the skin, so LoadSkin calls it and ReloadSkin does not. A second
// CreateFont on a CFont that still holds a font would break MFC's rule of one handle per object.
// The cursors are shared system ones and are not destroyed.
void CVynTableWnd3_Adv3::LoadFontAndCursors() {
    m_fontTitle.CreateFont(12, 6, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    m_hCursorArrow = ::LoadCursor(nullptr, IDC_ARROW);
    m_hCursorSizeWE = ::LoadCursor(nullptr, IDC_SIZEWE);
    m_hCursorSizeNS = ::LoadCursor(nullptr, IDC_SIZENS);
}

void CVynTableWnd3_Adv3::LoadCaptionPictures(HINSTANCE hSkin) {
    HBITMAP separator = vyn::SkinLoadBitmap(hSkin, "IDB_SEPERATOR");
    // The old bitmap goes first, because Attach expects an empty object. If the load failed the
    // object stays empty, and LoadFramePictures then makes no brush.
    m_bmpSeparator.DeleteObject();
    if (separator) m_bmpSeparator.Attach(separator);
    ReplaceIcon(m_hIconClose, vyn::SkinLoadIcon(hSkin, "CAPTION_CLOSE"));
    ReplaceIcon(m_hIconMax, vyn::SkinLoadIcon(hSkin, "CAPTION_MAX"));
    ReplaceIcon(m_hIconMin, vyn::SkinLoadIcon(hSkin, "CAPTION_MIN"));
    ReplaceIcon(m_hIconRestore, vyn::SkinLoadIcon(hSkin, "CAPTION_NORMAL"));
}

// Needs ReadSkinStrings for the fill colours and LoadCaptionPictures for the separator bitmap to
// have run before it.
void CVynTableWnd3_Adv3::LoadFramePictures(HINSTANCE hSkin) {
    // The brush is made from the separator bitmap, so it is replaced whenever that bitmap is.
    m_brSeparator.DeleteObject();
    if (m_bmpSeparator.m_hObject) m_brSeparator.CreatePatternBrush(&m_bmpSeparator);

    m_frameWindow.SetFillColor(m_crFrameFill);
    m_frameWindow.LoadFramePieces(hSkin, "IDB_BORDER51", "IDB_BORDER53", "IDB_BORDER57", "IDB_BORDER59",
                                  "IDB_BORDER55", "IDB_BORDER54", "IDB_BORDER56", "IDB_BORDER58");
    m_frameGame.SetFillColor(m_crFrameFill);
    m_frameGame.LoadFramePieces(hSkin, "IDB_BORDER61", "IDB_BORDER63", "IDB_BORDER66", "IDB_BORDER68",
                                "IDB_BORDER64", "IDB_BORDER62", "IDB_BORDER65", "IDB_BORDER67");
    m_frameColumn.LoadFramePieces(hSkin, "IDB_BORDER81", "IDB_BORDER83", "IDB_BORDER86", "IDB_BORDER88",
                                  "IDB_BORDER84", "IDB_BORDER82", "IDB_BORDER85", "IDB_BORDER87");
    m_frameColumn.SetFillColor(m_crColumnFill);
    m_barPaneTitle.LoadBarPieces(hSkin, "IDB_BORDER41", "IDB_BORDER42", "IDB_BORDER43");
    // The title height is that of the bar's left piece, so it can be read only after the pieces
    // are loaded: a piece 22 pixels high gives titles of 22.
    m_nPaneTitleHeight = int16_t(vyn::BitmapSize(m_barPaneTitle.m_hLeft).cy);
    m_barCaption.LoadBarPieces(hSkin, "IDB_TITLE1", "IDB_TITLE2", "IDB_TITLE3");
    ReplaceBitmap(m_hListBitmaps[0], vyn::SkinLoadBitmap(hSkin, "IDB_LISTLEFT"));
    ReplaceBitmap(m_hListBitmaps[1], vyn::SkinLoadBitmap(hSkin, "IDB_LISTMID"));
    ReplaceBitmap(m_hListBitmaps[2], vyn::SkinLoadBitmap(hSkin, "IDB_LISTRIGHT"));
    ReplaceBitmap(m_hJiaoBitmaps[4], vyn::SkinLoadBitmap(hSkin, "TABLE_CENTER1"));
}

// The first load. The components are created last, once the colours, font and pictures are in
// place.
void CVynTableWnd3_Adv3::LoadSkin(HINSTANCE hSkin, HINSTANCE) {
    ReadSkinStrings(hSkin);
    LoadFontAndCursors();
    LoadCaptionPictures(hSkin);
    LoadFramePictures(hSkin);
    CreateComponents();
}

// The later loads: font, cursors and components already exist and are kept.
void CVynTableWnd3_Adv3::ReloadSkin(HINSTANCE hSkin) {
    ReadSkinStrings(hSkin);
    LoadCaptionPictures(hSkin);
    LoadFramePictures(hSkin);
}

void CVynTableWnd3_Adv3::OnReloadSkin() {
    HINSTANCE hSkin = ReloadSkinDll();
    // Without a skin module this returns before any colour, number or picture held here is
    // replaced.
    if (!hSkin) return;
    ReloadSkin(hSkin);
    ApplySkinToComponents(hSkin);
    CRect c;
    GetClientRect(&c);
    // The new skin may bring other insets and heights, so the window is laid out again, which also
    // redraws the image, before it is painted.
    LayoutTableWnd(0, 0, c.Width(), c.Height());
    Repaint();
}

void CVynTableWnd3_Adv3::DrawTitleText(CDC* pDC) {
    CRect r;
    // With full width the skin gives just the top and bottom. In a client area 800 wide, with top
    // 4 and bottom 24, the text is centred in (0, 4, 800, 24), about x 400; otherwise all four
    // sides come from the skin.
    if (m_bTitleFullWidth) {
        GetClientRect(&r);
        r.top = m_nTitleTop;
        r.bottom = m_nTitleBottom;
    } else {
        r = CRect(m_nTitleLeft, m_nTitleTop, m_nTitleRight, m_nTitleBottom);
    }
    const COLORREF oldColour = pDC->SetTextColor(m_crTitleText);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* oldFont = pDC->SelectObject(&m_fontTitle);
    pDC->DrawText(m_strTitle, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // The context may be m_dcMemory, which outlives this call, so font, mode and colour are put
    // back.
    pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColour);
}

// Paints from back to front: the window frame, the game frame, the column with its titles, then
// the title text. The caption icons are left to the callers.
void CVynTableWnd3_Adv3::DrawWindowParts(CDC* pDC) {
    CRect c;
    GetClientRect(&c);
    m_frameWindow.DrawFramePieces(pDC, c.left, c.top, c.Width(), c.Height());
    const CRect game(m_rcGame);
    m_frameGame.DrawFramePieces(pDC, game.left, game.top, game.Width(), game.Height());
    DrawColumnAndPaneTitles(pDC);
    DrawTitleText(pDC);
}

void CVynTableWnd3_Adv3::DrawWindow(CDC* pDC) {
    DrawWindowParts(pDC);
    DrawCaptionIcons(pDC);
}

// Draws straight onto the window; RedrawMemoryDC makes the same drawing into the image the erase
// copies.
void CVynTableWnd3_Adv3::Repaint() {
    CClientDC dc(this);
    DrawWindow(&dc);
}

// Draws the caption alone, without the rest of the window. The bar covers whatever reaches up into
// it, so those parts are drawn again afterwards, and the title text last.
void CVynTableWnd3_Adv3::DrawCaptionBar(CDC* pDC) {
    CRect c;
    GetClientRect(&c);
    if (m_nCaptionStyle == 0)
        m_barCaption.DrawTiledBarTrimmed(pDC, 0, 0, c.Width(), m_nCaptionHeight);
    else
        m_barCaption.DrawStretchedBar(pDC, 0, 0, c.Width(), m_nCaptionHeight);
    // True when the frames reach into the caption: with the game's top at 20 and a caption 28
    // high, the bar has just painted over the frame's upper edge. A strip as high as the top inset
    // is restored for the game, and one of 40 pixels for the column.
    if (m_rcGame.top < m_nCaptionHeight) {
        const CRect game(m_rcGame);
        m_frameGame.DrawFramePart(pDC, game.left, game.top, game.Width(), game.Height(), game.left, game.top,
                                  game.Width(), m_nGameInsetTop);
        const CRect column(ColumnFrameRect());
        m_frameColumn.DrawFramePart(pDC, column.left, column.top, column.Width(), column.Height(),
                                    column.left, column.top, column.Width(), 40);
    }
    DrawTitleText(pDC);
}

void CVynTableWnd3_Adv3::DrawCaption() {
    // A client context needs a live window, so a call without one does nothing.
    if (!::IsWindow(m_hWnd)) return;
    CClientDC dc(this);
    DrawCaptionBar(&dc);
    DrawCaptionIcons(&dc);
}

void CVynTableWnd3_Adv3::DrawCaptionIcons(CDC* pDC) {
    CWnd* main = AfxGetMainWnd();
    // The middle icon follows the main window's state, as the press on it does: restore when
    // maximised, otherwise maximise.
    const HICON middle = main && main->IsZoomed() ? m_hIconRestore : m_hIconMax;
    const HICON icons[3] = {m_hIconMin, middle, m_hIconClose};
    for (int i = 0; i < 3; ++i) {
        RECT r;
        GetCaptionButtonRect(i, &r);
        // An icon that failed to load is skipped, but its place still answers clicks.
        if (icons[i])
            ::DrawIconEx(*pDC, r.left, r.top, icons[i], m_nCaptionIconWidth, m_nCaptionIconHeight, 0, nullptr,
                         DI_NORMAL);
    }
}

void CVynTableWnd3_Adv3::DrawColumnAndPaneTitles(CDC* pDC) {
    const CRect column(ColumnFrameRect());
    m_frameColumn.DrawFramePieces(pDC, column.left, column.top, column.Width(), column.Height());
    // The title rectangles are brought up to date before they are read in the loop.
    LayoutPaneTitles();
    for (int t : {2, 0, 1}) { // the first, second and third pane's
        const CRect bar(m_rcPaneTitle[t]);
        m_barPaneTitle.DrawTiledBar(pDC, bar.left, bar.top, bar.Width(), bar.Height());
    }
}

void CVynTableWnd3_Adv3::RedrawPaneTitles() {
    CClientDC dc(this);
    DrawColumnAndPaneTitles(&dc);
}
