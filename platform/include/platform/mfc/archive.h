// CArchive: buffered binary serialization over a CFile. Numbers are little-endian at their own width; a
// string is a length prefix (one byte below 255; else 0xFF and 16 bits below 0xFFFE; else 0xFF, 0xFFFF and
// 32 bits) followed by its bytes without a terminator.
//
// Loading throws CArchiveException* with cause endOfFile when the data ends inside a value, and badIndex
// for a prefix not in the format. A string longer than the bytes the file still holds is refused before
// anything is allocated or read, so a damaged file can never demand a huge allocation.
#pragma once

#include "platform/base.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/exception.h"
#include "platform/mfc/file.h"

#include <vector>

class PLATFORM_API CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    // The file stays the caller's; it is neither read nor written until the first operation.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // A storing archive not yet closed writes its buffer out; errors on this path are dropped.
    ~CArchive();

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // Loading: up to nMax bytes, fewer only at the end of the data. Storing: all of them.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    // Storing: writes the buffer to the file. Loading: moves the file back to the first unread byte.
    void Flush();
    // Flushes and lets go of the file (which stays open).
    void Close();
    // Lets go of the file without flushing.
    void Abort();

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(SHORT n);
    CArchive& operator<<(LONG l); // also int and BOOL
    CArchive& operator<<(DWORD dw);
    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(SHORT& n);
    CArchive& operator>>(LONG& l);
    CArchive& operator>>(DWORD& dw);

    PLATFORM_API friend CArchive& operator<<(CArchive& ar, const CString& s);
    PLATFORM_API friend CArchive& operator>>(CArchive& ar, CString& s);

private:
    void WriteLE(ULONGLONG v, UINT size);
    ULONGLONG ReadLE(UINT size);
    // Makes n bytes available in the buffer or throws endOfFile.
    void Fill(UINT n);
    ULONGLONG BytesLeft() const;
    void CheckLoading() const;
    void CheckStoring() const;
    void FlushBuffer();
    [[noreturn]] void Throw(int cause) const;

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buf;
    size_t m_cur = 0; // next byte to hand out (loading)
    size_t m_lim = 0; // end of the valid bytes (loading) or of the pending bytes (storing)
};
