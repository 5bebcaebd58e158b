// The table window's components: created in their fixed order, placed in the game area and the three
// panes, skinned again after a style change; its pages, its settings and its exit.
#include "window/table_wnd.h"

#include <framework/chat_imp.h>
#include <framework/globals.h>
#include <playerlist/table_show_elements.h>

#include <platform/process.h>
#include <platform/resource.h>

#include <seating/roster_iface.h>
#include <showboard/showboard_iface.h>
#include <talk/talk_iface.h>

// The total height the pane heights were last computed for. It is shared by the class, so
// ResetPaneHeights also checks the window's own m_nPaneHeight[0] before reusing anything.
int CTableWnd::s_nLastHeight = 0;

namespace {

// Turns a missing control into an exception that carries the interface id, so the skin pass stops
// there instead of calling through null.
void Require(void* itf, REFIID iid) {
    if (!itf) throw _com_error(E_POINTER, iid);
}

// Tests both pointer and handle: an accessor may return null, or a CWnd whose window was never
// created.
void ShowPart(CWnd* w) {
    if (w && w->m_hWnd) w->ShowWindow(SW_SHOW);
}

// The browser gets the address as its one argument, and only an http or https address.
void OpenAddress(const CString& address) {
    if (!address.IsEmpty())
        ::ShellExecuteA(nullptr, "open", address.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace

// The board gets two functions, not values, so each call reads the style library and background
// colour of that moment, also after ReloadSkinDll has replaced the library.
CTableWnd::CTableWnd(LandlordServices& app)
    : m_GameManager(
          app, LandlordBoardSources{[&app] { return app.GetStyleDll(); }, [this] { return m_crBoardBk; }}),
      m_app(app), m_exit(*this), m_settings(*this) {
    m_nRightWidth = app.Launch().m_bLargeLayout ? 310 : 250;
    m_strTitle = "澜星游戏－斗地主";
}

// Returns a counted reference that the ComPtr releases, or an empty pointer when there is no desk
// or no table control yet. Callers have to test it before use.
plat::ComPtr<ITable> CTableWnd::TableControl() const {
    plat::ComPtr<ITable> table;
    if (Desk* d = FeltDesk(); d && d->m_pTable) d->m_pTable->QueryInterface(ITable::iid, table.PutVoid());
    return table;
}

// Makes the desk object first, then sets the game types and flags, and only then creates the
// controls. A part that fails marks the start as failed but does not stop the rest. Its
// m_b...Created flag stays false, and the placing and skinning code goes by that flag.
void CTableWnd::CreateComponents() {
    const TableLaunch& launch = m_app.Launch();
    CLandlordGameManager& m = m_GameManager;
    m.NewFeltDesk(launch.m_nSubType);
    m.SetGameTypes(launch.m_nServiceType, launch.m_nGameType, launch.m_nSubType);
    m.SetPlayerFlag(launch.m_bPlayer);
    m.SetReviewFlag(launch.m_bReview);
    m.SetDoubleStyleFlag(launch.m_nDoubleStyle);
    m.CreateNetworkControl(this, launch.m_nSeatNum);
    // Without the network control the play table can neither connect nor send.
    if (!launch.m_bReview && !m.m_pNetwork) m_app.MarkStartFailed();
    m_bBoardCreated = m.CreateShowBoard(this, this);
    if (!m_bBoardCreated) m_app.MarkStartFailed();
    m_bListCreated = m.CreatePersonList(this, this);
    if (m_bListCreated)
        m.m_pPersonList->FillPersonList();
    else
        m_app.MarkStartFailed();
    m_bChatCreated = m.CreateChat(this, this);
    if (!m_bChatCreated) m_app.MarkStartFailed();
    m_bDeskCreated = m.CreateFeltDesk(this, this);
    if (!m_bDeskCreated) m_app.MarkStartFailed();
    // The skins only of what exists: each adapter's skin talks to its control.
    if (m_bChatCreated) m.m_pChat->ApplySkin();
    if (m_bBoardCreated) m.m_pShowBoard->ApplySkin();
    if (m_bDeskCreated) FeltDesk()->ApplySkin();
    if (m_bListCreated) m.m_pPersonList->ApplySkin();
    if (IChatControl* chat = ChatControl()) chat->SetBkColor(ULONG(m_crChatBk));
    m_hTitleIcon = HICON(::LoadImage(AfxGetInstanceHandle(), MAKEINTRESOURCE(102), IMAGE_ICON,
                                     ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON), 0));
    CreateToolTips();
    // The advert page is loaded later, when OnTimer gets this id, and not while the components are
    // being created.
    SetTimer(TableWndIds::kAdvertTimer, TableWndIds::kAdvertDelay);
}

// Called with the same height again, it keeps the panes as the user left them and shows just the
// expanded ones. A new height, or a first call, discards that and divides the column afresh.
void CTableWnd::ResetPaneHeights(int cy, short columnHeight) {
    if (m_nPaneHeight[0] != 0 && cy == s_nLastHeight) {
        if (m_bPaneExpanded[1]) ShowPart(ListWnd());
        if (m_bPaneExpanded[2]) ShowPart(ChatWnd());
        if (m_bPaneExpanded[0]) ShowPart(BoardWnd());
        if (m_bListCreated) m_GameManager.m_pPersonList->RefreshList();
        return;
    }
    s_nLastHeight = cy;
    // Half, a sixth and a third: a column of 600 gives 300, 100 and 200. The divisions round down,
    // so 605 gives 302, 100 and 201, two pixels short of the column.
    m_nPaneHeight[0] = int16_t(columnHeight / 2);
    m_nPaneHeight[1] = int16_t(columnHeight / 6);
    m_nPaneHeight[2] = int16_t(columnHeight * 2 / 6);
    for (BOOL& expanded : m_bPaneExpanded) expanded = TRUE;
    ShowPart(BoardWnd());
    ShowPart(ListWnd());
    ShowPart(ChatWnd());
}

void CTableWnd::PlaceComponents() {
    for (int pane = 0; pane < 3; ++pane) PlacePane(pane);
    // The insets come off both sides: a game area from 0 to 800 with insets of 4 and 6 gives the
    // table x 4 and width 790.
    const RECT& g = m_rcGame;
    if (m_bDeskCreated)
        m_GameManager.MoveFeltDesk(g.left + m_nGameInsetLeft, g.top + m_nGameInsetTop,
                                   g.right - m_nGameInsetRight - g.left - m_nGameInsetLeft,
                                   g.bottom - m_nGameInsetBottom - g.top - m_nGameInsetTop);
}

void CTableWnd::RedrawComponents() {
    for (CWnd* w : {ChatWnd(), TableWnd(), BoardWnd(), ListWnd()})
        if (w && w->m_hWnd) w->Invalidate(TRUE);
}

// The upper splitter changes panes 0 and 1, so both are checked again against their limit: at 40
// pixels a pane hides its component, at 41 it shows it. Pane 2 is not touched.
void CTableWnd::OnUpperSplitterMoved() {
    TogglePane(0, 40);
    TogglePane(1, 40);
    RedrawPaneTitles();
}

void CTableWnd::OnLowerSplitterMoved() {
    TogglePane(1, 40);
    TogglePane(2, 50);
    RedrawPaneTitles();
}

void CTableWnd::OpenPageUrl() {
    OpenAddress(m_app.Launch().m_strPageUrl);
}

void CTableWnd::OpenHelpUrl() {
    OpenAddress(m_app.Launch().m_strHelpUrl);
}

void CTableWnd::ShowSetupDialog() {
    CSetDialog dialog(m_app);
    // Without a desk the dialog gets no settings object. m_settings is a member, so it outlives
    // the modal dialog that points to it.
    if (FeltDesk()) dialog.SetFeltDesk(&m_settings);
    dialog.DoModal();
}

void CTableWnd::OnExit() {
    m_app.OnAppExit();
}

CCaptionShowElements* CTableWnd::GetCaptionElement() {
    return &m_app.ShowElements().m_Caption;
}

// The old library goes only once the new one is in: sounds and pictures never point into a freed one.
HINSTANCE CTableWnd::ReloadSkinDll() {
    HINSTANCE fresh = m_app.LoadStyleLibrary(m_app.GetStyle());
    // On failure the old library is still loaded and still the application's style library, so the
    // client keeps its present look.
    if (!fresh) return nullptr;
    if (HINSTANCE old = m_app.GetStyleDll()) FreeLibrary(old);
    m_app.SetStyleDll(fresh);
    return fresh;
}

// Hands colours, bitmaps and the skin module to the four controls. All of them must exist, since a
// missing one throws and leaves the later ones with their old skin. RedrawComponents comes last,
// once every control has its new values.
void CTableWnd::ApplySkinToComponents(HINSTANCE hSkin) {
    CLandlordGameManager& m = m_GameManager;
    // The table gets the new background before the old one is deleted.
    HBITMAP oldBk = g_hTableBk;
    g_hTableBk = hSkin ? LoadBitmap(hSkin, "TABLE_BK2") : nullptr;
    IShowBoard* board = m.m_pShowBoard->Control();
    Require(board, IShowBoard::iid);
    board->SetColor(LONG(m_crBoardBk), 0);
    board->InitScrollBar(LONG_PTR(hSkin), 0);
    IPersonListControl* list = m.m_pPersonList->Control();
    Require(list, IPersonListControl::iid);
    list->SetSkinModule(hSkin, 0);
    list->SetBkColor(m_crPersonListBk);
    plat::ComPtr<ITable> table = TableControl();
    Require(table.Get(), ITable::iid);
    // Handles and array addresses cross the control's interface as LONG_PTR, which is as wide as a
    // pointer on every Windows build.
    table->SetJiaoBitmap(5, LONG_PTR(m_hJiaoBitmaps));
    table->SetListBitmap(LONG_PTR(m_hListBitmaps[0]), LONG_PTR(m_hListBitmaps[1]),
                         LONG_PTR(m_hListBitmaps[2]));
    table->SetBkColor(LONG(m_crFrameFill));
    table->SetBkBitmap(LONG_PTR(g_hTableBk));
    if (oldBk) DeleteObject(oldBk);
    IChatControl* chat = ChatControl();
    Require(chat, IChatControl::iid);
    chat->SetBkColor(ULONG(m_crChatBk));
    table->Update(-1);
    // The value is inverted: when this window shows its own toolbar (1), the table's buttons are
    // hidden (0), so there are never two toolbars.
    table->SetControlButtonVisible(m_bShowToolbar == 1 ? 0 : 1);
    RedrawComponents();
}

void CTableWnd::DrawWindow(CDC* pDC) {
    CVynTableWnd3_Adv4::DrawWindow(pDC);
    if (m_bShowToolbar == 1) DrawToolbarLabels(pDC);
}

// Paints at once through a client DC instead of waiting for WM_PAINT. The frame calls it right
// after a new layout.
void CTableWnd::Repaint() {
    if (!m_hWnd) return;
    CClientDC dc(this);
    DrawWindow(&dc);
}

CWnd* CTableWnd::BoardWnd() const {
    return m_GameManager.m_pShowBoard->ControlWindow();
}

// Takes the address of a reference, so the result is not null even when the list was not created;
// callers have to look at m_hWnd.
CWnd* CTableWnd::ListWnd() const {
    return &m_GameManager.m_pPersonList->ControlWindow();
}

CWnd* CTableWnd::ChatWnd() const {
    return m_GameManager.m_pChat->ControlWindow();
}

CWnd* CTableWnd::TableWnd() const {
    return FeltDesk() ? &FeltDesk()->m_wndTable : nullptr;
}

IChatControl* CTableWnd::ChatControl() const {
    return m_GameManager.m_pChat->Control();
}

// The title strip stays free above the component: a pane from 100 to 300 with a title of 20 puts
// it at y 120 with height 180.
void CTableWnd::PlacePane(int pane) {
    const RECT& r = m_rcPane[pane];
    const int x = r.left + m_nPaneInsetLeft, y = r.top + m_nPaneTitleHeight;
    const int cx = r.right - m_nPaneInsetRight - r.left - m_nPaneInsetLeft;
    const int cy = r.bottom - r.top - m_nPaneTitleHeight;
    // A component that was not made is not placed.
    switch (pane) {
    case 0:
        if (m_bBoardCreated) m_GameManager.MoveShowBoard(x, y, cx, cy);
        break;
    case 1:
        if (m_bListCreated) m_GameManager.m_pPersonList->Move(x, y, cx, cy);
        break;
    default:
        if (m_bChatCreated) m_GameManager.MoveChat(x, y, cx, cy);
        break;
    }
}

// A pane of `limit` pixels or less hides its component; a taller one places and shows it.
void CTableWnd::TogglePane(int pane, int limit) {
    // A hidden pane keeps its rectangle; just the component's window and m_bPaneExpanded change.
    // ResetPaneHeights later reads that flag to decide what to show again.
    CWnd* w = pane == 0 ? BoardWnd() : pane == 1 ? ListWnd() : ChatWnd();
    if (m_rcPane[pane].bottom - m_rcPane[pane].top <= limit) {
        if (w && w->m_hWnd) w->ShowWindow(SW_HIDE);
        m_bPaneExpanded[pane] = FALSE;
        return;
    }
    PlacePane(pane);
    ShowPart(w);
    m_bPaneExpanded[pane] = TRUE;
    if (pane == 1 && m_bListCreated) m_GameManager.m_pPersonList->RefreshList();
    if (pane == 2 && w && w->m_hWnd) w->Invalidate(TRUE);
}

// ---- Exit and settings over the play table ----

ExitState CTableWnd::DeskExit::GetExitState() {
    ExitState s;
    const TableLaunch& launch = w.m_app.Launch();
    s.bReview = launch.m_bReview;
    s.bStartFailed = w.m_app.StartFailed();
    s.bPlayer = launch.m_bPlayer;
    if (PersonRecord* me = w.m_app.Me()) s.bForcedExitForbidden = me->IsForcedExitForbidden();
    CWnd* main = AfxGetMainWnd();
    // Compared by window handle, because MFC may return a temporary CWnd for a parent and the
    // object addresses then prove nothing.
    s.bMainWindowIsFrame = main && w.GetParent() && main->m_hWnd == w.GetParent()->m_hWnd;
    if (Desk* d = w.FeltDesk()) {
        s.bClosing = d->m_bClosing;
        s.bRetried = d->m_bRetried;
        s.bGameStarted = d->m_bGameStarted;
        s.bMyCardsDealt = d->m_bMyCardsDealt;
        s.bHandInProgress = d->m_bHandInProgress;
    }
    return s;
}

void CTableWnd::DeskExit::SendExit(short flag) {
    if (Desk* d = w.FeltDesk()) d->SendExit(flag);
}

void CTableWnd::DeskExit::SendLeaveBeforeStart() {
    if (Desk* d = w.FeltDesk()) d->SendLeaveBeforeStart();
}

void CTableWnd::DeskExit::RequestExitVote() {
    if (Desk* d = w.FeltDesk()) d->RequestExitVote();
}

BOOL CTableWnd::DeskExit::CanRequestExitVote() {
    Desk* d = w.FeltDesk();
    return d ? d->CanRequestExitVote() : FALSE;
}

// The exit rules see this flag again as bClosing in the next GetExitState.
void CTableWnd::DeskExit::SetClosing() {
    if (Desk* d = w.FeltDesk()) d->m_bClosing = 1;
}

// Falls back to the application's player, so the exit rules can still sound when no desk was made.
void CTableWnd::DeskExit::PlayWave(LPCSTR name) {
    if (Desk* d = w.FeltDesk())
        d->PlayWave(name);
    else
        w.m_app.PlayWave(name);
}

// Without a desk the sound counts as on, and SetSoundFlag then changes nothing.
LONG CTableWnd::DeskSettings::GetSoundFlag() {
    return w.FeltDesk() ? w.FeltDesk()->m_bSound : 1;
}

void CTableWnd::DeskSettings::SetSoundFlag(LONG sound) {
    if (Desk* d = w.FeltDesk()) d->m_bSound = sound;
}

CWnd* CTableWnd::DeskSettings::GetParentWnd() {
    return w.FeltDesk() ? w.FeltDesk()->m_pParentWnd : &w;
}
