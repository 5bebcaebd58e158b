/*
 * Buffers typed, little-endian reads and writes on top of a CFile. One buffer serves both
 * directions: when storing, m_lim counts the bytes waiting to be written; when loading, the bytes
 * from m_cur to m_lim are read from the file but not yet consumed. The number operators go through
 * WriteLE and ReadLE, and strings put a length prefix before their bytes. Close flushes and
 * detaches from the file without closing it, while Abort detaches and drops what is buffered.
 */
#include "platform/mfc/archive.h"

#include <algorithm>
#include <cstring>

namespace {
// Room for the widest value, so one refill always makes a value whole.
constexpr int kMinBuffer = 64;
} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize)
    : m_pFile(pFile), m_nMode(nMode), m_buf(size_t(std::max(nBufSize, kMinBuffer))) {}

CArchive::~CArchive() {
    // After Close or Abort there is nothing left to do. Otherwise Close runs here and its error is
    // swallowed, since an exception must not leave a destructor; a caller that needs to know of a
    // failed write calls Close itself.
    if (!m_pFile || (m_nMode & bNoFlushOnDelete)) return;
    try {
        Close();
    } catch (CException* e) {
        e->Delete();
    }
}

void CArchive::Throw(int cause) const {
    AfxThrowArchiveException(cause, m_pFile ? m_pFile->GetFilePath().GetString() : nullptr);
}

void CArchive::CheckLoading() const {
    // A detached archive has no file, so this test also guards the uses of m_pFile that follow in
    // the callers.
    if (!m_pFile) Throw(CArchiveException::genericException);
    if (!IsLoading()) Throw(CArchiveException::writeOnly);
}

void CArchive::CheckStoring() const {
    if (!m_pFile) Throw(CArchiveException::genericException);
    if (!IsStoring()) Throw(CArchiveException::readOnly);
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
    CheckLoading();
    auto* out = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        if (m_cur == m_lim) {
            UINT want = nMax - done;
            // A request at least as big as the buffer skips it. With 10 bytes buffered and a
            // 64-byte buffer, reading 100 copies 10 and then reads 90 straight into the caller's
            // memory.
            if (want >= m_buf.size()) return done + m_pFile->Read(out + done, want);
            m_cur = 0;
            m_lim = m_pFile->Read(m_buf.data(), UINT(m_buf.size()));
            if (m_lim == 0) break;
        }
        size_t n = std::min(size_t(nMax - done), m_lim - m_cur);
        std::memcpy(out + done, m_buf.data() + m_cur, n);
        m_cur += n;
        done += UINT(n);
    }
    return done;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    CheckStoring();
    const auto* in = static_cast<const BYTE*>(lpBuf);
    // With 60 of 64 bytes pending, 10 more do not fit, so the 60 go out first. A block as big as
    // the buffer also flushes any pending bytes here, which keeps the file in order when it is
    // then written directly.
    if (nMax > m_buf.size() - m_lim) FlushBuffer();
    if (nMax >= m_buf.size()) {
        m_pFile->Write(in, nMax);
        return;
    }
    if (nMax) std::memcpy(m_buf.data() + m_lim, in, nMax);
    m_lim += nMax;
}

void CArchive::FlushBuffer() {
    // Forgotten before writing, so a failed write is not repeated by a later flush.
    size_t pending = m_lim;
    m_lim = 0;
    if (pending) m_pFile->Write(m_buf.data(), UINT(pending));
}

void CArchive::Flush() {
    if (!m_pFile) return;
    if (IsStoring()) {
        FlushBuffer();
        m_pFile->Flush();
        return;
    }
    // The file position is ahead of the reader by the unread bytes. After 64 were buffered and 10
    // consumed, it moves back 54, so the file continues where the archive stopped.
    if (m_lim > m_cur) m_pFile->Seek(-LONGLONG(m_lim - m_cur), CFile::current);
    m_cur = m_lim = 0;
}

void CArchive::Close() {
    if (!m_pFile) return;
    Flush();
    // Reached only when Flush succeeds; after a throw the archive is still attached.
    m_pFile = nullptr;
}

void CArchive::Abort() {
    m_pFile = nullptr;
    m_cur = m_lim = 0;
}

// Makes at least n unread bytes contiguous at m_cur, or throws endOfFile. n must not exceed the
// buffer size, which kMinBuffer ensures for the values read here.
void CArchive::Fill(UINT n) {
    if (m_lim - m_cur >= n) return;
    // The unread rest moves to the front to make room behind it; the ranges may overlap, hence
    // memmove.
    std::memmove(m_buf.data(), m_buf.data() + m_cur, m_lim - m_cur);
    m_lim -= m_cur;
    m_cur = 0;
    while (m_lim < n) {
        UINT got = m_pFile->Read(m_buf.data() + m_lim, UINT(m_buf.size() - m_lim));
        if (got == 0) Throw(CArchiveException::endOfFile);
        m_lim += got;
    }
}

ULONGLONG CArchive::BytesLeft() const {
    ULONGLONG length = m_pFile->GetLength();
    ULONGLONG pos = m_pFile->GetPosition();
    // Unread buffered bytes plus what the file still holds. A position past the end counts as
    // nothing left, where the unsigned subtraction would wrap.
    return (m_lim - m_cur) + (length > pos ? length - pos : 0);
}

void CArchive::WriteLE(ULONGLONG v, UINT size) {
    BYTE bytes[8];
    // Lowest byte first, whatever the machine's own order: 0x1234 in two bytes is written as 34
    // 12.
    for (UINT i = 0; i < size; ++i) bytes[i] = BYTE(v >> (8 * i));
    Write(bytes, size);
}

ULONGLONG CArchive::ReadLE(UINT size) {
    CheckLoading();
    Fill(size);
    ULONGLONG v = 0;
    for (UINT i = 0; i < size; ++i) v |= ULONGLONG(m_buf[m_cur + i]) << (8 * i);
    m_cur += size;
    return v;
}

// clang-format off
CArchive& CArchive::operator<<(BYTE by) { WriteLE(by, 1); return *this; }
CArchive& CArchive::operator<<(WORD w) { WriteLE(w, 2); return *this; }
CArchive& CArchive::operator<<(SHORT n) { WriteLE(WORD(n), 2); return *this; }
CArchive& CArchive::operator<<(LONG l) { WriteLE(DWORD(l), 4); return *this; }
CArchive& CArchive::operator<<(DWORD dw) { WriteLE(dw, 4); return *this; }
CArchive& CArchive::operator>>(BYTE& by) { by = BYTE(ReadLE(1)); return *this; }
CArchive& CArchive::operator>>(WORD& w) { w = WORD(ReadLE(2)); return *this; }
// Going through WORD keeps the bit pattern, so FE FF comes back as -2.
CArchive& CArchive::operator>>(SHORT& n) { n = SHORT(WORD(ReadLE(2))); return *this; }
CArchive& CArchive::operator>>(LONG& l) { l = LONG(DWORD(ReadLE(4))); return *this; }
CArchive& CArchive::operator>>(DWORD& dw) { dw = DWORD(ReadLE(4)); return *this; }
// clang-format on

CArchive& operator<<(CArchive& ar, const CString& s) {
    DWORD len = DWORD(s.GetLength());
    // Lengths up to 254 take one byte. 300 is written as FF 2C 01, and 70000 as FF FF FF 70 11 01
    // 00.
    if (len < 0xFF) {
        ar << BYTE(len);
    } else if (len < 0xFFFE) {
        ar << BYTE(0xFF) << WORD(len);
    } else {
        ar << BYTE(0xFF) << WORD(0xFFFF) << len;
    }
    ar.Write(s.GetString(), len);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& s) {
    BYTE b = 0;
    ar >> b;
    ULONGLONG len = b;
    if (b == 0xFF) {
        WORD w = 0;
        ar >> w;
        len = w;
        // 0xFFFE is never written: the data is not in this format.
        if (w == 0xFFFE) ar.Throw(CArchiveException::badIndex);
        if (w == 0xFFFF) {
            DWORD dw = 0;
            ar >> dw;
            len = dw;
        }
    }
    // Checked before the buffer is allocated, so a damaged length cannot ask for far more memory
    // than the data could fill.
    if (len > ar.BytesLeft()) ar.Throw(CArchiveException::endOfFile);
    if (len > 0x7FFFFFFF) ar.Throw(CArchiveException::badIndex); // longer than a CString can be
    // Read into a separate string, so s keeps its old value if the read throws.
    CString text;
    LPSTR p = text.GetBufferSetLength(int(len));
    if (ar.Read(p, UINT(len)) != len) ar.Throw(CArchiveException::endOfFile);
    s = std::move(text);
    return ar;
}
