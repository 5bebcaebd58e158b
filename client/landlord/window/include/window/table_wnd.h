// CTableWnd: the landlord table window. On the skinned table window it owns the game manager and through it
// creates every component in a fixed order, places them in the game area and the three panes of the right
// column, opens the page and help addresses, shows the settings dialog, reloads the skin after a style
// change and routes every event of the controls to the play table, the adapters or the application.
#pragma once

#include "window/game_managers.h"

#include <dialogs/exit_rules.h>
#include <dialogs/set_dialog.h>
#include <framework/table_wnd.h>
#include <services/landlord_services.h>

#include <platform/comutil.h>

#include <table/table_iface.h>

#include <optional>

namespace TableWndIds {
inline constexpr UINT kTableWnd = 33024;
inline constexpr UINT kRules = 32769;
inline constexpr UINT kTable = 32770;
inline constexpr UINT kPersonList = 32777;
inline constexpr UINT kChat = 32784;
inline constexpr UINT kBoard = 32785;
inline constexpr UINT kAdvert = 36872;
inline constexpr UINT_PTR kAdvertTimer = 230;
inline constexpr UINT kAdvertDelay = 5000;
inline constexpr LONG kNetConfigure = 60000;
// The style menu's commands.
inline constexpr UINT kCmdPlain = 32768, kCmdStyle1 = 32769, kCmdStyle2 = 32770, kCmdSound = 32771;
} // namespace TableWndIds

class IChatControl;

class CTableWnd : public CVynTableWnd3_Adv4 {
public:
    using Desk = CLandLordFeltDeskImp;

    explicit CTableWnd(LandlordServices& app);

    CLandlordGameManager m_GameManager;

    Desk* FeltDesk() const { return m_GameManager.m_pFeltDesk.get(); }
    // The play table's ITable, null without a table control.
    plat::ComPtr<ITable> TableControl() const;
    ExitDesk& GetExitDesk() { return m_exit; }
    // A dispatch of the play table for as long as it is held; none without a play table.
    std::optional<Desk::DispatchScope> DispatchOfDesk() const {
        if (Desk* d = FeltDesk()) return std::optional<Desk::DispatchScope>(std::in_place, *d);
        return std::nullopt;
    }

    // ---- Table-window operations ----
    void CreateComponents() override;
    void ResetPaneHeights(int cy, short columnHeight) override;
    void PlaceComponents() override;
    void RedrawComponents() override;
    void OnUpperSplitterMoved() override;
    void OnLowerSplitterMoved() override;
    void OpenPageUrl() override;
    void OpenHelpUrl() override;
    void ShowSetupDialog() override;
    void OnExit() override;
    CCaptionShowElements* GetCaptionElement() override;
    HINSTANCE ReloadSkinDll() override;
    void ApplySkinToComponents(HINSTANCE hSkin) override;
    void DrawWindow(CDC* pDC) override;
    void Repaint() override;
    void OnPrevRound() override { OnPreTrick(); }
    void OnNextRound() override { OnNextTrick(); }
    void OnSaveHand() override { OnSave(); }
    void OnAutoPlay() override;

    // ---- Events of the controls (the event-sink map) ----
    void OnSockConnectResult(SHORT result);
    void OnSockDataArrived(VARIANT data, LONG length);
    void OnPersonMenu(PersonRecord* person);
    void OnPersonIgnored(LONG) {}
    void OnPersonPicked(PersonRecord* person);
    void OnChatSubmit(LONG_PTR format, LONG value, LONG_PTR text);
    void OnChatEvent2();
    void OnChatEvent3();
    void OnPhraseSubmit(LONG_PTR format, LONG value, LONG_PTR key);
    void OnSaveLogRequest();
    void OnRequestSend(SHORT num, LONG_PTR cards);
    void OnTableTimeOut(SHORT loc);
    void OnRequestDeal();
    void OnTableAutoSend();
    void OnGuoPai();
    void OnPreTrick();
    void OnNextTrick();
    void OnDeclare(SHORT score);
    void OnSave();
    void OnPreNo();
    void OnNextNo();
    void OnTablePause();
    void OnAutoReview();
    void OnExpose();
    void OnTableExit() { OnExit(); }
    void OnTableSetup() { ShowSetupDialog(); }
    void OnStartNewHand(SHORT firstloc);
    void OnExitOneHand();
    void OnStartNewTrick(SHORT loc);
    void OnExitOneTrick(SHORT, LONG, SHORT, LONG_PTR, SHORT);
    void OnLightSend(SHORT issend);
    void OnLightGuo(SHORT isguo);
    void OnAutoGuoPai() { OnGuoPai(); }
    void OnAutoDeclare() { OnDeclare(0); }
    void OnCloseAutoSend();
    std::span<const plat::EventSinkEntry> GetEventSinkMap() const override;
    // Every message and control event of this window runs as a dispatch of the play table: a close of the
    // main window asked for in a nested loop under it waits until it has returned.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HRESULT OnEvent(UINT id, DISPID dispid, DISPPARAMS* params) override;

protected:
    void OnTimer(UINT_PTR id) override;
    BOOL OnCmdMsg(UINT nID, int nCode) override;

private:
    // What the exit rules and the exit dialog read and do, over the play table.
    class DeskExit : public ExitDesk {
    public:
        explicit DeskExit(CTableWnd& wnd) : w(wnd) {}
        ExitState GetExitState() override;
        void SendExit(short flag) override;
        void SendLeaveBeforeStart() override;
        void RequestExitVote() override;
        BOOL CanRequestExitVote() override;
        void SetClosing() override;
        void PlayWave(LPCSTR name) override;
        CWnd* GetMainWindow() override { return AfxGetMainWnd(); }
        HINSTANCE GetStyleDll() override { return w.m_app.GetStyleDll(); }

    private:
        CTableWnd& w;
    };

    // The settings dialog's side of the play table: its sound flag and its parent, this window.
    class DeskSettings : public SettingsDesk {
    public:
        explicit DeskSettings(CTableWnd& wnd) : w(wnd) {}
        LONG GetSoundFlag() override;
        void SetSoundFlag(LONG sound) override;
        CWnd* GetParentWnd() override;

    private:
        CTableWnd& w;
    };

    CWnd* BoardWnd() const;
    CWnd* ListWnd() const;
    CWnd* ChatWnd() const;
    CWnd* TableWnd() const;
    IChatControl* ChatControl() const;
    void PlacePane(int pane);
    void TogglePane(int pane, int limit);
    void NavigateAdvert(const CString& address);
    void OnStyleCommand(UINT id);

    LandlordServices& m_app;
    DeskExit m_exit;
    DeskSettings m_settings;
    BOOL m_bBoardCreated = FALSE, m_bListCreated = FALSE, m_bChatCreated = FALSE, m_bDeskCreated = FALSE;
    static int s_nLastHeight;
};
