// The temporary chat log, and saving it to a file the user picks.
#include "framework/chat_imp.h"

#include <platform/fileapi.h>
#include <platform/mfc/dialog.h>

#include <algorithm>
#include <string>

namespace {

// Numbers the logs of the process: log0 to log10, then log0 again.
int16_t g_nChatLogCount = 0;

// Writes to a file that may have failed to open; a failed write is dropped, as a failed stream would.
void WriteQuietly(CFile& file, const std::string& bytes) {
    if (!file.IsOpen()) return;
    try {
        file.Write(bytes.data(), UINT(bytes.size()));
    } catch (CFileException* e) {
        e->Delete();
    }
}

// The whole file, or nothing when it cannot be read.
bool ReadAll(LPCSTR path, std::string* out) {
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return false;
    try {
        char buf[4096];
        while (UINT n = file.Read(buf, sizeof buf)) out->append(buf, n);
    } catch (CFileException* e) {
        e->Delete();
    }
    return true;
}

// The current directory as the system names it; "." when its name does not fit the buffer, so that the log
// stays in the current directory rather than at the root.
CString CurrentDirectory() {
    char dir[200] = {};
    DWORD n = GetCurrentDirectory(sizeof dir, dir);
    return n == 0 || n >= sizeof dir ? CString(".") : CString(dir);
}

} // namespace

CString ChatLogTime(const std::tm& local) {
    CString out;
    out.Format("%02d/%02d/%02d %d:%d:%d", local.tm_mon + 1, local.tm_mday, local.tm_year % 100, local.tm_hour,
               local.tm_min, local.tm_sec);
    return out;
}

CVynChatImp::CVynChatImp() {
    m_strLogPath.Format("%s\\log%d", CurrentDirectory().GetString(), int(g_nChatLogCount));
    m_log.Open(m_strLogPath, CFile::modeCreate | CFile::modeWrite);
    if (++g_nChatLogCount > 10) g_nChatLogCount = 0;
}

// CFile does not buffer: each line is on the disk when this returns.
void CVynChatImp::AppendLog(const CString& text) {
    WriteQuietly(m_log, std::string(text.GetString(), size_t(text.GetLength())) + "\n");
}

// The log is copied line by line, each ended by a newline; a line longer than a piece is copied in pieces.
void CVynChatImp::SaveChatLog() {
    CString dir = CurrentDirectory();
    CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr);
    if (dialog.DoModal() == IDOK) {
        CFile target;
        std::string log;
        if (target.Open(dialog.GetPathName(), CFile::modeCreate | CFile::modeWrite) &&
            ReadAll(m_strLogPath, &log)) {
            std::string copied;
            for (size_t pos = 0; pos < log.size();) {
                size_t end = std::min(log.find('\n', pos), log.size());
                size_t piece = std::min(end - pos, size_t(kLogLineChars));
                copied.append(log, pos, piece);
                copied += '\n';
                pos += piece;
                if (pos == end) ++pos;
            }
            WriteQuietly(target, copied);
        }
    }
    SetCurrentDirectory(dir);
}
