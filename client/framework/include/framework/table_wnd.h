// The skinned table window: the one child of the main frame, with the game area on the left and a right
// column of an advert browser and three stacked panes. It has no system caption; it draws its own caption
// bar, frames and pane title bars from the style library and handles the mouse on its own surface.
// CVynTableWnd3_Adv4 adds the toolbar of six owner-drawn buttons with labels and tooltips. The derived
// window fills the pure operations and owns the hosted components.
#pragma once

#include "framework/game_button.h"
#include "framework/skin_pieces.h"
#include "framework/table_layout.h"
#include "platform/mfc/menu.h"
#include "platform/mfc/ui.h"

class CCaptionShowElements;

// Asks the table window to reload its skin (the settings dialog, after the picture style changed).
constexpr UINT WM_TABLE_RELOADSKIN = WM_USER + 112;
// The advert browser's class id and control id.
inline constexpr CLSID CLSID_AdvertBrowser = plat::MakeGuid("{8856F961-340A-11D0-A96B-00C04FD705A2}");
constexpr UINT IDC_TABLE_ADVERT = 36872;

class CVynTableWnd3_Adv3 : public CWnd, public TableLayout {
public:
    CVynTableWnd3_Adv3();
    ~CVynTableWnd3_Adv3() override;

    virtual BOOL CreateTableWnd(UINT nID, CWnd* pParent);
    virtual void LoadSkin(HINSTANCE hSkin, HINSTANCE hUnused);
    virtual void LayoutTableWnd(int x, int y, int cx, int cy);
    virtual void CreateComponents() = 0;
    virtual void ResetPaneHeights(int cy, short columnHeight) = 0;
    virtual void PlaceComponents() = 0;
    virtual void RedrawComponents() = 0;
    virtual void OnUpperSplitterMoved() = 0;
    virtual void OnLowerSplitterMoved() = 0;
    virtual void OpenPageUrl() = 0;
    virtual void ShowSetupDialog() = 0;
    virtual void OpenHelpUrl() = 0;
    virtual void OnExit() = 0;
    virtual CCaptionShowElements* GetCaptionElement() = 0;
    virtual HINSTANCE ReloadSkinDll() = 0;
    virtual void ApplySkinToComponents(HINSTANCE hSkin) = 0;
    virtual void ReloadSkin(HINSTANCE hSkin);
    virtual void DrawWindow(CDC* pDC);
    virtual void Repaint();
    virtual void DrawCaption();
    // The three caption icons; the toolbar class's own, virtual there, adds the title icon.
    void DrawCaptionIcons(CDC* pDC);

    void CreateMemoryDC(CDC& ref, short cx, short cy);
    void RedrawMemoryDC();
    void RedrawPaneTitles();
    // Caption icon 0 minimise, 1 maximise or restore, 2 close: where it is drawn and where it takes clicks.
    void GetCaptionButtonRect(int index, RECT* out) const;
    void CollapsePane(int pane);
    void ExpandPane(int pane);
    BOOL WidenRightColumn(short amount);
    BOOL NarrowRightColumn(short amount);
    void DrawSplitterFeedback();

    CMenu m_menu;
    CFont m_fontTitle;
    CString m_strTitle;
    CWnd m_wndAdvert;
    FrameSkin m_frameWindow, m_frameGame, m_frameColumn;
    BarSkin m_barPaneTitle, m_barCaption;
    HBITMAP m_hListBitmaps[3] = {};
    HCURSOR m_hCursorSizeWE = nullptr, m_hCursorArrow = nullptr, m_hCursorSizeNS = nullptr;
    HICON m_hIconClose = nullptr, m_hIconMax = nullptr, m_hIconMin = nullptr, m_hIconRestore = nullptr;
    HBITMAP m_hJiaoBitmaps[5] = {};
    CBitmap m_bmpSeparator;
    CBrush m_brSeparator;
    BOOL m_bButtonDown = FALSE;
    BOOL m_bMouseTracked = FALSE;
    int32_t m_nDragY = 0, m_nDragX = 0;
    int16_t m_nHitState = -1;
    COLORREF m_crFrameFill = 0, m_crColumnFill = 0, m_crPersonListBk = 0, m_crBoardBk = 0, m_crSkin105 = 0,
             m_crChatBk = 0;
    COLORREF m_crTitleText = 0;
    CDC m_dcMemory;
    CBitmap m_bmpMemory;
    HGDIOBJ m_hOldMemoryBitmap = nullptr;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnMoving(UINT fwSide, LPRECT pRect) override;

    // Steps 1 to 3 of a press: the caption icons. TRUE when the press was theirs.
    BOOL PressCaptionIcon(CPoint point);
    // Step 6: a press on free surface (toggle spot, splitters, column border, or a move of the main window).
    void PressSurface(CPoint point);
    void DrawTitleText(CDC* pDC);
    // The right column's frame and the three pane title bars.
    void DrawColumnAndPaneTitles(CDC* pDC);
    BOOL CreateWindowOnly(UINT nID, CWnd* pParent);
    BOOL CreateAdvert();
    // Layout steps up to the splitters; the toolbar class adds its rectangles before the image is drawn.
    void LayoutWindowRects(int x, int y, int cx, int cy);
    // The steps of LoadSkin and ReloadSkin, in their order: the window's strings; the title font and the
    // cursors (LoadSkin only); the separator bitmap and the caption icons; the separator brush, frames, bars,
    // list bitmaps and centre picture. The toolbar class reads its strings after the window's and loads its
    // icons between the caption icons and the separator brush.
    void ReadSkinStrings(HINSTANCE hSkin);
    void LoadFontAndCursors();
    void LoadCaptionPictures(HINSTANCE hSkin);
    void LoadFramePictures(HINSTANCE hSkin);
    // Steps 1 to 6 of DrawWindow and 1 to 3 of DrawCaption, before their caption icons.
    void DrawWindowParts(CDC* pDC);
    void DrawCaptionBar(CDC* pDC);

private:
    void OnReloadSkin();
    void Capture();
    void AfterColumnChange();
};

class CVynTableWnd3_Adv4 : public CVynTableWnd3_Adv3, public ToolbarLayout {
public:
    CVynTableWnd3_Adv4();
    ~CVynTableWnd3_Adv4() override;

    BOOL CreateTableWnd(UINT nID, CWnd* pParent) override;
    void LoadSkin(HINSTANCE hSkin, HINSTANCE hUnused) override;
    void LayoutTableWnd(int x, int y, int cx, int cy) override;
    void ReloadSkin(HINSTANCE hSkin) override;
    void DrawWindow(CDC* pDC) override;
    void DrawCaption() override;
    virtual void DrawCaptionIcons(CDC* pDC);
    virtual void SetButtonIcons();
    virtual void DrawToolbarLabels(CDC* pDC);
    virtual void OnPrevRound() = 0;
    virtual void OnNextRound() = 0;
    virtual void OnSaveHand() = 0;
    virtual void OnAutoPlay() = 0;
    virtual void CreateToolTips();

    CGameButton m_btnExit, m_btnSetup, m_btnPrevRound, m_btnNextRound, m_btnSave, m_btnAutoPlay;
    HICON m_hIconSetup = nullptr, m_hIconExit = nullptr, m_hIconPre = nullptr, m_hIconNext = nullptr,
          m_hIconSave = nullptr, m_hIconAutoSend = nullptr;
    HICON m_hTitleIcon = nullptr;
    CWnd m_wndToolTip;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnCmdMsg(UINT nID, int nCode) override;
    // Skin strings 138 to 141.
    void ReadToolbarStrings(HINSTANCE hSkin);
    // On a reload the buttons get the new icons before the old are freed.
    void LoadToolbarIcons(HINSTANCE hSkin, BOOL bReload);

private:
    // The buttons in the order exit, setup, previous round, next round, save, automatic play.
    CGameButton* Button(int i);
    HICON* Icon(int i);
};
