// CFile: an unbuffered binary file. Names are CP936 with either slash as separator; they are handed to the
// operating system in UTF-8. Only regular files open, so a name given from outside cannot make a read block
// on a pipe or run on without end on a device. Failures of Read, Write, Seek and the rest throw
// CFileException*; Open reports its failure instead.
#pragma once

#include "platform/base.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/exception.h"

class PLATFORM_API CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        // Sharing is not enforced here; the flags are accepted for the callers that pass them.
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,     // create, or empty an existing file ...
        modeNoTruncate = 0x2000, // ... unless this is given too
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    // Opens or throws CFileException*.
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    // Closes an open file; errors on this path are dropped.
    virtual ~CFile();

    // FALSE on failure, with the cause in *pError when it is given.
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Bytes read; fewer than nCount only at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual ULONGLONG GetPosition() const;
    // Writes what the system holds for the file to the disk.
    virtual void Flush();
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();

    BOOL IsOpen() const { return m_hFile != hFileNull; }
    const CString& GetFilePath() const { return m_strFileName; }

    int m_hFile = hFileNull; // the descriptor

protected:
    [[noreturn]] void ThrowErrno(int err) const;
    void CheckOpen() const;

    CString m_strFileName;
    UINT m_nOpenFlags = 0;
};
