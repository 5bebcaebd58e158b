// Dialogs: templates as data in dialog units, the registry every module puts its templates in, modeless and
// modal dialogs with the dialog manager's keyboard handling, the message box and the file dialogs.
//
// Modal loops (DialogBox*, MessageBox, GetOpenFileName, GetSaveFileName) disable the owner and keep serving
// timers, sockets, input and posted messages until the dialog ends. Tests answer them with the scripts of
// platform/uitest_modal.h.
#pragma once

#include "platform/controls.h"
#include "platform/gdi_text.h"
#include "platform/registrar.h"
#include "platform/user.h"

#include <span>
#include <vector>

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// The class of dialogs whose template names none.
#define WC_DIALOG "#32770"

// Dialog styles.
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_3DLOOK 0x04L
#define DS_FIXEDSYS 0x08L
#define DS_NOFAILCREATE 0x10L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

// Dialog messages.
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
#define DC_HASDEFID 0x534B

// Window data of a dialog (GetWindowLongPtr / SetWindowLongPtr).
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC (DWLP_MSGRESULT + int(sizeof(LRESULT)))
#define DWLP_USER (DWLP_DLGPROC + int(sizeof(DLGPROC)))
#define DWL_MSGRESULT DWLP_MSGRESULT
#define DWL_DLGPROC DWLP_DLGPROC
#define DWL_USER DWLP_USER
// Extra window bytes a class of dialogs reserves (cbWndExtra).
#define DLGWINDOWEXTRA 30

namespace plat {

// One control of a template. Positions and sizes are dialog units; WS_CHILD is implied.
struct DialogItem {
    const char* class_name; // "Button", "Static", "Edit", "ScrollBar", "ListBox" or any registered class
    const char* text;       // CP936; may be null
    int id;
    DWORD style;
    DWORD ex_style;
    short x, y, cx, cy;
};

// A dialog template: the data a dialog resource holds. The font is used when the style has DS_SETFONT (the
// system font otherwise); its average character width and height are the dialog's base units.
struct DialogTemplate {
    int id; // resource id
    DWORD style;
    DWORD ex_style;
    short x, y, cx, cy;
    const char* caption; // CP936; may be null
    const char* font_face;
    WORD point_size;
    std::span<const DialogItem> items;
    WORD weight = FW_NORMAL;
    BYTE italic = 0;
    BYTE charset = DEFAULT_CHARSET;
    const char* class_name = nullptr; // null: WC_DIALOG
};

// The registry of templates, by module handle and resource id. A module registers its templates once (at
// load time, e.g. with a static DialogTemplateRegistrar); the template must outlive its registration.
// Registering the same (module, id) again replaces the earlier template. Templates registered with a null
// module are the executable's: they answer for any module that has no template of that id itself.
PLATFORM_API void RegisterDialogTemplate(HINSTANCE module, const DialogTemplate* t);
PLATFORM_API void UnregisterDialogTemplate(HINSTANCE module, int id);
PLATFORM_API const DialogTemplate* FindDialogTemplate(HINSTANCE module, int id);

struct RegisteredDialog {
    HINSTANCE module;
    const DialogTemplate* dialog;
};
// Every registered template, ordered by module and id (the walker test goes through all of them).
PLATFORM_API std::vector<RegisteredDialog> RegisteredDialogTemplates();

using DialogTemplateRegistrar = TemplateRegistrar<DialogTemplate, &RegisterDialogTemplate>;

// Pixel rectangle of dialog-unit rectangle du in a dialog using the template's font (what MapDialogRect
// answers for a dialog created from it).
PLATFORM_API RECT DialogUnitsToPixels(const DialogTemplate& t, RECT du);

} // namespace plat

typedef plat::DialogTemplate DLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEA;

// Modeless dialogs: created with their controls, WM_SETFONT and WM_INITDIALOG (lParam = param) sent, shown
// when the template has WS_VISIBLE. A DLGPROC answering TRUE to WM_INITDIALOG gets the focus put on the first
// tab stop. Template names are resource ids (MAKEINTRESOURCE).
PLATFORM_API HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE t, HWND parent, DLGPROC proc,
                                            LPARAM param);
PLATFORM_API HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param);
inline HWND CreateDialogIndirect(HINSTANCE instance, LPCDLGTEMPLATE t, HWND parent, DLGPROC proc) {
    return CreateDialogIndirectParam(instance, t, parent, proc, 0);
}
inline HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc) {
    return CreateDialogParam(instance, name, parent, proc, 0);
}

// Modal dialogs: the owner (the top-level window of parent) is disabled while the dialog runs. Answers the
// value given to EndDialog, or -1 when the dialog could not be created.
PLATFORM_API INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE t, HWND parent, DLGPROC proc,
                                            LPARAM param);
PLATFORM_API INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param);
inline INT_PTR DialogBoxIndirect(HINSTANCE instance, LPCDLGTEMPLATE t, HWND parent, DLGPROC proc) {
    return DialogBoxIndirectParam(instance, t, parent, proc, 0);
}
inline INT_PTR DialogBox(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc) {
    return DialogBoxParam(instance, name, parent, proc, 0);
}
// Ends a modal dialog's loop with result (the owner is enabled again); a modeless dialog is hidden.
PLATFORM_API BOOL EndDialog(HWND dialog, INT_PTR result);

// The window procedure of dialogs: calls the DLGPROC, then the dialog manager's defaults (default button,
// focus kept across activation, background from WM_CTLCOLORDLG, WM_CLOSE as IDCANCEL).
PLATFORM_API LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
// Keyboard of a dialog: Tab and Shift+Tab through WS_TABSTOP controls, arrows within a WS_GROUP, Enter for
// the default button, Escape for IDCANCEL. TRUE when msg was handled (do not translate or dispatch it).
// The platform's own loops (RunMessageLoop, RunModalLoop, test pumping) call it for every dialog.
PLATFORM_API BOOL IsDialogMessage(HWND dialog, LPMSG msg);
PLATFORM_API BOOL MapDialogRect(HWND dialog, LPRECT rect);
PLATFORM_API LONG GetDialogBaseUnits();
PLATFORM_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
PLATFORM_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Controls of a dialog by id.
PLATFORM_API BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
PLATFORM_API UINT GetDlgItemText(HWND dialog, int id, LPSTR buf, int size);
PLATFORM_API BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed);
PLATFORM_API UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed);
PLATFORM_API LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wp, LPARAM lp);
PLATFORM_API BOOL CheckDlgButton(HWND dialog, int id, UINT check);
PLATFORM_API UINT IsDlgButtonChecked(HWND dialog, int id);
PLATFORM_API BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
#define SetDlgItemTextA SetDlgItemText
#define GetDlgItemTextA GetDlgItemText
#define SendDlgItemMessageA SendDlgItemMessage

// Message box.
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_CANCELTRYCONTINUE 0x00000006L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFBUTTON4 0x00000300L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L

// A modal dialog with the text, the icon and the buttons of `type`; answers the id of the button pressed
// (IDCANCEL for Escape or the close box where a Cancel button exists), 0 on failure. A null caption is
// "错误".
PLATFORM_API int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
#define MessageBoxA MessageBox

// File dialogs: a modal dialog with a file-name edit, the list of the folder's subfolders and files (files
// filtered by the filter chosen from lpstrFilter), OK and Cancel. The chosen path (CP936, '/' separated) goes
// to lpstrFile. The save form asks before replacing an existing file when OFN_OVERWRITEPROMPT is set; the
// open form insists on an existing file with OFN_FILEMUSTEXIST. The current directory is left unchanged.
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_SHAREAWARE 0x00004000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_LONGNAMES 0x00200000
#define OFN_ENABLESIZING 0x00800000
#define OFN_DONTADDTORECENT 0x02000000
#define OFN_FORCESHOWHIDDEN 0x10000000

#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_DIALOGFAILURE 0xFFFF

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR
    lpstrFilter; // pairs of NUL-terminated description and pattern ("*.txt;*.log"), ended by an empty one
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // 1-based
    LPSTR lpstrFile;    // in: the initial name (may be empty); out: the chosen path
    DWORD nMaxFile;
    LPSTR lpstrFileTitle; // out: the chosen name without its folder
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt; // appended (with a dot) to a typed name without extension
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
typedef OPENFILENAMEA OPENFILENAME;
typedef OPENFILENAMEA* LPOPENFILENAMEA;
typedef OPENFILENAMEA* LPOPENFILENAME;

PLATFORM_API BOOL GetOpenFileName(LPOPENFILENAME ofn);
PLATFORM_API BOOL GetSaveFileName(LPOPENFILENAME ofn);
// 0 after a cancel; FNERR_BUFFERTOOSMALL when the path did not fit (its length then in lpstrFile's first 2
// bytes).
PLATFORM_API DWORD CommDlgExtendedError();
#define GetOpenFileNameA GetOpenFileName
#define GetSaveFileNameA GetSaveFileName
