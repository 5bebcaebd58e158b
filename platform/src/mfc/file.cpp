/*
 * Implements CFile on a POSIX file descriptor, for regular files only. Open reports failure
 * through its result and pError, while the constructor and the input and output calls throw a
 * CFileException that carries both a cause and the errno. The lowest two bits of m_nOpenFlags hold
 * the access mode, which Read, Write and Flush check. A handle of hFileNull means closed. Close
 * reports an error, whereas Abort, which the destructor and Open also use, ignores it.
 */
#include "platform/mfc/file.h"

#include "platform/fileapi.h"
#include "platform/text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Several errno values share one cause; the callers keep the exact value beside it as the system
// error.
int CauseOf(int err) {
    switch (err) {
    case 0: return CFileException::none;
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return CFileException::badPath;
    case EMFILE:
    case ENFILE: return CFileException::tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENXIO: return CFileException::accessDenied;
    case EBADF: return CFileException::invalidFile;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return CFileException::diskFull;
    case EIO: return CFileException::hardIO;
    case EBUSY:
    case ETXTBSY: return CFileException::sharingViolation;
    default: return CFileException::genericException;
    }
}

std::string OsPath(LPCSTR name) {
    return plat::OsFileName(name);
}

int OpenFlagsFor(UINT nOpenFlags) {
    // Non-blocking only while opening, so a pipe's name fails instead of waiting for a writer.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // Reading is the default, also for the one combination of the two bits that has no name here.
    switch (nOpenFlags & 3) {
    case CFile::modeWrite: flags |= O_WRONLY; break;
    case CFile::modeReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
    }
    if (nOpenFlags & CFile::modeCreate) {
        // Without modeCreate a missing file fails with ENOENT; with it, an existing file is
        // emptied unless modeNoTruncate is given.
        flags |= O_CREAT;
        if (!(nOpenFlags & CFile::modeNoTruncate)) flags |= O_TRUNC;
    }
    return flags;
}

// Opens a regular file only; 0 or the errno of the failure.
int OpenRegular(const std::string& path, UINT nOpenFlags, int* fd_out) {
    int fd = open(path.c_str(), OpenFlagsFor(nOpenFlags), 0666);
    if (fd < 0) return errno;
    struct stat st;
    int err = 0;
    // Asks about the open descriptor rather than the name, so the answer concerns the very file
    // that was opened.
    if (fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (!S_ISREG(st.st_mode))
        err = ENXIO;
    if (!err) {
        int fl = fcntl(fd, F_GETFL);
        // Opening is over, so later reads and writes get ordinary blocking behaviour.
        if (fl < 0 || fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) < 0) err = errno;
    }
    if (err) {
        close(fd);
        // The saved value is returned, as close may have changed errno.
        return err;
    }
    *fd_out = fd;
    return 0;
}

} // namespace

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) {
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile() {
    Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // A file already open is closed first, and stays closed even if the new one cannot be opened.
    Abort();
    // Kept on failure as well, so that error messages can name the file.
    m_strFileName = lpszFileName;
    m_nOpenFlags = nOpenFlags;
    int fd = hFileNull;
    int err = OpenRegular(OsPath(lpszFileName), nOpenFlags, &fd);
    if (err) {
        if (pError) {
            pError->m_cause = CauseOf(err);
            pError->m_lOsError = err;
            pError->m_strFileName = m_strFileName;
        }
        return FALSE;
    }
    m_hFile = fd;
    return TRUE;
}

void CFile::ThrowErrno(int err) const {
    AfxThrowFileException(CauseOf(err), err, m_strFileName);
}

void CFile::CheckOpen() const {
    if (!IsOpen()) ThrowErrno(EBADF);
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    CheckOpen();
    if ((m_nOpenFlags & 3) == modeWrite)
        AfxThrowFileException(CFileException::accessDenied, EBADF, m_strFileName);
    auto* out = static_cast<char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = read(m_hFile, out + done, nCount - done);
        // A signal interrupted the call before any byte was moved, so it is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowErrno(errno);
        // End of file, the only case with a short count: asking for 100 with 30 left reads 30,
        // then 0, and returns 30.
        if (n == 0) break;
        done += UINT(n);
    }
    return done;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    CheckOpen();
    if ((m_nOpenFlags & 3) == modeRead)
        AfxThrowFileException(CFileException::accessDenied, EBADF, m_strFileName);
    const auto* in = static_cast<const char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = write(m_hFile, in + done, nCount - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowErrno(errno);
        // No progress without an error would loop forever, so it is reported as a full disk.
        if (n == 0) ThrowErrno(ENOSPC);
        done += UINT(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    CheckOpen();
    // An unknown origin becomes -1 and is reported as badSeek with EINVAL, without calling lseek.
    int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : -1;
    off_t pos = whence < 0 ? off_t(-1) : lseek(m_hFile, off_t(lOff), whence);
    if (pos < 0) AfxThrowFileException(CFileException::badSeek, whence < 0 ? EINVAL : errno, m_strFileName);
    return ULONGLONG(pos);
}

ULONGLONG CFile::GetLength() const {
    CheckOpen();
    struct stat st;
    if (fstat(m_hFile, &st) != 0) ThrowErrno(errno);
    return ULONGLONG(st.st_size);
}

ULONGLONG CFile::GetPosition() const {
    CheckOpen();
    // Moving by 0 from the current position only reports it.
    off_t pos = lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0) AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return ULONGLONG(pos);
}

void CFile::Flush() {
    if (!IsOpen()) return;
    if ((m_nOpenFlags & 3) == modeRead) return;
    // EINVAL means the descriptor does not support syncing, which is not treated as a failure.
    if (fsync(m_hFile) != 0 && errno != EINVAL) ThrowErrno(errno);
}

void CFile::Close() {
    if (!IsOpen()) return;
    int fd = m_hFile;
    // Forgotten before closing, so a failed close is not tried again on a number the system may
    // have given to another file.
    m_hFile = hFileNull;
    if (close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
}

void CFile::Abort() {
    if (!IsOpen()) return;
    close(m_hFile);
    m_hFile = hFileNull;
}
