/*
 * Creates the file and archive exceptions and turns their cause codes into message text. They
 * travel as pointers: the AfxThrow functions throw an object made with new, and the code that
 * catches it ends its life through Delete. GetErrorMessage of the two derived classes looks the
 * cause up in a table and has CopyMessage add the file name and fit the result into the caller's
 * buffer.
 */
#include "platform/mfc/exception.h"

#include "platform/text.h"

#include <iterator>

namespace {

// Indexed by the cause value, so the order must follow the enum in CFileException.
const char* const kFileMessages[] = {
    "未发生错误",   "发生了未知错误", "找不到文件",       "路径无效", "打开的文件太多",
    "拒绝访问",     "文件未打开",     "不能删除当前目录", "目录已满", "文件定位错误",
    "输入输出错误", "共享冲突",       "锁定冲突",         "磁盘已满", "已到文件末尾",
};

const char* const kArchiveMessages[] = {
    "未发生错误",
    "发生了未知错误",
    "试图写入读取用的存档",
    "文件意外结束",
    "试图读取写入用的存档",
    "文件格式无效",
    "类型不符",
    "版本不符",
};

// Catches a cause added without a message, but not two entries in the wrong order.
static_assert(std::size(kFileMessages) == CFileException::endOfFile + 1);
static_assert(std::size(kArchiveMessages) == CArchiveException::badSchema + 1);

template <size_t N> const char* MessageFor(const char* const (&table)[N], int cause) {
    // An unknown cause gets entry 1, the message for an unknown error.
    if (cause < 0 || size_t(cause) >= N) cause = 1;
    return table[cause];
}

// "message (file)" into the caller's buffer, cut and terminated.
BOOL CopyMessage(LPSTR out, UINT nMax, const char* message, const CString& file) {
    if (!out || nMax == 0) return FALSE;
    CString text(message);
    if (!file.IsEmpty()) text += " (" + file + ")";
    // Cut between characters, never inside one.
    std::string_view bytes = text.View();
    // The strict comparison leaves room for the terminator. With nMax 6 and three double-byte
    // characters, n stops at 4, because 6 is not below 6.
    size_t n = 0;
    while (n < bytes.size() && n + plat::Cp936CharLength(bytes, n) < nMax)
        n += plat::Cp936CharLength(bytes, n);
    plat::CopyBounded(out, nMax, bytes.data(), n);
    return TRUE;
}

} // namespace

CException::~CException() = default;

void CException::Delete() {
    // Only an object made with new may have m_bAutoDelete set, and nothing may touch it after this
    // call.
    if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    // The base class has no message, but the buffer is still left as a valid empty string.
    if (lpszError && nMaxError > 0) lpszError[0] = '\0';
    return FALSE;
}

CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName) {}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    return CopyMessage(lpszError, nMaxError, MessageFor(kFileMessages, m_cause), m_strFileName);
}

CArchiveException::CArchiveException(int cause, LPCSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName) {}

BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    return CopyMessage(lpszError, nMaxError, MessageFor(kArchiveMessages, m_cause), m_strFileName);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName) {
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName) {
    throw new CArchiveException(cause, lpszArchiveName);
}
