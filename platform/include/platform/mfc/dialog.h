// Dialog classes: CDialog over the dialog manager's templates (modal and modeless), data exchange with its
// controls, the file dialog and AfxMessageBox.
#pragma once

#include "platform/dialog.h"
#include "platform/mfc/wnd.h"

#include <string>

// One exchange between a dialog's members and its controls: to the controls (FALSE) or from them (TRUE).
class PLATFORM_API CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND PrepareCtrl(int nIDC) const { return ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC); }
};

// A check box: 0, 1 (or 2 for an indeterminate three-state box).
PLATFORM_API void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The radio group starting at nIDC (up to the next WS_GROUP): the index of the checked button, -1 for none.
PLATFORM_API void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, int& value);

// A dialog from a template of the dialog registry (by resource id, looked up for AfxGetResourceHandle()).
// The object is attached to the dialog window before its first message, so OnInitDialog and every handler
// run on it; IDOK and IDCANCEL commands (Enter, Escape, the close box) reach OnOK and OnCancel.
class PLATFORM_API CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog modally; the value given to EndDialog, or -1 when it could not be created. Without a
    // parent the application's main window is the owner. A dialog that OnInitDialog did not move is
    // centred over its owner.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless (shown when the template says WS_VISIBLE).
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
    // Ends a modal run with nResult; a modeless dialog is hidden.
    void EndDialog(int nResult);

    // The default exchanges data into the controls and answers TRUE (focus to the first tab stop).
    virtual BOOL OnInitDialog();
    // The defaults: OnOK takes the data from the controls and ends with IDOK (not when that fails);
    // OnCancel ends with IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    void SetDefID(UINT nID) { SendMessage(DM_SETDEFID, nID); }
    DWORD GetDefID() const { return DWORD(SendMessage(DM_GETDEFID)); }
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
    BOOL OnCmdMsg(UINT nID, int nCode) override;

protected:
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    bool m_bRunningModal = false;
};

// The open or save file dialog. The filter is "description|pattern|...|" as the framework writes it.
class PLATFORM_API CFileDialog {
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);
    virtual ~CFileDialog() = default;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK with a file chosen, else IDCANCEL.
    virtual INT_PTR DoModal();
    CString GetPathName() const { return CString(m_szFile); }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;

    OPENFILENAME m_ofn{};

private:
    BOOL m_bOpenFileDialog;
    char m_szFile[MAX_PATH] = {};
    char m_szFileTitle[MAX_PATH] = {};
    std::string m_strFilter; // NUL-separated
    std::string m_strDefExt;
};

// A message box owned by the application's main window (or the active one), captioned with the
// application's name.
PLATFORM_API int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
