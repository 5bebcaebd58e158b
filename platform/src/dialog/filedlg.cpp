// GetOpenFileName and GetSaveFileName: a modal dialog with the folder's entries, a file-name box and the
// filters; the save form asks before replacing a file.
#include "dialog/filedlg.h"
#include "dialog/dlg.h"

#include "platform/text.h"

#include <cstring>
#include <strings.h>

namespace plat::dlg {
namespace {

namespace fs = std::filesystem;

// Shows a modal dialog for picking a file and writes the choice into the caller's OPENFILENAMEA.
// Run keeps a FileDialog on its stack and passes its address as the creation parameter; FileProc
// stores it in DWLP_USER, so the handlers share one folder, filter and entry list. Typed names and
// double-clicked files meet in Ok, which changes the listing, reports a problem or ends the dialog
// through Answer. Failure codes go to g_error, which Run clears before anything else.
constexpr int kFolderText = 1091;
constexpr int kFilterList = 1136;

DWORD g_error = 0;

// State of one running dialog. The caller's record is borrowed, and Answer writes the result back
// into it.
struct FileDialog {
    OPENFILENAMEA* ofn;
    bool save;
    fs::path folder;
    std::vector<FilterSpec> filters;
    // Zero-based index into filters, whereas the caller's nFilterIndex counts from one.
    int filter = 0;
    // Kept in the same order as the list box rows, so a selected row number indexes straight into
    // it.
    std::vector<Entry> entries;
};

const DialogItem kItems[] = {
    {WC_STATIC, "查找范围:", -1, SS_LEFT | WS_VISIBLE, 0, 7, 7, 40, 8},
    {WC_STATIC, "", kFolderText, SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS | WS_VISIBLE, 0, 50, 7, 223,
     8},
    {WC_LISTBOX, "", kFileList,
     LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0, 7, 20, 266,
     100},
    {WC_STATIC, "文件名(&N):", -1, SS_LEFT | WS_VISIBLE, 0, 7, 128, 48, 8},
    {WC_EDIT, "", kFileNameEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0, 58, 126, 157, 12},
    {WC_BUTTON, "", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 222, 125, 50, 14},
    {WC_STATIC, "文件类型(&T):", -1, SS_LEFT | WS_VISIBLE, 0, 7, 146, 50, 8},
    {WC_LISTBOX, "", kFilterList,
     LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0, 58, 144, 157,
     26},
    {WC_BUTTON, "取消", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 222, 143, 50, 14},
};

void Fill(HWND d, FileDialog& fd) {
    fd.entries = ListFolder(fd.folder, fd.filters[size_t(fd.filter)], fd.ofn->Flags & OFN_FORCESHOWHIDDEN);
    HWND list = GetDlgItem(d, kFileList);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const Entry& e : fd.entries) {
        std::string shown = e.folder ? "[" + e.name + "]" : e.name;
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    SetDlgItemText(d, kFolderText, ToCp936(fd.folder).c_str());
}

void Enter(HWND d, FileDialog& fd, const fs::path& folder) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(folder, ec);
    fd.folder = ec ? folder : canonical;
    SetDlgItemText(d, kFileNameEdit, "");
    Fill(d, fd);
}

std::string ItemText(HWND d) {
    char buf[MAX_PATH * 2] = {};
    GetDlgItemText(d, kFileNameEdit, buf, sizeof buf);
    return buf;
}

// Writes the chosen path into the caller's record; false when it does not fit.
bool Answer(FileDialog& fd, const fs::path& chosen) {
    OPENFILENAMEA* ofn = fd.ofn;
    std::string path = ToCp936(chosen), name = ToCp936(chosen.filename());
    if (!ofn->lpstrFile || path.size() + 1 > ofn->nMaxFile) {
        // The dialog still closes in this case: Ok ends it with IDABORT and the caller finds this
        // code through CommDlgExtendedError.
        g_error = FNERR_BUFFERTOOSMALL;
        if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
            // The needed size, terminator included, goes into the first two bytes of the buffer,
            // capped at what a WORD holds. A 300-byte path stores 301.
            WORD need = WORD(std::min<size_t>(path.size() + 1, 0xFFFF));
            memcpy(ofn->lpstrFile, &need, sizeof need);
        }
        return false;
    }
    memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    // Offsets count CP936 bytes. For "/data/a.txt" the path has 11 bytes and the name 5, so the
    // name starts at 6 and the extension at 6 + 1 + 1 = 8. Without a dot the extension offset
    // points at the terminator.
    ofn->nFileOffset = WORD(path.size() - name.size());
    size_t dot = name.rfind('.');
    ofn->nFileExtension = WORD(dot == std::string::npos ? path.size() : ofn->nFileOffset + dot + 1);
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0)
        CopyBounded(ofn->lpstrFileTitle, ofn->nMaxFileTitle, name.c_str(), name.size());
    ofn->nFilterIndex = DWORD(fd.filter + 1);
    ofn->Flags &= ~DWORD(OFN_EXTENSIONDIFFERENT);
    if (ofn->lpstrDefExt &&
        (dot == std::string::npos || strcasecmp(name.c_str() + dot + 1, ofn->lpstrDefExt) != 0))
        ofn->Flags |= OFN_EXTENSIONDIFFERENT;
    return true;
}

std::string Caption(HWND d) {
    char buf[128] = {};
    GetWindowText(d, buf, sizeof buf);
    return buf;
}

// Anything but Yes counts as a refusal, including a message box that could not be created.
bool Ask(HWND d, const std::string& text, UINT type) {
    return MessageBox(d, text.c_str(), Caption(d).c_str(), type) == IDYES;
}

// The name typed (or picked): a folder is entered, a wildcard becomes the filter, a file ends the dialog
// when the form's checks allow it.
void Ok(HWND d, FileDialog& fd) {
    std::string typed = ItemText(d);
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
    if (typed.empty()) return;
    // This comes before any path handling, so a wildcard is never looked up as a file name.
    if (typed.find_first_of("*?") != std::string::npos) {
        // ParseFilter expects description and pattern pairs, so a dummy description goes first.
        // The typed patterns replace those of the selected filter for the rest of this dialog.
        std::string typed_filter = std::string("typed") + '\0' + typed + '\0' + '\0';
        fd.filters[size_t(fd.filter)].patterns = ParseFilter(typed_filter.c_str())[0].patterns;
        Fill(d, fd);
        return;
    }
    fs::path p = FromCp936(typed);
    // A relative name refers to the folder on display, not to the process's current directory.
    if (p.is_relative()) p = fd.folder / p;
    std::error_code ec;
    // Folders are tested before the default extension is added; otherwise typing "docs" would look
    // for "docs.txt" instead of entering the folder.
    if (fs::is_directory(p, ec)) return Enter(d, fd, p);
    OPENFILENAMEA* ofn = fd.ofn;
    // Added only when the name has no dot at all: with "txt", "report" becomes "report.txt" but
    // "a.b" stays. The existence checks below must see this final name.
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt && p.filename().string().find('.') == std::string::npos)
        p += '.' + Cp936ToUtf8(ofn->lpstrDefExt);
    std::string name = ToCp936(p.filename());
    bool exists = fs::exists(p, ec);
    if (!fs::is_directory(p.parent_path(), ec)) {
        MessageBox(d, (name + "\n路径不存在。\n请检查路径是否正确。").c_str(), Caption(d).c_str(),
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (fd.save && exists && (ofn->Flags & OFN_OVERWRITEPROMPT) &&
        !Ask(d, name + " 已存在。\n要替换它吗？", MB_YESNO | MB_ICONEXCLAMATION))
        return;
    if (!fd.save && !exists && (ofn->Flags & OFN_FILEMUSTEXIST)) {
        MessageBox(d, (name + "\n找不到文件。\n请检查文件名是否正确。").c_str(), Caption(d).c_str(),
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!exists && (ofn->Flags & OFN_CREATEPROMPT) &&
        !Ask(d, name + " 不存在。\n要创建它吗？", MB_YESNO | MB_ICONQUESTION))
        return;
    EndDialog(d, Answer(fd, p) ? IDOK : IDABORT);
}

void ListCommand(HWND d, FileDialog& fd, int code) {
    int i = int(SendDlgItemMessage(d, kFileList, LB_GETCURSEL, 0, 0));
    if (i < 0 || i >= int(fd.entries.size())) return;
    const Entry& e = fd.entries[size_t(i)];
    if ((code == LBN_SELCHANGE || code == LBN_DBLCLK) && !e.folder)
        SetDlgItemText(d, kFileNameEdit, e.name.c_str());
    if (code != LBN_DBLCLK) return;
    if (e.folder)
        Enter(d, fd, e.name == ".." ? fd.folder.parent_path() : fd.folder / FromCp936(e.name));
    else
        Ok(d, fd);
}

void Init(HWND d, FileDialog& fd) {
    SetDlgItemText(d, IDOK, fd.save ? "保存(&S)" : "打开(&O)");
    HWND filters = GetDlgItem(d, kFilterList);
    for (const FilterSpec& f : fd.filters)
        SendMessage(filters, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
    SendMessage(filters, LB_SETCURSEL, WPARAM(fd.filter), 0);
    Fill(d, fd);
    OPENFILENAMEA* ofn = fd.ofn;
    if (ofn->lpstrFile && *ofn->lpstrFile)
        SetDlgItemText(d, kFileNameEdit, ToCp936(FromCp936(ofn->lpstrFile).filename()).c_str());
    HWND edit = GetDlgItem(d, kFileNameEdit);
    SendMessage(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
}

INT_PTR CALLBACK FileProc(HWND d, UINT msg, WPARAM wp, LPARAM lp) {
    auto* fd = reinterpret_cast<FileDialog*>(GetWindowLongPtr(d, DWLP_USER));
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(d, DWLP_USER, lp);
        Init(d, *reinterpret_cast<FileDialog*>(lp));
        return FALSE;
    }
    if (!fd || msg != WM_COMMAND) return FALSE;
    int id = LOWORD(wp), code = HIWORD(wp);
    if (id == IDOK && code == BN_CLICKED) Ok(d, *fd);
    if (id == IDCANCEL && code == BN_CLICKED) EndDialog(d, IDCANCEL);
    if (id == kFileList) ListCommand(d, *fd, code);
    if (id == kFilterList && code == LBN_SELCHANGE) {
        int i = int(SendDlgItemMessage(d, kFilterList, LB_GETCURSEL, 0, 0));
        if (i >= 0 && i < int(fd->filters.size())) fd->filter = i;
        Fill(d, *fd);
    }
    return TRUE;
}

// Tries the caller's initial folder, then the folder of the preset file, then the current
// directory. A bare "a.txt" is made absolute first, so that it has a parent to test.
fs::path StartFolder(const OPENFILENAMEA* ofn) {
    std::error_code ec;
    if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir &&
        fs::is_directory(FromCp936(ofn->lpstrInitialDir), ec))
        return fs::absolute(FromCp936(ofn->lpstrInitialDir), ec);
    if (ofn->lpstrFile && *ofn->lpstrFile) {
        fs::path given = fs::absolute(FromCp936(ofn->lpstrFile), ec).parent_path();
        if (fs::is_directory(given, ec)) return given;
    }
    return fs::current_path(ec);
}

BOOL Run(LPOPENFILENAME ofn, bool save) {
    g_error = 0;
    if (!ofn) return FALSE;
    if (ofn->lStructSize < offsetof(OPENFILENAMEA, pvReserved)) {
        g_error = CDERR_STRUCTSIZE;
        return FALSE;
    }
    FileDialog fd{ofn, save, StartFolder(ofn), ParseFilter(ofn->lpstrFilter)};
    fd.filter =
        ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= fd.filters.size() ? int(ofn->nFilterIndex) - 1 : 0;
    const char* title = ofn->lpstrTitle ? ofn->lpstrTitle : save ? "另存为" : "打开";
    DialogTemplate t{0,      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
                     0,      0,
                     0,      280,
                     168,    title,
                     "宋体", 9,
                     kItems};
    HWND owner = ofn->hwndOwner ? GetAncestor(ofn->hwndOwner, GA_ROOT) : nullptr;
    HWND d = CreateDialogCore(nullptr, &t, owner, FileProc, reinterpret_cast<LPARAM>(&fd), false);
    if (!d) {
        g_error = CDERR_DIALOGFAILURE;
        return FALSE;
    }
    ShownModal shown;
    shown.kind = ModalKind::kFileDialog;
    shown.caption = title;
    shown.flags = ofn->Flags;
    return RunDialog(d, owner, std::move(shown)) == IDOK ? TRUE : FALSE;
}

} // namespace
} // namespace plat::dlg

BOOL GetOpenFileName(LPOPENFILENAME ofn) {
    return plat::dlg::Run(ofn, false);
}

BOOL GetSaveFileName(LPOPENFILENAME ofn) {
    return plat::dlg::Run(ofn, true);
}

DWORD CommDlgExtendedError() {
    return plat::dlg::g_error;
}
