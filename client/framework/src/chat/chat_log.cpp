// The temporary chat log, and saving it to a file the user picks.
#include "framework/chat_imp.h"

#include <platform/fileapi.h>
#include <platform/mfc/dialog.h>
#include <platform/text.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// Numbers the logs of the process: log0 to log10, then log0 again.
constexpr int16_t kChatLogNumbers = 11;
int16_t g_nChatLogCount = 0;

// A log of its own: made new, never a file or link already there (another client's log in the same
// folder, or a link placed at the name), readable by the user only. -1 when the name is taken.
int CreateLogFile(const CString& path) {
    return ::open(plat::OsFileName(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// All of the bytes at the descriptor's position; false when they could not be written.
bool WriteAll(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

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

// The first free number from the counter on; without one there is no log.
CVynChatImp::CVynChatImp() {
    const CString dir = CurrentDirectory();
    for (int tried = 0; tried < kChatLogNumbers && m_hLog < 0; ++tried) {
        CString path;
        path.Format("%s\\log%d", dir.GetString(), int(g_nChatLogCount));
        if (++g_nChatLogCount >= kChatLogNumbers) g_nChatLogCount = 0;
        m_hLog = CreateLogFile(path);
        if (m_hLog >= 0)
            m_strLogPath = path;
        else if (errno != EEXIST && errno != ELOOP)
            break;
    }
}

void CVynChatImp::CloseLog() {
    if (m_hLog >= 0) ::close(m_hLog);
    m_hLog = -1;
}

// Unbuffered: each line is on the disk when this returns; a failed write is dropped. A log grown past its
// bound keeps its newest half, from the start of a line.
void CVynChatImp::AppendLog(const CString& text) {
    const std::string line = std::string(text.GetString(), size_t(text.GetLength())) + "\n";
    if (m_hLog >= 0 && m_nLogBytes + line.size() > kLogBoundBytes) DropOldestLogLines();
    if (m_hLog >= 0 && WriteAll(m_hLog, line)) m_nLogBytes += line.size();
}

void CVynChatImp::DropOldestLogLines() {
    std::string kept(m_nLogBytes, '\0');
    const ssize_t n = ::pread(m_hLog, kept.data(), kept.size(), 0);
    kept.resize(n > 0 ? size_t(n) : 0);
    if (kept.size() > kLogBoundBytes / 2) {
        const size_t end = kept.find('\n', kept.size() - kLogBoundBytes / 2 - 1);
        kept.erase(0, end == std::string::npos ? kept.size() : end + 1);
    }
    if (::ftruncate(m_hLog, 0) != 0 || ::lseek(m_hLog, 0, SEEK_SET) != 0 || !WriteAll(m_hLog, kept)) {
        CloseLog(); // a log that cannot be kept in its bound is given up; its file is still deleted
        return;
    }
    m_nLogBytes = kept.size();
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
