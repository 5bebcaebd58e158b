/*
 * Registers the about box's template, a line of text and an OK button, under id 103 when the
 * program's statics are initialised; the constructor then only names that id.
 */
#include "dialogs/about_dialog.h"

#include <platform/resource.h>

namespace {

constexpr plat::DialogItem kAboutItems[] = {
    {"Static", "斗地主", -1, SS_LEFT | WS_VISIBLE, 0, 40, 14, 100, 8},
    {"Button", "确定", IDOK, BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 113, 41, 50, 14},
};
constexpr plat::DialogTemplate kAboutTemplate[] = {
    {int(IDD_ABOUTBOX), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 170, 62,
     "关于斗地主", "宋体", 9, kAboutItems},
};
const plat::DialogTemplateRegistrar kRegistrar(nullptr, kAboutTemplate);

} // namespace

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
