#include "frame_test.h"

#include <cstring>
#include <memory>

using namespace frametest;
using vyn::TrailerKind;

namespace {

// Computed once outside this code (MD5 of the documented inputs) with the test values of frame_test.h.
const char kKeepAlive[] = "05e7000000000011000000644bbe28abbcb85f45bf8cb50eecefd83000000000"
                          "bde0b5c4ece857739c3c718c3c6ad34000";
const char kPlayerExit[] = "05f600000000001980000000432f53956b378595901c4d48ba2fa01c00000000"
                           "00012345000200010c61675a38e566bc37b09aab7c874b1f00";
const char kEnterTable[] = "05dd000000000021000000018acfc82420535f587939c6b9cd21682700000000"
                           "0001234500070001ffff00020001000386433ddce7d42ffce64cd544791ba053"
                           "00";
const std::vector<BYTE> kExitBody = FromHex("0001234500020001");
const std::vector<BYTE> kEnterBody = FromHex("0001234500070001ffff000200010003");

// Verifies body and trailer given in a heap block of exactly their size.
BOOL Verify(const MessageHeader& h, const std::vector<BYTE>& rest) {
    // Sized exactly, so that a read past the trailer leaves the allocation and can be detected.
    auto copy = std::make_unique<BYTE[]>(rest.size());
    if (!rest.empty()) std::memcpy(copy.get(), rest.data(), rest.size());
    return VerifyMessageCheck(h, DWORD(rest.size()), copy.get());
}

std::vector<BYTE> Rest(const std::vector<BYTE>& frame) {
    // Without this guard, begin() + 32 would point past the end of a short frame.
    if (frame.size() < 32) return {};
    return std::vector<BYTE>(frame.begin() + 32, frame.end());
}

} // namespace

TEST_F(FrameTest, GoldenKeepAlive) {
    // The counter holds the last number given out, so this frame gets 100.
    vyn::SetSequenceCounter(99);
    MessageHeader h{};
    h.m_nType = 1511;
    // There is no body, so the length is the 17 trailer bytes alone. The header stays in host
    // order, since BuildHeaderOnlyMessage does the conversion that Send leaves to HeaderToNet.
    h.m_nLength = 17;
    MessageBuffer m = BuildHeaderOnlyMessage(h);
    ASSERT_EQ(m.GetFrameLength(), 49u);
    EXPECT_EQ(FrameBytes(m), FromHex(kKeepAlive));
    EXPECT_EQ(m.GetFrame()[49], 0) << "the unsent byte after the trailer";
}

TEST_F(FrameTest, GoldenKeyedAndFixedFrames) {
    // The next number is 0x80000000, which shows that the top bit goes through as part of an
    // unsigned value.
    vyn::SetSequenceCounter(0x7FFFFFFF);
    MessageBuffer exit = Send(1526, kExitBody, TrailerKind::Keyed);
    EXPECT_EQ(FrameBytes(exit), FromHex(kPlayerExit));
    vyn::SetSequenceCounter(0);
    MessageBuffer enter = Send(1501, kEnterBody, TrailerKind::Fixed);
    EXPECT_EQ(FrameBytes(enter), FromHex(kEnterTable));
    // The frame is 32 + 16 + 17 = 65 bytes long, so index 65 is the first byte after it.
    EXPECT_EQ(enter.GetFrame()[65], 0);
}

TEST_F(FrameTest, TwoPartBodiesAreDigestedAsOne) {
    for (TrailerKind kind : {TrailerKind::Keyed, TrailerKind::Fixed}) {
        vyn::SetSequenceCounter(0x7FFFFFFF);
        MessageBuffer whole = Send(1526, kEnterBody, kind);
        vyn::SetSequenceCounter(0x7FFFFFFF);
        MessageHeader h{};
        h.m_nType = 1526;
        h.m_nLength = DWORD(kEnterBody.size() + 17);
        MessageBuffer copy;
        HeaderToNet(h, copy);
        MessageBuffer parts(h, vyn::kHeaderBytes, kEnterBody.data(), 5, kEnterBody.data() + 5,
                            kEnterBody.size() - 5, kind);
        EXPECT_EQ(FrameBytes(parts), FrameBytes(whole));
    }
}

TEST_F(FrameTest, HeaderToNetDrawsConsecutiveNumbersAndLeavesACopy) {
    vyn::SetSequenceCounter(41);
    MessageHeader h{};
    h.m_nType = 1526;
    h.m_nLength = 25;
    h.m_nReserved = 0xFFFF; // never sent
    MessageBuffer copy;
    HeaderToNet(h, copy);
    ASSERT_EQ(copy.GetFrameLength(), 32u);
    EXPECT_EQ(std::memcmp(copy.GetFrame(), &h, 32), 0);
    EXPECT_EQ(h.m_nReserved, 0);
    // HeaderToNet has converted h in place, so its fields are read from a copy turned back to host
    // order.
    MessageHeader back = h;
    HeaderToHost(back);
    EXPECT_EQ(back.m_nType, 1526);
    EXPECT_EQ(back.m_nLength, 25u);
    EXPECT_EQ(back.m_nSequence, 42u);
    EXPECT_EQ(NextSequence(), 43u);
    EXPECT_EQ(vyn::GetSequenceCounter(), 43u);
}

TEST_F(FrameTest, ComputeMessageCheckGivesTheTrailers) {
    const auto exit = FromHex(kPlayerExit);
    MessageDigest d;
    // Offset 8 is the header's sequence number, still in network order. The overload used further
    // down takes no such pointer and gives the fixed trailer.
    ComputeMessageCheck(d, exit.data() + 8, kExitBody.size(), kExitBody.data());
    // The trailer follows the body: 32 + 8 = 40 here, and 32 + 16 = 48 for the other frame.
    EXPECT_EQ(std::memcmp(&d, exit.data() + 40, 17), 0);
    const auto enter = FromHex(kEnterTable);
    ComputeMessageCheck(d, kEnterBody.size(), kEnterBody.data());
    EXPECT_EQ(std::memcmp(&d, enter.data() + 48, 17), 0);
}

TEST_F(FrameTest, CheckAcceptsGoodFramesAndRefusesChangedOnes) {
    const auto exit = FromHex(kPlayerExit);
    const MessageHeader h = ReceivedHeader(exit);
    EXPECT_EQ(Verify(h, Rest(exit)), TRUE);

    auto body = Rest(exit);
    body[3] ^= 0x01;
    EXPECT_EQ(Verify(h, body), FALSE) << "changed body";
    MessageHeader otherSeq = h;
    otherSeq.m_nSequence += 1;
    EXPECT_EQ(Verify(otherSeq, Rest(exit)), FALSE) << "other sequence number";
    vyn::SetLoginValue(kLogin + 1);
    EXPECT_EQ(Verify(h, Rest(exit)), FALSE) << "other login value";
    // Put back at once, since the checks below expect the digest to match again.
    vyn::SetLoginValue(kLogin);

    auto trailerZero = Rest(exit);
    ASSERT_FALSE(trailerZero.empty());
    trailerZero.back() = 0x77;
    EXPECT_EQ(Verify(h, trailerZero), TRUE) << "the 17th trailer byte is not compared";
    auto badHeaderDigest = exit;
    // Offset 12 lies just past the sequence number, in the digest the header carries.
    badHeaderDigest[12] ^= 0xFF;
    EXPECT_EQ(Verify(ReceivedHeader(badHeaderDigest), Rest(badHeaderDigest)), TRUE)
        << "header digest unchecked";
}

TEST_F(FrameTest, KeepAliveAndFixedTrailersMatchTheirOwnKind) {
    const auto keep = FromHex(kKeepAlive), enter = FromHex(kEnterTable);
    const vyn::FrameKeys keys{kValues, kLogin};
    EXPECT_TRUE(vyn::TrailerMatches(Rest(keep), TrailerKind::Keyed, 100, keys));
    EXPECT_FALSE(vyn::TrailerMatches(Rest(keep), TrailerKind::Keyed, 101, keys));
    EXPECT_TRUE(vyn::TrailerMatches(Rest(enter), TrailerKind::Fixed, 1, keys));
    EXPECT_FALSE(vyn::TrailerMatches(Rest(enter), TrailerKind::Keyed, 1, keys));
    // A frame built before the login reply carries login value 0.
    vyn::SetLoginValue(0);
    vyn::SetSequenceCounter(4);
    MessageBuffer early = Send(1526, kExitBody, TrailerKind::Keyed);
    const auto frame = FrameBytes(early);
    // Building and checking both use login value 0 here. Once the value changes, the same frame no
    // longer matches, as the other-login case above shows.
    EXPECT_EQ(Verify(ReceivedHeader(frame), Rest(frame)), TRUE);
}

TEST_F(FrameTest, ExemptTypesPassWithAnyTrailerAndOthersDoNot) {
    const WORD exempt[] = {1502, 1503, 1504, 1506, 1507, 1509, 1510, 1511, 1516, 1527, 1533, 2502, 2503, 2504,
                           2506, 2507, 2509, 2510, 2511, 2516, 2527, 2533, 2551, 2556, 2557, 2559, 2561};
    // Thirty bytes are enough for a trailer, so types not listed are refused for their digest and
    // not for their size.
    const std::vector<BYTE> junk(30, 0xEE);
    for (WORD base : {1500, 2500}) {
        for (WORD type = base; type < base + 100; ++type) {
            const bool listed = std::find(std::begin(exempt), std::end(exempt), type) != std::end(exempt);
            MessageHeader h{};
            h.m_nType = type;
            h.m_nLength = DWORD(junk.size());
            EXPECT_EQ(Verify(h, junk), listed ? TRUE : FALSE) << type;
            EXPECT_EQ(vyn::IsCheckExempt(type), listed) << type;
        }
    }
}

TEST_F(FrameTest, RestShorterThanATrailerFailsWithoutReading) {
    MessageHeader h{};
    // This type is not exempt, so it cannot pass on its number alone.
    h.m_nType = 1526;
    for (size_t n = 0; n < 17; ++n) EXPECT_EQ(Verify(h, std::vector<BYTE>(n, 0)), FALSE) << n;
    // A length of 40 would be enough, so the null pointer itself has to cause the refusal.
    EXPECT_EQ(VerifyMessageCheck(h, 40, nullptr), FALSE);
}
