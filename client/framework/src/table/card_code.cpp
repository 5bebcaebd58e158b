/*
 * Converts cards to and from a one-byte code: the colour in the low two bits, the value above
 * them, with 56 and 57 set apart for two special cards. The string routines convert every element
 * even when some are invalid, and pass only the first bad one to the caller's notice.
 */
#include "framework/card_code.h"

#include "platform/dialog.h"
#include "platform/mfc/cstring.h"

namespace vyn {
namespace {

void Notify(const CardCodeNotice& notice, const char* routine, int badByte) {
    if (!notice) return;
    CString text;
    text.Format("%s:无效字符：%d", routine, badByte);
    notice(text);
}

} // namespace

void ShowCardCodeNotice(const char* text) {
    MessageBox(nullptr, text, nullptr, MB_OK);
}

bool IsCardByte(BYTE b) {
    return b >= 4 && b <= 57;
}

card CardFromByte(BYTE b) {
    if (b == 56) return card{4, 17};
    if (b == 57) return card{5, 18};
    if (b >= 4 && b <= 7) return card{b & 3, 14};
    // For example 23 is 5 * 4 + 3, so colour 3 and value 5.
    if (b >= 8 && b <= 55) return card{b & 3, b >> 2};
    return card{-1, -1};
}

BYTE ByteFromCard(const card& c) {
    if (c.m_nColor == 4 || c.m_nValue == 17) return 56;
    if (c.m_nColor == 5 || c.m_nValue == 18) return 57;
    // Value 14 is coded as 1, the reverse of CardFromByte's range 4 to 7: colour 2 with value 14
    // gives 6.
    const int value = c.m_nValue == 14 ? 1 : c.m_nValue;
    return BYTE((value << 2) | c.m_nColor);
}

bool IsValidCard(const card& c) {
    if (c.m_nColor == 4) return c.m_nValue == 17;
    if (c.m_nColor == 5) return c.m_nValue == 18;
    return c.m_nColor >= 0 && c.m_nColor <= 3 && c.m_nValue >= 2 && c.m_nValue <= 14;
}

void FromCharsToCards(short count, const char* bytes, std::vector<card>& out, const CardCodeNotice& notice) {
    if (count <= 0 || !bytes) return;
    // One notice per string at most: a damaged message must not raise a box per byte.
    int firstBad = 0;
    bool bad = false;
    out.reserve(out.size() + size_t(count));
    for (short i = 0; i < count; ++i) {
        const BYTE b = BYTE(bytes[i]);
        // 0 is in the code (no card); 1 to 3 and 58 and above are not.
        if (b != 0 && !IsCardByte(b) && !bad) bad = true, firstBad = int(static_cast<signed char>(b));
        // Appends to what out already holds, one card per byte, so positions match the string; 0
        // and bad bytes become {-1, -1}.
        out.push_back(CardFromByte(b));
    }
    if (bad) Notify(notice, "FromCharsToCards", firstBad);
}

void FromCardsToChars(short& count, char* bytes, size_t capacity, const std::vector<card>& cards,
                      const CardCodeNotice& notice) {
    // Set before the checks, so a caller learns the number of cards even when they do not fit. In
    // that case bytes is left untouched, and count alone does not prove that anything was written.
    count = short(cards.size() > 32767 ? 32767 : cards.size());
    if (cards.empty() || cards.size() > size_t(kMaxCardString) || cards.size() > capacity || !bytes) return;
    int firstBad = 0;
    bool bad = false;
    for (size_t i = 0; i < cards.size(); ++i) {
        const BYTE b = ByteFromCard(cards[i]);
        // A card outside the code is still stored: {-1, -1} gives byte 255, reported as -1.
        if (!IsCardByte(b) && !bad) bad = true, firstBad = int(static_cast<signed char>(b));
        bytes[i] = char(b);
    }
    if (bad) Notify(notice, "FromCardsToChars", firstBad);
}

} // namespace vyn
