// The settings dialog: the client's sound on or off and the picture style, both kept in the registry. A
// changed style asks the table window to reload its skin.
#pragma once

#include <framework/game_button.h>
#include <platform/mfc/ui.h>

inline constexpr UINT IDD_SETTINGS = 250;
inline constexpr UINT IDC_SOUND = 251;
inline constexpr UINT IDC_STYLE_FIRST = 202;
// To the table window: reload the style library and reapply the skin.
inline constexpr UINT WM_RELOAD_SKIN = WM_USER + 112;

inline constexpr char kSoundKey[] = "Software\\qortix\\insound";
inline constexpr char kStyleKey[] = "Software\\qortix\\land_gamestyle";

// The application's side: its picture style and the style library.
class SettingsApp {
public:
    virtual int GetStyle() = 0;
    virtual void SetStyle(int style) = 0;
    virtual HINSTANCE GetStyleDll() = 0;

protected:
    ~SettingsApp() = default;
};

// The play table's side: its sound flag and its parent, the table window.
class SettingsDesk {
public:
    virtual LONG GetSoundFlag() = 0;
    virtual void SetSoundFlag(LONG sound) = 0;
    virtual CWnd* GetParentWnd() = 0;

protected:
    ~SettingsDesk() = default;
};

class CSetDialog : public CDialog {
public:
    explicit CSetDialog(SettingsApp& app);
    ~CSetDialog() override;

    void SetFeltDesk(SettingsDesk* pDesk) { m_pFeltDesk = pDesk; }

    SettingsDesk* m_pFeltDesk = nullptr;
    int m_nSound = 1;
    int m_nStyle = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;

private:
    SettingsApp& m_app;
    CBrush m_brWhite;
    CBrush m_brEdit;
    CRgn m_rgn;
    CBitmap m_bmpButton;
    CBitmap m_bmpBk;
    CGameButton m_btnOK;
    CGameButton m_btnCancel;
};
