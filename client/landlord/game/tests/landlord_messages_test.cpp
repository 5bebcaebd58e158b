// The landlord messages: golden frames of every sent type, the faults a peer can put in a body (counts past
// their field, seats outside the table, announced records that are not there) and the header's length check.
// Every received field against an independent packer is the Python test's.
#include "recorder.h"

#include <framework/check_values.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using landlord::Dispatched;
using landlordtest::Hex;
using landlordtest::Recorder;

namespace {

const vyn::CheckValues kValues = {{'T', 'e', 'S', 't'}, 0x01020304, 0xA0B0C0D0, 0x0F1E2D3C};
constexpr DWORD kLogin = 0x11223344;

std::vector<BYTE> FromHex(const std::string& hex) {
    std::vector<BYTE> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(BYTE(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string FrameHex(MessageBuffer& m) {
    return Hex(landlord::CardBytes(m.GetFrame(), m.GetFrameLength()));
}

// The body in a heap block of exactly its size, so the sanitizers see a read past it.
Dispatched Dispatch(WORD type, const std::vector<BYTE>& body, Recorder& r, int16_t seats = 4) {
    auto block = std::make_unique<BYTE[]>(body.size() + 1);
    if (!body.empty()) std::memcpy(block.get(), body.data(), body.size());
    return landlord::DispatchLandlordMessage(type, std::span<const BYTE>(block.get(), body.size()), seats, r);
}

class LandlordFrames : public ::testing::Test {
protected:
    void SetUp() override {
        vyn::SetCheckValues(kValues);
        vyn::SetLoginValue(kLogin);
        vyn::SetSequenceCounter(20);
    }
};

} // namespace

TEST_F(LandlordFrames, GoldenFrameOfEverySentMessage) {
    const BYTE three[] = {4, 56, 57};
    MessageBuffer frames[5] = {PackReady(2), PackExpose(3), PackDeclare(1, -1, 3), *PackPlay(0, 3, three),
                               PackPass(3)};
    // Header (type, length = body + 17, sequence 21 on, digest), body, keyed trailer.
    const char* golden[] = {
        "02be00000000001500000015ae40e7dbc5b247ba2439541eca7d5aa90000000000020001473628114787ae6293ec729a0c4c"
        "26c300",
        "02c900000000001500000016c44f41f69916b8d2d949b475c50c685f0000000000030001ce6b6977c32a9312fecea4e350eb"
        "6f6000",
        "02c7000000000019000000173d224845a6ea1c3213bbe0be809ac1c3000000000001ffff00000003ebc62d2b087b67560aee"
        "14f3b54928c500",
        "02cc0000000000390000001849c19d1999f822786653ca722bcf1a5000000000000000030438390000000000000000000000"
        "00000000000000000000000000000000000000000000342ba6e2e2c4b72e464980cc9778ced600",
        "02cc0000000000390000001985eff714934510df2d0ccbafbca619be00000000000300000000000000000000000000000000"
        "000000000000000000000000000000000000000000003aff2cbc286207a4883e313584771f4e00",
    };
    for (int i = 0; i < 5; ++i) EXPECT_EQ(FrameHex(frames[i]), golden[i]) << i;
    EXPECT_EQ(vyn::GetSequenceCounter(), 25u);
}

TEST_F(LandlordFrames, APlayAbove35CardsIsRefusedBeforeANumberIsTaken) {
    std::vector<BYTE> cards(36, 4);
    EXPECT_FALSE(landlord::IsPlayWithinLimit(36));
    EXPECT_FALSE(PackPlay(1, 36, cards).has_value());
    EXPECT_EQ(vyn::GetSequenceCounter(), 20u);
    cards.pop_back();
    auto play = PackPlay(1, 35, cards);
    ASSERT_TRUE(play.has_value());
    const BYTE* body = play->GetFrame() + 32;
    EXPECT_EQ(body[3], 35);
    EXPECT_EQ(body[4 + 34], 4);
    EXPECT_EQ(body[4 + 35], 0) << "the field always ends in a zero byte";
}

// The count field carries the count of cards played, also when fewer bytes came out of them (a card outside
// the card code has none).
TEST_F(LandlordFrames, APlaysCountIsTheCountOfItsCards) {
    const BYTE two[] = {4, 56};
    auto play = PackPlay(1, 3, two);
    ASSERT_TRUE(play.has_value());
    const BYTE* body = play->GetFrame() + 32;
    EXPECT_EQ(body[3], 3);
    EXPECT_EQ(std::vector<BYTE>(body + 4, body + 7), (std::vector<BYTE>{4, 56, 0}));
}

TEST(LandlordHeader, LengthsOutsideTheFrameAreABrokenStream) {
    const struct {
        DWORD length;
        bool sane;
    } cases[] = {{0, false},    {16, false},    {17, true},         {17 + 108, true},
                 {32767, true}, {32768, false}, {0xFFFFFFFF, false}};
    for (auto c : cases) {
        MessageHeader h{};
        h.m_nLength = c.length;
        EXPECT_EQ(landlord::IsHeaderLengthSane(h), c.sane) << c.length;
    }
}

TEST(LandlordBodies, CountsAreClampedToTheirFieldAndNegativeCountsReadNothing) {
    Recorder r;
    std::vector<BYTE> newHand(42, 0);
    newHand[3] = 1, newHand[5] = 54; // 54 cards announced, 36 bytes in the field
    for (size_t i = 6; i < 42; ++i) newHand[i] = BYTE(i);
    ASSERT_EQ(Dispatch(MSG_NEW_HAND, newHand, r), Dispatched::kHandled);
    EXPECT_EQ(r.last, "newhand 1 " + Hex(landlord::CardBytes(newHand).subspan(6)));

    std::vector<BYTE> lord = FromHex("0002000000000003"
                                     "7fff"
                                     "0405060708090a0b0c0d");
    ASSERT_EQ(Dispatch(MSG_LORD, lord, r), Dispatched::kHandled);
    EXPECT_EQ(r.last, "lord 2 3 0405060708090a0b0c0d");

    std::vector<BYTE> played(48, 0);
    played[2] = 0x80; // count -32768
    played[4] = 9;
    played[41] = 1;
    ASSERT_EQ(Dispatch(MSG_PLAYED, played, r), Dispatched::kHandled);
    EXPECT_EQ(r.last, "played 0 - 1 0 0 0") << "cards beyond the count are not read";

    // A card string without a zero byte ends at its field's end.
    std::vector<BYTE> shown(40, 7);
    shown[0] = 0, shown[1] = 1;
    ASSERT_EQ(Dispatch(MSG_EXPOSED_CARDS, shown, r), Dispatched::kHandled);
    EXPECT_EQ(r.last, "exposed 1 " + Hex(landlord::CardBytes(shown).subspan(4)));
}

TEST(LandlordBodies, SeatsOutsideTheTableAreDropped) {
    const struct {
        WORD type;
        std::string body;
        int16_t seats;
        bool taken;
    } cases[] = {
        {MSG_READY, "00020001", 3, true},
        {MSG_READY, "00030001", 3, false},
        {MSG_READY, "ffff0001", 4, false},
        {MSG_DECLARE, "0001ffff00000001", 4, true}, // nobody bids next
        {MSG_DECLARE, "ffff000200000001", 4, false},
        {MSG_DECLARE, "0001000400000001", 4, false},
        {MSG_LORD, "0004" + std::string(36, '0'), 4, false},
        {MSG_EXPOSED_CARDS, "0009" + std::string(76, '0'), 4, false},
        {MSG_NEW_HAND, "00000003" + std::string(76, '0'), 3, false},
        {MSG_DEAL, "00010005" + std::string(88, '0'), 4, false},
        // 733's seat to move: -1 after the hand's last play, never a seat beyond the table.
        {MSG_RECOVER_STATE, std::string(24, '0') + "ffff" + std::string(188, '0'), 4, true},
        {MSG_RECOVER_STATE, std::string(24, '0') + "0003" + std::string(188, '0'), 4, true},
        {MSG_RECOVER_STATE, std::string(24, '0') + "0004" + std::string(188, '0'), 4, false},
    };
    for (const auto& c : cases) {
        Recorder r;
        const Dispatched d = Dispatch(c.type, FromHex(c.body), r, c.seats);
        EXPECT_EQ(d, c.taken ? Dispatched::kHandled : Dispatched::kDropped) << c.type << " " << c.body;
        EXPECT_EQ(r.calls, c.taken ? 1 : 0);
    }

    // A play of a seat outside the table, or naming such a seat next; -1 next is the hand's last play.
    std::vector<BYTE> played(48, 0);
    Recorder r;
    played[1] = 4;
    EXPECT_EQ(Dispatch(MSG_PLAYED, played, r), Dispatched::kDropped);
    played[1] = 2, played[40] = 0xFF, played[41] = 0xFF;
    EXPECT_EQ(Dispatch(MSG_PLAYED, played, r), Dispatched::kHandled);
    played[41] = 0xFE;
    EXPECT_EQ(Dispatch(MSG_PLAYED, played, r), Dispatched::kDropped);
}

TEST(LandlordBodies, RecordsOfUnknownSeatsAreLeftOutAndShortListsDropped) {
    // 721 with three records, the second of seat 7.
    std::vector<BYTE> result(20, 0);
    result[8] = 4, result[19] = 3;
    for (int16_t seat : {0, 7, 2}) {
        std::vector<BYTE> rec(74, 0);
        rec[1] = BYTE(seat), rec[2] = 8, rec[3] = 9;
        result.insert(result.end(), rec.begin(), rec.end());
    }
    Recorder r;
    ASSERT_EQ(Dispatch(MSG_HAND_RESULT, result, r, 3), Dispatched::kHandled);
    EXPECT_EQ(r.last, "result 04 0:0809 2:0809");
    result[19] = 4; // announces one more than it holds
    EXPECT_EQ(Dispatch(MSG_HAND_RESULT, result, r, 3), Dispatched::kDropped);
    result[18] = 0x80; // a negative count announces none
    ASSERT_EQ(Dispatch(MSG_HAND_RESULT, result, r, 3), Dispatched::kHandled);
    EXPECT_EQ(r.last, "result 04");

    // 733: a play count past its field is clamped; a landlord outside the table drops the message.
    std::vector<BYTE> state(108, 0);
    state[5] = 1, state[13] = 2, state[16] = 5, state[107] = 1;
    std::vector<BYTE> play(40, 6);
    play[0] = 0, play[1] = 2, play[2] = 0x03, play[3] = 0xE7; // 999 cards
    state.insert(state.end(), play.begin(), play.end());
    ASSERT_EQ(Dispatch(MSG_RECOVER_STATE, state, r), Dispatched::kHandled);
    EXPECT_EQ(r.last, "recover 0 0 1 0 2 0 0 0 0 0 05 2:" + Hex(std::vector<BYTE>(36, 6)));
    state[5] = 4;
    EXPECT_EQ(Dispatch(MSG_RECOVER_STATE, state, r), Dispatched::kDropped);
}

TEST(LandlordBodies, RemainingCardsCancelOneEqualCardPerCardPlayed) {
    const BYTE hand[] = {8, 8, 9, 56, 57};
    const BYTE played[] = {8, 57, 20};
    EXPECT_EQ(landlord::RemainingCards(hand, played), (std::vector<BYTE>{8, 9, 56}));
    EXPECT_TRUE(landlord::RemainingCards(hand, hand).empty());
    EXPECT_EQ(landlord::RemainingCards(hand, {}), std::vector<BYTE>(std::begin(hand), std::end(hand)));
}
