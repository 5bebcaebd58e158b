// Chat lines: the text format defaults, the 400-byte cap with the header length that matches it, a line read
// back from a frame, and short, unterminated and damaged bodies read no further than their bytes.
#include "frame_test.h"
#include "framework/chat_message.h"

#include <memory>
#include <random>

using namespace frametest;

namespace {

// Builds the message the packing tests start from. The colour and style are set after
// DefaultChatFormat, so whatever it writes there cannot replace them. The text length is stored
// uncapped: a 500-byte text starts at 500, and PackDeskChat has to bring it down.
CVynChatMessage_InDesk Line(const std::string& text) {
    CVynChatMessage_InDesk m;
    m.m_record.m_nSenderId = 4321;
    m.m_record.m_nSeat = 2;
    m.m_record.m_nWatchNo = -1;
    DefaultChatFormat(m.m_record);
    m.m_record.m_crColor = 0x0000FF;
    m.m_record.m_nStyle1 = 1;
    m.m_strText = text.c_str();
    m.m_record.m_nTextLength = int16_t(text.size());
    return m;
}

// The rest of a received frame (body and trailer) in a block of exactly its size.
BOOL Unpack(CVynChatMessage_InDesk& m, const std::vector<BYTE>& rest) {
    // The block has no spare vector capacity behind it, so a sanitizer can report a read even one
    // byte too far.
    auto block = std::make_unique<BYTE[]>(rest.size());
    if (!rest.empty()) std::memcpy(block.get(), rest.data(), rest.size());
    return UnpackChatLine(m, block.get(), rest.size());
}

std::vector<BYTE> Rest(MessageBuffer& m) {
    return std::vector<BYTE>(m.GetFrame() + 32, m.GetFrame() + m.GetFrameLength());
}

} // namespace

TEST(ChatFormat, DefaultsAndCopies) {
    const TextFormat f = DefaultTextFormat();
    EXPECT_STREQ(f.m_szFaceName, "宋体");
    EXPECT_EQ(f.m_nSize, 9);
    EXPECT_EQ(f.m_crColor, 0u);
    EXPECT_EQ(f.m_nSenderId, 0u);
    EXPECT_EQ(f.m_nReserved, 0);
    EXPECT_EQ(f.m_nStyle1 | f.m_nStyle2 | f.m_nStyle3 | f.m_nStyle4 | f.m_nStyle5, 0);

    ChatLineRecord from;
    from.m_nSenderId = 9;
    std::memset(from.m_szFaceName, 'F', sizeof from.m_szFaceName); // 20 characters, no terminator
    from.m_crColor = 0x123456, from.m_nSize = 12, from.m_nStyle1 = 1, from.m_nStyle5 = 5;
    ChatLineRecord to;
    CopyChatFormat(to, from);
    // Twenty characters fill the source field, so the copy gives up the last one for a NUL.
    EXPECT_EQ(std::string(to.m_szFaceName), std::string(19, 'F'));
    EXPECT_EQ(to.m_nSenderId, 9u);
    EXPECT_EQ(to.m_crColor, 0x123456u);
    EXPECT_EQ(to.m_nStyle5, 5);
    TextFormat shown;
    // Preset to 7, so the 0 expected below shows that the conversion writes this field.
    shown.m_nReserved = 7;
    TextFormatFromChatLine(from, shown);
    EXPECT_EQ(std::string(shown.m_szFaceName), std::string(19, 'F'));
    EXPECT_EQ(shown.m_nSenderId, 9u);
    EXPECT_EQ(shown.m_nReserved, 0);
    EXPECT_EQ(shown.m_nSize, 12);
}

TEST_F(FrameTest, TextIsCappedAtFourHundredBytesWithItsHeaderLength) {
    struct Case {
        size_t text;
        int sent;
        int16_t length;
    } cases[] = {{0, 1, 0}, {5, 6, 5}, {398, 399, 398}, {399, 400, 399}, {400, 400, 399}, {500, 400, 399}};
    // The bytes sent are the text cut to 399 bytes plus a NUL: 398 gives 399, while 399, 400 and
    // 500 all give 400. The record's length leaves the NUL out and so stops at 399.
    for (const Case& c : cases) {
        CVynChatMessage_InDesk m = Line(std::string(c.text, 'a'));
        MessageBuffer frame = PackDeskChat(m);
        EXPECT_EQ(m.m_nSendBytes, c.sent) << c.text;
        EXPECT_EQ(m.m_record.m_nTextLength, c.length) << c.text;
        EXPECT_EQ(m.GetBodySize(), 48 + c.sent);
        // A 32-byte header and a 17-byte trailer surround the body, so 5 characters give 48 + 6 +
        // 49 = 103. This is an ASSERT because the code below indexes into the frame.
        ASSERT_EQ(frame.GetFrameLength(), size_t(48 + c.sent + 49)) << c.text;
        const MessageHeader h = ReceivedHeader(FrameBytes(frame));
        EXPECT_EQ(h.m_nType, 1521);
        // The header's length leaves out its own 32 bytes but counts the trailer: 48 + 6 + 17 = 71
        // for 5 characters.
        EXPECT_EQ(h.m_nLength, DWORD(48 + c.sent + 17)) << c.text;
        EXPECT_EQ(frame.GetFrame()[32 + 48 + c.sent - 1], 0) << "the last text byte is the NUL";
        EXPECT_TRUE(vyn::TrailerMatches(Rest(frame), vyn::TrailerKind::Keyed, h.m_nSequence,
                                        vyn::ProcessFrameKeys()));
    }
    CVynChatMessage_InDesk_OnStart early;
    early.m_strText = "你好";
    early.m_record.m_nTextLength = 4;
    MessageBuffer frame = PackDeskChatOnStart(early);
    EXPECT_EQ(ReceivedHeader(FrameBytes(frame)).m_nType, 1509);
    // A fixed trailer does not depend on the sequence number, so 0 will do here.
    EXPECT_TRUE(vyn::TrailerMatches(Rest(frame), vyn::TrailerKind::Fixed, 0, vyn::ProcessFrameKeys()));
}

TEST_F(FrameTest, ALineReadsBackFromItsFrame) {
    CVynChatMessage_InDesk sent = Line("大家好，出牌快点");
    MessageBuffer frame = PackDeskChat(sent);
    const std::vector<BYTE> rest = Rest(frame);
    CVynChatMessage_InDesk got;
    ASSERT_TRUE(Unpack(got, rest));
    EXPECT_EQ(got.m_strText, "大家好，出牌快点");
    EXPECT_EQ(got.m_record.m_nSenderId, 4321u);
    EXPECT_EQ(got.m_record.m_nSeat, 2);
    EXPECT_EQ(got.m_record.m_nWatchNo, -1);
    EXPECT_EQ(got.m_record.m_crColor, 0x0000FFu);
    EXPECT_EQ(got.m_record.m_nStyle1, 1);
    // Eight characters at two bytes each: the test relies on a double-byte execution character
    // set, as UTF-8 would give 24.
    EXPECT_EQ(got.m_record.m_nTextLength, 16);
    EXPECT_STREQ(got.m_record.m_szFaceName, "宋体");
}

TEST_F(FrameTest, ShortAndUnterminatedChatBodies) {
    CVynChatMessage_InDesk sent = Line("abc");
    MessageBuffer frame = PackDeskChat(sent);
    const std::vector<BYTE> rest = Rest(frame);
    // Anything shorter than the record and the trailer is dropped and leaves the message as it was.
    for (size_t n = 0; n < 48 + 17; ++n) {
        CVynChatMessage_InDesk got;
        got.m_strText = "kept";
        EXPECT_FALSE(Unpack(got, std::vector<BYTE>(rest.begin(), rest.begin() + long(n)))) << n;
        EXPECT_EQ(got.m_strText, "kept");
    }
    // A record and a trailer alone: an empty line.
    std::vector<BYTE> bare(rest.begin(), rest.begin() + 48);
    // These 17 bytes are no real digest, yet the body is accepted: unpacking only counts the
    // trailer off by its size.
    bare.insert(bare.end(), 17, 0x41);
    CVynChatMessage_InDesk got;
    ASSERT_TRUE(Unpack(got, bare));
    EXPECT_EQ(got.m_strText, "");
    // Text without a NUL stops at the end of the body, never running into the digest.
    std::vector<BYTE> open(rest.begin(), rest.begin() + 48);
    open.insert(open.end(), 10, 'x');
    open.insert(open.end(), 17, 'D');
    // Of 48 + 10 + 17 = 75 bytes, 10 are left for the text. The copied record still says length 3,
    // from "abc", so the text's extent comes from the bytes received and not from that field.
    ASSERT_TRUE(Unpack(got, open));
    EXPECT_EQ(got.m_strText, "xxxxxxxxxx");
}

TEST_F(FrameTest, DamagedChatRestsStayInsideTheirBytes) {
    CVynChatMessage_InDesk sent = Line(std::string(120, 'z'));
    MessageBuffer frame = PackDeskChat(sent);
    const std::vector<BYTE> rest = Rest(frame);
    std::mt19937 rng(99);
    for (int round = 0; round < 3000; ++round) {
        std::vector<BYTE> damaged(rest.begin(), rest.begin() + long(rng() % (rest.size() + 1)));
        for (int n = int(rng() % 5); n > 0 && !damaged.empty(); --n)
            damaged[rng() % damaged.size()] = BYTE(rng());
        CVynChatMessage_InDesk got;
        const BOOL ok = Unpack(got, damaged);
        // Only the size decides, 48 record bytes plus 17 trailer bytes; damaged contents alone do
        // not make unpacking fail.
        EXPECT_EQ(ok, damaged.size() >= 65 ? TRUE : FALSE) << round;
        if (ok) {
            // An undamaged rest has 186 bytes, which leaves 121 for the text and its NUL. A zero
            // among them ends the text sooner, hence an upper bound.
            EXPECT_LE(size_t(got.m_strText.GetLength()), damaged.size() - 65) << round;
        }
    }
}
