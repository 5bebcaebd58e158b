// CDialog: dialogs of the template registry with the object attached from their first message.
#include "platform/mfc/dialog.h"
#include "mfcwnd/wndstate.h"

using plat::mfc::CreationHook;

// Runs modal and modeless dialogs from templates and moves values between members and controls.
// DoModal and CreateIndirect set up a CreationHook around the system call, so that DialogProc
// finds the object at WM_INITDIALOG and calls OnInitDialog, which fills the controls. OK and
// Cancel arrive through OnCmdMsg; OK reads the controls back before it ends the dialog.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

// The dialog manager calls this for every message the window procedure passes on; only the start of the
// dialog needs the object here, everything else went through the object's handlers already.
INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_INITDIALOG) return FALSE;
    auto* dlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
    if (!dlg) return TRUE;
    RECT before{};
    ::GetWindowRect(hwnd, &before);
    const BOOL focus = dlg->OnInitDialog();
    RECT after{};
    ::GetWindowRect(hwnd, &after);
    // A modal dialog that did not place itself opens over the window it belongs to.
    if (dlg->m_bRunningModal && ::IsWindow(hwnd) && after.left == before.left && after.top == before.top)
        dlg->CenterWindow();
    return focus;
}

INT_PTR CDialog::DoModal() {
    const DLGTEMPLATE* t = plat::FindDialogTemplate(AfxGetResourceHandle(), int(m_nIDTemplate));
    if (!t || m_hWnd) return -1;
    CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    HWND parent = owner ? owner->m_hWnd : nullptr;
    CreationHook hook(this);
    m_bRunningModal = true;
    const INT_PTR result = ::DialogBoxIndirectParam(AfxGetInstanceHandle(), t, parent, &DialogProc, 0);
    m_bRunningModal = false;
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDTemplate = nIDTemplate;
    return CreateIndirect(plat::FindDialogTemplate(AfxGetResourceHandle(), int(nIDTemplate)), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
    if (!lpDialogTemplate || m_hWnd) return FALSE;
    m_pParentWnd = pParentWnd;
    HWND h;
    {
        // The block limits the hook to the creation call.
        CreationHook hook(this);
        h = ::CreateDialogIndirectParam(AfxGetInstanceHandle(), lpDialogTemplate,
                                        pParentWnd ? pParentWnd->m_hWnd : nullptr, &DialogProc, 0);
    }
    // A handle alone is not enough: the window must also be attached to this object, which fails
    // if OnInitDialog destroyed it.
    return h && h == m_hWnd;
}

void CDialog::EndDialog(int nResult) {
    if (m_hWnd) ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    if (!m_hWnd) return FALSE;
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    // Unlike a plain SetFocus, this message also keeps the default button's border right; TRUE
    // says that wParam is a window handle.
    if (pWndCtrl) SendMessage(WM_NEXTDLGCTL, WPARAM(pWndCtrl->m_hWnd), TRUE);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode) {
    // Enter and Escape come as IDOK and IDCANCEL with code 0, which equals BN_CLICKED, so they
    // take the same path as the buttons.
    if (nCode == BN_CLICKED && nID == IDOK) {
        OnOK();
        return TRUE;
    }
    if (nCode == BN_CLICKED && nID == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    return CWnd::OnCmdMsg(nID, nCode);
}

// ---- Data exchange ----

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND ctl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = int(::SendMessage(ctl, BM_GETCHECK, 0, 0));
    else
        ::SendMessage(ctl, BM_SETCHECK, WPARAM(value), 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND first = pDX->PrepareCtrl(nIDC);
    // Stays -1 when no button of the group is checked.
    if (pDX->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT), ++index) {
        // The first button normally carries WS_GROUP itself, so only a later one ends the group.
        // With three buttons and the second checked, value becomes 1.
        if (h != first && (::GetWindowLong(h, GWL_STYLE) & WS_GROUP)) break;
        if (pDX->m_bSaveAndValidate) {
            if (value < 0 && ::SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessage(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND ctl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        CWnd::FromHandle(ctl)->GetWindowText(value);
    else
        ::SetWindowText(ctl, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    // TRUE reads a signed number; with no success flag passed, unreadable text simply gives 0.
    if (pDX->m_bSaveAndValidate)
        value = int(pDX->m_pDlgWnd->GetDlgItemInt(nIDC, nullptr, TRUE));
    else
        pDX->m_pDlgWnd->SetDlgItemInt(nIDC, UINT(value), TRUE);
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
    CWnd* owner = AfxGetMainWnd();
    HWND h = owner ? owner->m_hWnd : ::GetActiveWindow();
    CWinApp* app = AfxGetApp();
    return ::MessageBox(h, lpszText, app ? app->m_pszAppName : nullptr, nType);
}
