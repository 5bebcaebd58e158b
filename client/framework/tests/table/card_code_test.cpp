// The card code both ways: every byte, the joker and ace rules, empty and over-long strings, and the one
// notice per conversion.
#include "framework/card_code.h"

#include "platform/dialog.h"
#include "platform/uitest_modal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vyn;

namespace {

// Checks the conversion between cards and one-byte codes by comparing cards, bytes, counts and
// messages with values written out here. Expected restates the decoding rules apart from the code
// under test, while the encoding tests use literal bytes or a round trip. Notices gathers messages
// through the callback from Sink, which keeps a pointer to its Notices and so must not outlive it.
// The last test passes no callback and looks at a scripted message box instead.
struct Notices {
    std::vector<std::string> texts;
    CardCodeNotice Sink() {
        return [this](const char* t) { texts.push_back(t); };
    }
};

// The code as its table states it, one row per range.
card Expected(int b) {
    // The low two bits are the colour and the rest the value: byte 41 gives 41 & 3 = 1 and 41 >> 2
    // = 10. Bytes 4 to 7 would give value 1 that way but mean 14, and 56 and 57 are fixed pairs,
    // so these have rows of their own.
    if (b == 56) return {4, 17};
    if (b == 57) return {5, 18};
    if (b >= 4 && b <= 7) return {b & 3, 14};
    if (b >= 8 && b <= 55) return {b & 3, b >> 2};
    return {-1, -1};
}

} // namespace

TEST(CardCode, EveryByteDecodesByTheTable) {
    std::vector<char> all(256);
    for (int b = 0; b < 256; ++b) all[size_t(b)] = char(b);
    Notices n;
    std::vector<card> out = {{2, 9}}; // not cleared: the cards are appended
    FromCharsToCards(256, all.data(), out, n.Sink());
    ASSERT_EQ(out.size(), 257u);
    EXPECT_EQ(out[0].m_nColor, 2);
    for (int b = 0; b < 256; ++b) {
        const card want = Expected(b);
        EXPECT_EQ(out[size_t(b) + 1].m_nColor, want.m_nColor) << "byte " << b;
        EXPECT_EQ(out[size_t(b) + 1].m_nValue, want.m_nValue) << "byte " << b;
        EXPECT_EQ(IsCardByte(BYTE(b)), b >= 4 && b <= 57) << "byte " << b;
    }
    // 0 is no card, not a bad byte; the first bad one (1) is shown once for the whole string.
    EXPECT_EQ(n.texts, std::vector<std::string>{"FromCharsToCards:无效字符：1"});
}

TEST(CardCode, BadBytesAreShownSignedAndOnlyOnce) {
    const char bytes[] = {8, char(200), 9, char(255), 58};
    Notices n;
    std::vector<card> out;
    FromCharsToCards(5, bytes, out, n.Sink());
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[1].m_nValue, -1);
    EXPECT_EQ(n.texts, std::vector<std::string>{"FromCharsToCards:无效字符：-56"});

    out.clear();
    // A count of zero or below reads nothing and raises no notice, so the one text left is from
    // the call above.
    FromCharsToCards(0, bytes, out, n.Sink());
    FromCharsToCards(-3, bytes, out, n.Sink());
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(n.texts.size(), 1u);
}

TEST(CardCode, EncodesWithTheJokerAndAceRules) {
    struct Case {
        card c;
        int byte;
    } cases[] = {
        {{2, 14}, 6},  {{1, 2}, 9},     {{0, 14}, 4}, {{3, 13}, 55}, {{4, 3}, 56},
        {{0, 17}, 56}, {{4, 18}, 56},   {{5, 3}, 57}, {{2, 18}, 57}, {{3, 14}, 7},
        {{0, 15}, 60}, {{-1, -1}, 255}, {{0, 1}, 4}, // value 1 encodes like the ace
    };
    // An ordinary card is value * 4 plus colour: {3, 13} gives 13 * 4 + 3 = 55. Colour 4 wins over
    // value 18, so {4, 18} is 56, not 57.
    for (const Case& c : cases) EXPECT_EQ(ByteFromCard(c.c), c.byte) << c.c.m_nColor << "," << c.c.m_nValue;
    for (int b = 4; b <= 57; ++b) EXPECT_EQ(ByteFromCard(CardFromByte(BYTE(b))), b);
}

TEST(CardCode, CountEmptyAndOverLongStrings) {
    Notices n;
    char bytes[64];
    struct Case {
        size_t cards;
        size_t capacity;
        bool written;
    } cases[] = {
        {0, 64, false}, {1, 64, true}, {54, 64, true}, {55, 64, false}, {36, 36, true}, {37, 36, false},
    };
    for (const Case& c : cases) {
        // The 0x7F fill exposes stray writes, both past the last card and anywhere at all when the
        // cards exceed 54 or the capacity. The count is set even then.
        std::fill(std::begin(bytes), std::end(bytes), char(0x7F));
        std::vector<card> cards(c.cards, card{1, 10});
        short count = -5;
        FromCardsToChars(count, bytes, c.capacity, cards, n.Sink());
        EXPECT_EQ(count, short(c.cards)) << c.cards;
        for (size_t i = 0; i < sizeof bytes; ++i)
            EXPECT_EQ(bytes[i], c.written && i < c.cards ? char(41) : char(0x7F)) << c.cards << " at " << i;
    }
    EXPECT_TRUE(n.texts.empty());
}

TEST(CardCode, BadCardsAreWrittenAndShownOnce) {
    Notices n;
    char bytes[4] = {};
    short count = 0;
    FromCardsToChars(count, bytes, sizeof bytes, {{0, 15}, {1, 3}, {-1, -1}}, n.Sink());
    EXPECT_EQ(count, 3);
    EXPECT_EQ(BYTE(bytes[0]), 60);
    EXPECT_EQ(bytes[1], 13);
    EXPECT_EQ(BYTE(bytes[2]), 255);
    EXPECT_EQ(n.texts, std::vector<std::string>{"FromCardsToChars:无效字符：60"});
}

TEST(CardCode, ValidCardsAreExactlyTheCode) {
    for (int colour = -2; colour <= 7; ++colour)
        for (int value = -2; value <= 20; ++value) {
            const card c{colour, value};
            // A good byte alone is not enough: {0, 1} encodes to 4, which decodes to value 14, so
            // that card is not in the code.
            const bool inCode = IsCardByte(ByteFromCard(c)) &&
                                CardFromByte(ByteFromCard(c)).m_nColor == colour &&
                                CardFromByte(ByteFromCard(c)).m_nValue == value;
            EXPECT_EQ(IsValidCard(c), inCode) << colour << "," << value;
        }
}

TEST(CardCode, TheDefaultNoticeIsOneMessageBoxPerCall) {
    plat::test::ResetModals();
    plat::test::ScriptModal(plat::test::PressButton(IDOK));
    const char bytes[] = {1, 2, 3, 60};
    std::vector<card> out;
    FromCharsToCards(4, bytes, out);
    EXPECT_EQ(out.size(), 4u);
    ASSERT_EQ(plat::test::ShownModals().size(), 1u);
    EXPECT_EQ(plat::test::ShownModals()[0].kind, plat::test::ModalKind::kMessageBox);
    EXPECT_EQ(plat::test::ShownModals()[0].text, "FromCharsToCards:无效字符：1");
    EXPECT_EQ(plat::test::ShownModals()[0].buttons, std::vector<int>{IDOK});
    // Nothing pending means the one scripted button press was used up.
    EXPECT_EQ(plat::test::PendingModalScripts(), 0u);
    plat::test::ResetModals();
}
