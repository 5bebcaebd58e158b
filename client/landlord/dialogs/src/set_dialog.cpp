/*
 * Shows the sound and style settings and stores them on OK. OnInitDialog reads both from the play
 * table and the application, DoDataExchange moves them between the members and the controls, and
 * OnOK hands them back and writes them to the registry. Cancelling stores nothing. The play table
 * is optional: without one the sound starts as on, and no window is asked to reload its skin.
 */
#include "dialogs/set_dialog.h"

#include "skinned_dialog.h"

#include <platform/registry.h>
#include <platform/resource.h>

#include <cstdio>

namespace {

constexpr DWORD kOwnerDrawn = BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP;
constexpr plat::DialogItem kSettingsItems[] = {
    {"Button", "音效", int(IDC_SOUND), BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP, 0, 44, 21, 53, 13},
    {"Button", "确定", IDOK, kOwnerDrawn, 0, 35, 62, 48, 14},
    {"Button", "取消", IDCANCEL, kOwnerDrawn, 0, 99, 62, 48, 14},
    {"Button", "风格", -1, BS_GROUPBOX | WS_VISIBLE, 0, 42, 34, 99, 23},
    {"Button", "青未了", int(IDC_STYLE_FIRST), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 0, 76,
     43, 30, 10},
};
constexpr plat::DialogTemplate kSettingsTemplate[] = {
    {int(IDD_SETTINGS), WS_POPUP | DS_SETFONT, 0, 0, 0, 179, 88, nullptr, "Arial", 9, kSettingsItems},
};
const plat::DialogTemplateRegistrar kRegistrar(nullptr, kSettingsTemplate);

constexpr UINT IDB_BUTTON_FACE = 182;
// WM_CTLCOLOR kinds.
constexpr UINT kColourEdit = 1, kColourDialog = 4, kColourStatic = 6;

// The key's default value as decimal text; a key that can be neither opened nor created is skipped.
void WriteSetting(const char* key, int value) {
    HKEY h = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &h) != ERROR_SUCCESS &&
        RegCreateKey(HKEY_CURRENT_USER, key, &h) != ERROR_SUCCESS)
        return;
    // Room for a 32-bit int: -2147483648 takes 11 characters and the terminator makes 12.
    char text[16];
    int n = std::snprintf(text, sizeof text, "%d", value);
    // REG_SZ data includes its terminating zero, hence n + 1: the value 1 is stored as two bytes.
    RegSetValueEx(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD(n + 1));
    RegCloseKey(h);
}

} // namespace

CSetDialog::CSetDialog(SettingsApp& app) : CDialog(IDD_SETTINGS, nullptr), m_app(app) {
    m_brWhite.CreateSolidBrush(RGB(255, 255, 255));
    m_brEdit.CreateSolidBrush(RGB(221, 240, 255));
}

CSetDialog::~CSetDialog() = default;

void CSetDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_SOUND, m_nSound);
    // Maps the radio group to a zero-based index. The template has a single radio button, so 0 is
    // the one value that checks it.
    DDX_Radio(pDX, IDC_STYLE_FIRST, m_nStyle);
}

BOOL CSetDialog::OnInitDialog() {
    landlord::LoadStyleBitmap(m_bmpBk, m_app.GetStyleDll(), "IDB_EXITDLGBK");
    // This face comes from the application's own resources, not from the style library; Attach
    // makes the member the owner of the handle.
    m_bmpButton.Attach(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_BUTTON_FACE)));
    landlord::ShapeToBackground(*this, m_rgn, m_bmpBk);
    for (auto [button, id] : {std::pair{&m_btnOK, UINT(IDOK)}, std::pair{&m_btnCancel, UINT(IDCANCEL)}}) {
        landlord::DressButton(*button, *this, id, &m_bmpButton, &m_bmpButton);
        // The template's 48 x 14 are dialog units; this sets 50 x 20 pixels and leaves position
        // and stacking alone.
        button->SetWindowPos(nullptr, 0, 0, 50, 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_nSound = m_pFeltDesk ? m_pFeltDesk->GetSoundFlag() : 1;
    m_nStyle = m_app.GetStyle();
    // Has to follow the two reads above, or the controls would show the members' old values.
    UpdateData(FALSE);
    return TRUE;
}

void CSetDialog::OnOK() {
    UpdateData(TRUE);
    // Only the play table's flag: the table control keeps its own sound setting.
    if (m_pFeltDesk) m_pFeltDesk->SetSoundFlag(m_nSound);
    WriteSetting(kSoundKey, m_nSound);
    WriteSetting(kStyleKey, m_nStyle);
    // Compared before SetStyle replaces the old value; setting it before the post lets the reload
    // find the new style.
    if (m_nStyle != m_app.GetStyle()) {
        m_app.SetStyle(m_nStyle);
        if (CWnd* table = m_pFeltDesk ? m_pFeltDesk->GetParentWnd() : nullptr)
            table->PostMessage(WM_RELOAD_SKIN);
    }
    EndDialog(IDOK);
}

HBRUSH CSetDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // Windows does not delete a brush returned from here, so both are members, made once in the
    // constructor.
    if (nCtlColor == kColourDialog || nCtlColor == kColourStatic) return m_brWhite;
    if (nCtlColor == kColourEdit) return m_brEdit;
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CSetDialog::OnEraseBkgnd(CDC* pDC) {
    if (landlord::PaintBackground(*this, pDC, m_bmpBk, "设置")) return TRUE;
    return CDialog::OnEraseBkgnd(pDC);
}

void CSetDialog::OnLButtonDown(UINT nFlags, CPoint point) {
    if (landlord::InCloseBox(*this, point)) OnCancel();
    CDialog::OnLButtonDown(nFlags, point);
    landlord::DragByBody(*this, point);
}
