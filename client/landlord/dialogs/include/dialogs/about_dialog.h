// The about box, dialog 103: the application's about command opens it; nothing in the client sends that
// command.
#pragma once

#include <platform/mfc/ui.h>

inline constexpr UINT IDD_ABOUTBOX = 103;

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
