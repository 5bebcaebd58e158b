// The toolbar class: six owner-drawn buttons with their icons, labels, commands and tooltips.
#include "framework/skin_resource.h"
#include "framework/table_wnd.h"

namespace {

constexpr int kSkinStringBuffer = 19;

// One row per button. Button() and Icon() use the same indices, so a row added or moved here must
// be added or moved there too.
struct ToolbarButton {
    const char* caption;
    UINT id;
    const char* icon;
};

// In the order of creation: exit, setup, previous round, next round, save, automatic play.
constexpr ToolbarButton kButtons[6] = {
    {"退出", 36880, "IDI_EXIT"},   {"设置", 36873, "IDI_SETUP"}, {"上一轮", 36881, "IDI_PRE"},
    {"下一轮", 36882, "IDI_NEXT"}, {"保存", 36883, "IDI_SAVE"},  {"自动出牌", 36884, "IDI_AUTOSEND"},
};

} // namespace

CVynTableWnd3_Adv4::CVynTableWnd3_Adv4() = default;

// The window owns the icons the buttons draw, so it destroys them itself; null ones are skipped.
CVynTableWnd3_Adv4::~CVynTableWnd3_Adv4() {
    for (int i = 0; i < 6; ++i)
        if (*Icon(i)) ::DestroyIcon(*Icon(i));
    if (m_hTitleIcon) ::DestroyIcon(m_hTitleIcon);
    if (::IsWindow(m_wndToolTip)) m_wndToolTip.DestroyWindow();
}

// i runs from 0 to 5 in the order of kButtons; it is not checked.
CGameButton* CVynTableWnd3_Adv4::Button(int i) {
    CGameButton* buttons[6] = {&m_btnExit,      &m_btnSetup, &m_btnPrevRound,
                               &m_btnNextRound, &m_btnSave,  &m_btnAutoPlay};
    return buttons[i];
}

// Returns the address of the member, not the handle, so that the caller can replace the icon in
// place.
HICON* CVynTableWnd3_Adv4::Icon(int i) {
    HICON* icons[6] = {&m_hIconExit, &m_hIconSetup, &m_hIconPre,
                       &m_hIconNext, &m_hIconSave,  &m_hIconAutoSend};
    return icons[i];
}

BOOL CVynTableWnd3_Adv4::CreateTableWnd(UINT nID, CWnd* pParent) {
    if (!CreateWindowOnly(nID, pParent)) return FALSE;
    // The toolbar is created even if the advert is not.
    CreateAdvert();
    BOOL result = FALSE;
    // The buttons start with empty rectangles; DrawWindow gives them their place and size.
    for (int i = 0; i < 6; ++i)
        result = Button(i)->Create(kButtons[i].caption,
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_FLAT | BS_OWNERDRAW,
                                   CRect(0, 0, 0, 0), this, kButtons[i].id);
    return result;
}

void CVynTableWnd3_Adv4::ReadToolbarStrings(HINSTANCE hSkin) {
    // The toolbar shows for the value 1 alone; any other number hides the buttons.
    m_bShowToolbar = vyn::SkinNumber(hSkin, 138, kSkinStringBuffer);
    m_nToolbarIndent = vyn::SkinNumber(hSkin, 139, kSkinStringBuffer);
    m_nToolbarTop = vyn::SkinNumber(hSkin, 140, kSkinStringBuffer);
    m_crToolbarFace = COLORREF(vyn::SkinNumber(hSkin, 141, kSkinStringBuffer));
}

// The icons are loaded as a full set before any old one is destroyed. On the first load bReload is
// FALSE, and SetButtonIcons hands the icons over later.
void CVynTableWnd3_Adv4::LoadToolbarIcons(HINSTANCE hSkin, BOOL bReload) {
    // The order of the style library: setup, exit, previous, next, save, automatic play.
    static constexpr int kLoadOrder[6] = {1, 0, 2, 3, 4, 5};
    HICON fresh[6] = {};
    for (int i : kLoadOrder) fresh[i] = vyn::SkinLoadIcon(hSkin, kButtons[i].icon);
    // The buttons draw the icons they were given: they change over before the old icons go.
    if (bReload)
        for (int i = 0; i < 6; ++i)
            if (::IsWindow(*Button(i))) Button(i)->SetIconPair(fresh[i], fresh[i]);
    for (int i = 0; i < 6; ++i) {
        if (*Icon(i)) ::DestroyIcon(*Icon(i));
        *Icon(i) = fresh[i];
    }
}

// SetButtonIcons needs both the face colour from ReadToolbarStrings and the icons from
// LoadToolbarIcons, so it follows them.
void CVynTableWnd3_Adv4::LoadSkin(HINSTANCE hSkin, HINSTANCE) {
    ReadSkinStrings(hSkin);
    ReadToolbarStrings(hSkin);
    LoadFontAndCursors();
    LoadCaptionPictures(hSkin);
    LoadToolbarIcons(hSkin, FALSE);
    LoadFramePictures(hSkin);
    SetButtonIcons();
    CreateComponents();
}

void CVynTableWnd3_Adv4::ReloadSkin(HINSTANCE hSkin) {
    ReadSkinStrings(hSkin);
    ReadToolbarStrings(hSkin);
    LoadCaptionPictures(hSkin);
    LoadToolbarIcons(hSkin, TRUE);
    LoadFramePictures(hSkin);
}

// Does not go through the base version, which would redraw the image before the toolbar is laid
// out; DrawWindow reads the button rectangles.
void CVynTableWnd3_Adv4::LayoutTableWnd(int x, int y, int cx, int cy) {
    LayoutWindowRects(x, y, cx, cy);
    LayoutToolbar(*this, x, y, cx);
    RedrawMemoryDC();
}

void CVynTableWnd3_Adv4::SetButtonIcons() {
    for (int i = 0; i < 6; ++i) {
        Button(i)->SetColors(m_crToolbarFace, RGB(0, 0, 0));
        Button(i)->SetIconFill(TRUE);
        // Both icons of the pair are the same handle. It stays owned by this window, so it must
        // not be destroyed while the button uses it.
        Button(i)->SetIconPair(*Icon(i), *Icon(i));
    }
    // Automatic play is the one button that works as a switch.
    m_btnAutoPlay.SetToggle(TRUE, FALSE);
}

// Besides drawing, this shows, places or hides the button windows, so it changes the window even
// when pDC is the memory image.
void CVynTableWnd3_Adv4::DrawWindow(CDC* pDC) {
    DrawWindowParts(pDC);
    DrawCaptionIcons(pDC);
    if (m_bShowToolbar == 1) {
        // In the order of kButtons. Exit and setup have rectangles of their own; the other four
        // stand side by side, 24 pixels apart. With the row's left at 100 they start at 100, 124,
        // 148 and 172.
        const POINT at[6] = {
            {m_rcExitButton.left, m_rcExitButton.top},      {m_rcSetupButton.left, m_rcSetupButton.top},
            {m_rcToolbarRow.left, m_rcToolbarRow.top},      {m_rcToolbarRow.left + 24, m_rcToolbarRow.top},
            {m_rcToolbarRow.left + 48, m_rcToolbarRow.top}, {m_rcToolbarRow.left + 72, m_rcToolbarRow.top},
        };
        for (int i = 0; i < 6; ++i) {
            // A button whose window does not exist is passed over.
            if (!::IsWindow(*Button(i))) continue;
            Button(i)->ShowWindow(SW_SHOW);
            Button(i)->SetWindowPos(nullptr, at[i].x, at[i].y, 24, 24, SWP_NOZORDER);
        }
        DrawToolbarLabels(pDC);
    } else {
        for (int i = 0; i < 6; ++i)
            if (::IsWindow(*Button(i))) Button(i)->ShowWindow(SW_HIDE);
    }
}

void CVynTableWnd3_Adv4::DrawCaption() {
    if (!::IsWindow(m_hWnd)) return;
    CClientDC dc(this);
    DrawCaptionBar(&dc);
    DrawCaptionIcons(&dc);
    // The labels come last, because the caption bar has just been painted over their place.
    if (m_bShowToolbar == 1) DrawToolbarLabels(&dc);
}

void CVynTableWnd3_Adv4::DrawCaptionIcons(CDC* pDC) {
    CVynTableWnd3_Adv3::DrawCaptionIcons(pDC);
    // The title icon appears together with the toolbar, and not without it.
    if (m_bShowToolbar == 1 && m_hTitleIcon)
        ::DrawIconEx(*pDC, 2, 1, m_hTitleIcon, 24, 24, 0, nullptr, DI_NORMAL);
}

void CVynTableWnd3_Adv4::DrawToolbarLabels(CDC* pDC) {
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* oldFont = pDC->SelectObject(&m_fontTitle);
    const COLORREF oldColour = pDC->SetTextColor(RGB(255, 255, 255));
    const struct {
        const RECT& button;
        const char* text;
    } labels[2] = {{m_rcSetupButton, "设置"}, {m_rcExitButton, "退出"}};
    for (const auto& l : labels) {
        // The text stands right of its button in a strip 30 pixels wide: a button ending at x 60
        // has its label from 60 to 90.
        CRect r(l.button.right, l.button.top, l.button.right + 30, l.button.bottom);
        pDC->DrawText(l.text, -1, &r, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
    }
    pDC->SetTextColor(oldColour);
    pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
}

// The labels are painted text, not windows, so their clicks arrive here. They are tested before
// PressSurface, which would take the press as the start of a window move.
void CVynTableWnd3_Adv4::OnLButtonDown(UINT, CPoint point) {
    if (PressCaptionIcon(point)) return;
    const RECT setup = SetupLabelZone(), exit = ExitLabelZone();
    if (::PtInRect(&setup, point)) {
        ShowSetupDialog();
        return;
    }
    if (::PtInRect(&exit, point)) {
        OnExit();
        return;
    }
    PressSurface(point);
}

// The ids are those in kButtons. Clicks with another id, and other notification codes, go to the
// base class.
BOOL CVynTableWnd3_Adv4::OnCmdMsg(UINT nID, int nCode) {
    if (nCode == BN_CLICKED) {
        switch (nID) {
        case 36880: OnExit(); return TRUE;
        case 36873: ShowSetupDialog(); return TRUE;
        case 36881: OnPrevRound(); return TRUE;
        case 36882: OnNextRound(); return TRUE;
        case 36883: OnSaveHand(); return TRUE;
        case 36884: OnAutoPlay(); return TRUE;
        }
    }
    return CVynTableWnd3_Adv3::OnCmdMsg(nID, nCode);
}

// Call it after the buttons exist, since their handles and captions are read here. Exit and setup
// get no tooltip; they have painted labels instead. If the tooltip window cannot be created, the
// buttons simply have none.
void CVynTableWnd3_Adv4::CreateToolTips() {
    if (!m_wndToolTip.CreateEx(0, TOOLTIPS_CLASS, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr))
        return;
    m_wndToolTip.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0,
                              SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    for (CGameButton* b : {&m_btnPrevRound, &m_btnNextRound, &m_btnSave, &m_btnAutoPlay}) {
        char caption[20] = {};
        b->GetWindowText(caption, sizeof caption);
        TOOLINFO ti{};
        ti.cbSize = sizeof ti;
        // With this flag uId is the button's window handle, so the tool covers the whole button
        // without a rectangle to keep up to date.
        ti.uFlags = TTF_IDISHWND;
        ti.hwnd = m_hWnd;
        ti.uId = reinterpret_cast<UINT_PTR>(b->m_hWnd);
        ti.lpszText = caption;
        m_wndToolTip.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
        b->SetToolTipWindow(m_wndToolTip);
    }
}
