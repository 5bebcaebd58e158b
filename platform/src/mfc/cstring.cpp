/*
 * Implements CString over a std::string of bytes holding code page 936 text. Searching, trimming
 * and case changes step by whole characters through CharLen, so the second byte of a double-byte
 * character is not mistaken for an ASCII letter. Positions and lengths are in bytes, however, so
 * Mid, Left, Right and SetAt can split a character. A null pointer counts as an empty string.
 * GetBuffer and GetBufferSetLength hand out the string's own storage, and ReleaseBuffer afterwards
 * cuts the length to what was written.
 */
#include "platform/mfc/cstring.h"

#include "platform/text.h"

#include <cstdio>
#include <cstring>

namespace {

std::string_view Sv(LPCSTR psz) {
    // A string_view must not be built from a null pointer.
    return psz ? std::string_view(psz) : std::string_view();
}

// The loops below advance by this length, so it must be at least 1 for any position inside the
// string.
size_t CharLen(std::string_view s, size_t i) {
    return plat::Cp936CharLength(s, i);
}

char FoldLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool IsAsciiSpace(char c) {
    // The range from tab to carriage return covers the codes 9 to 13.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// True when the character ch (one or two bytes) is one of the characters of set.
bool InSet(std::string_view set, std::string_view ch) {
    // Walks the set by characters too, so a single byte does not match half of a double-byte
    // member.
    for (size_t i = 0; i < set.size();) {
        size_t n = CharLen(set, i);
        if (set.substr(i, n) == ch) return true;
        i += n;
    }
    return false;
}

// Applies fn to every single-byte character; double-byte characters are left alone.
template <typename Fn> void ForEachSingle(std::string& s, Fn fn) {
    for (size_t i = 0; i < s.size();) {
        size_t n = CharLen(s, i);
        if (n == 1) s[i] = fn(s[i]);
        i += n;
    }
}

// Byte length of the leading run of characters that keep(ch) accepts.
template <typename Keep> size_t LeadingRun(std::string_view s, Keep keep) {
    size_t i = 0;
    while (i < s.size()) {
        size_t n = CharLen(s, i);
        if (!keep(s.substr(i, n))) break;
        i += n;
    }
    return i;
}

// Byte length of s without its trailing run of characters that trim(ch) accepts.
template <typename Trim> size_t WithoutTrailingRun(std::string_view s, Trim trim) {
    // Scans from the front, because seen from the end a byte does not tell whether it is a whole
    // character or the second half of one. For "ab" and two spaces, end becomes 1, then 2, and
    // stays 2.
    size_t end = 0;
    for (size_t i = 0; i < s.size();) {
        size_t n = CharLen(s, i);
        if (!trim(s.substr(i, n))) end = i + n;
        i += n;
    }
    return end;
}

bool IsSpaceChar(std::string_view ch) {
    return ch.size() == 1 && IsAsciiSpace(ch[0]);
}

// First match of sub at or after start; a match counts only where a character starts.
int FindAt(std::string_view s, std::string_view sub, int nStart) {
    // A negative start means the beginning. The start is taken as a character boundary, so one
    // inside a double-byte character puts the scan out of step.
    size_t i = nStart < 0 ? 0 : size_t(nStart);
    if (i > s.size()) return -1;
    // An empty text is found at the start position, even when that is the end of the string.
    if (sub.empty()) return int(i);
    for (; i + sub.size() <= s.size(); i += CharLen(s, i)) {
        if (s.substr(i, sub.size()) == sub) return int(i);
    }
    return -1;
}

} // namespace

CString::CString(LPCSTR psz) : m_str(Sv(psz)) {}

CString::CString(LPCSTR pch, int nLength) {
    // Copies exactly nLength bytes, zero bytes included; the caller must have that many.
    if (pch && nLength > 0) m_str.assign(pch, size_t(nLength));
}

CString::CString(char ch, int nRepeat) {
    if (nRepeat > 0) m_str.assign(size_t(nRepeat), ch);
}

CString& CString::operator=(LPCSTR psz) {
    m_str = Sv(psz);
    return *this;
}

CString& CString::operator=(char ch) {
    m_str.assign(1, ch);
    return *this;
}

char CString::GetAt(int nIndex) const {
    // An index outside the text, the length itself included, reads as 0; SetAt ignores such an
    // index.
    if (nIndex < 0 || size_t(nIndex) >= m_str.size()) return 0;
    return m_str[size_t(nIndex)];
}

void CString::SetAt(int nIndex, char ch) {
    if (nIndex < 0 || size_t(nIndex) >= m_str.size()) return;
    m_str[size_t(nIndex)] = ch;
}

LPSTR CString::GetBuffer(int nMinBufLength) {
    // Only ever grows, and the added bytes are zero and count towards the length until
    // ReleaseBuffer. "abc" with a request for 10 is 10 long; once "hello" and its terminator are
    // written, ReleaseBuffer(-1) makes it 5.
    if (nMinBufLength > 0 && size_t(nMinBufLength) > m_str.size()) m_str.resize(size_t(nMinBufLength));
    return m_str.data();
}

LPSTR CString::GetBufferSetLength(int nNewLength) {
    m_str.resize(nNewLength > 0 ? size_t(nNewLength) : 0);
    return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength) {
    // A negative length means up to the first zero byte, looked for only inside the string. A
    // length beyond the current one changes nothing.
    size_t n = nNewLength < 0 ? strnlen(m_str.data(), m_str.size()) : size_t(nNewLength);
    if (n < m_str.size()) m_str.resize(n);
}

CString& CString::operator+=(const CString& s) {
    m_str += s.m_str;
    return *this;
}

CString& CString::operator+=(LPCSTR psz) {
    m_str += Sv(psz);
    return *this;
}

CString& CString::operator+=(char ch) {
    m_str += ch;
    return *this;
}

void CString::Format(LPCSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::FormatV(LPCSTR pszFormat, va_list args) {
    // Formatted into a fresh string, so an argument may be this string's own text.
    std::string out;
    if (pszFormat) {
        // The first pass only measures. It works on a copy, because a va_list that has been read
        // cannot be read again by the second pass.
        va_list probe;
        va_copy(probe, args);
        int n = vsnprintf(nullptr, 0, pszFormat, probe);
        va_end(probe);
        // A formatting error gives a negative count and leaves the result empty.
        if (n > 0) {
            out.resize(size_t(n));
            // The extra byte is the terminator, which lands where std::string keeps its own.
            vsnprintf(out.data(), size_t(n) + 1, pszFormat, args);
        }
    }
    m_str = std::move(out);
}

int CString::Compare(LPCSTR psz) const {
    int r = std::string_view(m_str).compare(Sv(psz));
    // Reduces the result to -1, 0 or 1.
    return (r > 0) - (r < 0);
}

int CString::CompareNoCase(LPCSTR psz) const {
    // Folds copies, so neither operand changes; only the letters A to Z are treated as equal to
    // their lower case.
    std::string a = m_str;
    std::string b(Sv(psz));
    ForEachSingle(a, FoldLower);
    ForEachSingle(b, FoldLower);
    int r = a.compare(b);
    return (r > 0) - (r < 0);
}

CString CString::Mid(int nFirst) const {
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const {
    size_t first = nFirst < 0 ? 0 : size_t(nFirst);
    size_t count = nCount < 0 ? 0 : size_t(nCount);
    // Needed because substr throws for a start beyond the end. A count that runs too far is cut:
    // from "abcdef", Mid(4, 10) gives "ef".
    if (first >= m_str.size()) return CString();
    CString r;
    r.m_str = m_str.substr(first, count);
    return r;
}

CString CString::Left(int nCount) const {
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const {
    size_t count = nCount < 0 ? 0 : size_t(nCount);
    if (count >= m_str.size()) return *this;
    // The last 2 bytes of a 5-byte string start at 3.
    return Mid(int(m_str.size() - count));
}

int CString::Find(char ch, int nStart) const {
    if (ch == '\0') return -1;
    return FindAt(m_str, std::string_view(&ch, 1), nStart);
}

int CString::Find(LPCSTR pszSub, int nStart) const {
    return FindAt(m_str, Sv(pszSub), nStart);
}

int CString::ReverseFind(char ch) const {
    // Goes forward and keeps the last hit, as character boundaries are known only from the front.
    // Double-byte characters are skipped.
    int found = -1;
    for (size_t i = 0; i < m_str.size(); i += CharLen(m_str, i)) {
        if (CharLen(m_str, i) == 1 && m_str[i] == ch) found = int(i);
    }
    return found;
}

int CString::FindOneOf(LPCSTR pszCharSet) const {
    std::string_view set = Sv(pszCharSet);
    std::string_view s = m_str;
    // Returns the position of the first character of this string that is in the set, whichever
    // member of the set it matches.
    for (size_t i = 0; i < s.size(); i += CharLen(s, i)) {
        if (InSet(set, s.substr(i, CharLen(s, i)))) return int(i);
    }
    return -1;
}

CString& CString::MakeUpper() {
    ForEachSingle(m_str, [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; });
    return *this;
}

CString& CString::MakeLower() {
    ForEachSingle(m_str, FoldLower);
    return *this;
}

CString& CString::TrimLeft() {
    m_str.erase(0, LeadingRun(m_str, IsSpaceChar));
    return *this;
}

CString& CString::TrimLeft(char chTarget) {
    // The temporary lives until the call returns. A zero character makes an empty set, so nothing
    // is trimmed.
    return TrimLeft(std::string(1, chTarget).c_str());
}

CString& CString::TrimLeft(LPCSTR pszTargets) {
    std::string_view set = Sv(pszTargets);
    m_str.erase(0, LeadingRun(m_str, [set](std::string_view ch) { return InSet(set, ch); }));
    return *this;
}

CString& CString::TrimRight() {
    m_str.resize(WithoutTrailingRun(m_str, IsSpaceChar));
    return *this;
}

CString& CString::TrimRight(char chTarget) {
    return TrimRight(std::string(1, chTarget).c_str());
}

CString& CString::TrimRight(LPCSTR pszTargets) {
    std::string_view set = Sv(pszTargets);
    m_str.resize(WithoutTrailingRun(m_str, [set](std::string_view ch) { return InSet(set, ch); }));
    return *this;
}

CString& CString::Trim() {
    // With the right end cut first, the erase at the front has fewer bytes to move.
    return TrimRight().TrimLeft();
}

CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, LPCSTR b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(LPCSTR a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, char b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(char a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
