// CFileDialog over the platform's open and save dialogs.
#include "platform/mfc/dialog.h"
#include "platform/text.h"

#include <cstring>

// Fills the OPENFILENAME structure, runs the open or save dialog and cuts the name, extension and
// title out of the chosen path. The structure points into this object's own strings and buffers,
// so they must stay in place and unchanged in size until DoModal returns.
CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog) {
    if (lpszFilter) {
        m_strFilter = lpszFilter;
        for (char& c : m_strFilter)
            if (c == '|') c = '\0';
        // The dialog expects a list ended by two NULs. "Text|*.txt" becomes Text, NUL, *.txt, NUL,
        // and the string's own terminator is the second.
        m_strFilter.push_back('\0');
    }
    if (lpszDefExt) m_strDefExt = lpszDefExt;
    if (lpszFileName) plat::CopyBounded(m_szFile, sizeof m_szFile, lpszFileName, std::strlen(lpszFileName));
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.hwndOwner = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    m_ofn.hInstance = AfxGetInstanceHandle();
    m_ofn.lpstrFilter = m_strFilter.empty() ? nullptr : m_strFilter.c_str();
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrFile = m_szFile;
    m_ofn.nMaxFile = sizeof m_szFile;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    m_ofn.lpstrDefExt = m_strDefExt.empty() ? nullptr : m_strDefExt.c_str();
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
}

INT_PTR CFileDialog::DoModal() {
    if (!m_ofn.hwndOwner)
        if (CWnd* main = AfxGetMainWnd()) m_ofn.hwndOwner = main->m_hWnd;
    BOOL ok = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
    // A failed dialog also gives IDCANCEL, just like a cancelled one.
    return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetFileName() const {
    const char* slash = std::strrchr(m_szFile, '/');
    return CString(slash ? slash + 1 : m_szFile);
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    // Only the last dot counts: for "a.tar.gz" the extension is "gz", and GetFileTitle gives
    // "a.tar".
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}
