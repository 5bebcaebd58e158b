// The landlord game's own messages, 701 to 733, beside the common table messages. Bodies are fixed records
// in network byte order, 16-bit numbers signed; bids are 32-bit on the wire and used by their low 16 bits.
// Sent bodies are filled in host order and turned just before the frame is built; a received body is copied
// into its record and only the fields a handler reads are turned to host order. Card fields hold the one-byte
// card code, zero-padded: with a count beside them that many bytes are read (never more than the field
// holds), else up to the first zero byte or the field's end.
#pragma once

#include <framework/message.h>
#include <framework/message_table.h>
#include <records/body_reader.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

enum LandlordMessageType : WORD {
    MSG_GAME_START = 701,
    MSG_READY = 702,
    MSG_NEW_HAND = 706,
    MSG_DECLARE = 711,
    MSG_LORD = 712,
    MSG_EXPOSE = 713,
    MSG_EXPOSED_CARDS = 714,
    MSG_PLAY = 716,
    MSG_PLAYED = 717,
    MSG_HAND_RESULT = 721,
    MSG_SCORES = 723,
    MSG_SEAT_STATES = 731,
    MSG_DEAL = 732,
    MSG_RECOVER_STATE = 733,
};

namespace landlord {

constexpr size_t kCardField = 36;   // a hand or a play
constexpr size_t kBottomField = 10; // the bottom cards
// A play travels in a 36-byte field that always ends in a zero byte.
constexpr size_t kMaxPlayCards = 35;

using CardBytes = std::span<const BYTE>;

// The first min(count, width) bytes of a counted field; nothing for a negative count.
CardBytes CountedCards(const BYTE* field, size_t width, int16_t count);
// The bytes of a field up to its first zero byte or its end.
CardBytes TerminatedCards(const BYTE* field, size_t width);
// What a hand still holds: every card of the first set that no card of the second set cancels, each card
// of the second cancelling one equal card (same suit and value) of the first.
std::vector<BYTE> RemainingCards(CardBytes first, CardBytes second);

// The receive loop's check of a header in host order: a length outside 17 ... 32767 is a broken stream.
bool IsHeaderLengthSane(const MessageHeader& header);
// Whether a selection of this many cards can be sent as one play.
inline bool IsPlayWithinLimit(size_t count) {
    return count <= kMaxPlayCards;
}

} // namespace landlord

// ---- Sent bodies ----------------------------------------------------------------------------------------

// MSG_READY 702 and MSG_EXPOSE 713, keyed, 4 bytes: +0 my seat; +2 1.
struct SeatSignalBody {
    int16_t m_nSeat = 0;
    int16_t m_nOne = 1;

    static constexpr size_t GetBodySize() { return 4; }
    void ToNet() { vyn::SwapAll(m_nSeat, m_nOne); }
};
static_assert(sizeof(SeatSignalBody) == 4 && offsetof(SeatSignalBody, m_nOne) == 2);

// MSG_DECLARE 711, keyed, 8 bytes: +0 my seat; +2 the seat that bids next, -1 none; +4 the bid (i32): 0 pass,
// 1 to 3 units.
struct DeclareBody {
    int16_t m_nSeat = 0;
    int16_t m_nNextSeat = -1;
    int32_t m_nBid = 0;

    static constexpr size_t GetBodySize() { return 8; }
    void ToNet() { vyn::SwapAll(m_nSeat, m_nNextSeat, m_nBid); }
};
static_assert(sizeof(DeclareBody) == 8 && offsetof(DeclareBody, m_nBid) == 4);

// MSG_PLAY 716, keyed, 40 bytes: +0 my seat; +2 the number of cards, 0 a pass; +4 36 card bytes, zero-padded.
struct PlayBody {
    int16_t m_nSeat = 0;
    int16_t m_nCount = 0;
    BYTE m_cards[landlord::kCardField] = {};

    static constexpr size_t GetBodySize() { return 40; }
    void ToNet() { vyn::SwapAll(m_nSeat, m_nCount); }
};
static_assert(sizeof(PlayBody) == 40 && offsetof(PlayBody, m_cards) == 4);

// Whole frames (header with the next sequence number, body, keyed trailer): send GetFrameLength() bytes.
MessageBuffer PackReady(int16_t seat);
MessageBuffer PackExpose(int16_t seat);
MessageBuffer PackDeclare(int16_t seat, int16_t nextSeat, int32_t bid);
// A play of count cards with their bytes; nothing (and no sequence number taken) for more than 35 cards.
std::optional<MessageBuffer> PackPlay(int16_t seat, int16_t count, landlord::CardBytes cards);
MessageBuffer PackPass(int16_t seat);

// ---- Received records (the fixed part of each body; only the fields a handler reads are turned) ---------

// MSG_GAME_START 701, 6 bytes: +0 (not read); +2 hand number; +4 start result, 0 failed.
struct GameStartRecord {
    int16_t m_nUnused0;
    int16_t m_nHandNo;
    int16_t m_nResult;
    void ToHost() { vyn::SwapAll(m_nHandNo, m_nResult); }
};
static_assert(sizeof(GameStartRecord) == 6);

// MSG_READY 702, 4 bytes: +0 the ready seat; +2 (not read).
struct ReadyRecord {
    int16_t m_nSeat;
    int16_t m_nUnused2;
    void ToHost() { vyn::SwapAll(m_nSeat); }
};
static_assert(sizeof(ReadyRecord) == 4);

// MSG_NEW_HAND 706, 42 bytes: +0 (not read); +2 the seat that bids first; +4 number of my cards; +6 my cards.
struct NewHandRecord {
    int16_t m_nUnused0;
    int16_t m_nFirstBidder;
    int16_t m_nCount;
    BYTE m_cards[landlord::kCardField];
    void ToHost() { vyn::SwapAll(m_nFirstBidder, m_nCount); }
};
static_assert(sizeof(NewHandRecord) == 42 && offsetof(NewHandRecord, m_cards) == 6);

// MSG_DECLARE 711, 8 bytes: +0 the seat that bid; +2 the seat that bids next, -1 none; +4 the bid (i32).
struct DeclareRecord {
    int16_t m_nSeat;
    int16_t m_nNextSeat;
    int32_t m_nBid;
    void ToHost() { vyn::SwapAll(m_nSeat, m_nNextSeat, m_nBid); }
};
static_assert(sizeof(DeclareRecord) == 8 && offsetof(DeclareRecord, m_nBid) == 4);

// MSG_LORD 712, 20 bytes: +0 the landlord's seat; +2 (not read); +4 winning bid (i32); +8 number of bottom
// cards; +10 10 bottom card bytes.
struct LordRecord {
    int16_t m_nSeat;
    BYTE m_unused2[2];
    int32_t m_nBid;
    int16_t m_nCount;
    BYTE m_cards[landlord::kBottomField];
    void ToHost() { vyn::SwapAll(m_nSeat, m_nBid, m_nCount); }
};
static_assert(sizeof(LordRecord) == 20 && offsetof(LordRecord, m_nCount) == 8);
static_assert(offsetof(LordRecord, m_cards) == 10);

// MSG_EXPOSED_CARDS 714, 40 bytes: +0 seat; +2 (not read); +4 the cards, ended by a zero byte.
struct ExposedCardsRecord {
    int16_t m_nSeat;
    int16_t m_nUnused2;
    BYTE m_cards[landlord::kCardField];
    void ToHost() { vyn::SwapAll(m_nSeat); }
};
static_assert(sizeof(ExposedCardsRecord) == 40);

// MSG_PLAYED 717, 48 bytes: +0 the seat that played; +2 number of cards, 0 a pass; +4 the cards; +40 the seat
// that plays next (leads, after a trick); +42 1 when this play ends the trick; +44 nonzero: pass button off;
// +46 cards left in the hand of the seat that played.
struct PlayedRecord {
    int16_t m_nSeat;
    int16_t m_nCount;
    BYTE m_cards[landlord::kCardField];
    int16_t m_nNextSeat;
    int16_t m_nTrickOver;
    int16_t m_nPassOff;
    int16_t m_nCardsLeft;
    void ToHost() { vyn::SwapAll(m_nSeat, m_nCount, m_nNextSeat, m_nTrickOver, m_nPassOff, m_nCardsLeft); }
};
static_assert(sizeof(PlayedRecord) == 48 && offsetof(PlayedRecord, m_nNextSeat) == 40);
static_assert(offsetof(PlayedRecord, m_nCardsLeft) == 46);

// MSG_HAND_RESULT 721, 20 bytes, then records: +0 (not used); +2 (not read); +4 (i32, not used); +8 the
// bottom cards, ended by a zero byte; +18 the number of records that follow.
struct HandResultRecord {
    int16_t m_nUnused0;
    BYTE m_unused2[2];
    int32_t m_nUnused4;
    BYTE m_bottom[landlord::kBottomField];
    int16_t m_nRecords;
    void ToHost() { vyn::SwapAll(m_nRecords); }
};
static_assert(sizeof(HandResultRecord) == 20 && offsetof(HandResultRecord, m_bottom) == 8);
static_assert(offsetof(HandResultRecord, m_nRecords) == 18);

// One seat of MSG_HAND_RESULT, 74 bytes: +0 seat; +2 its hand; +38 the cards it played; each ended by a
// zero byte.
struct HandResultSeatRecord {
    int16_t m_nSeat;
    BYTE m_hand[landlord::kCardField];
    BYTE m_played[landlord::kCardField];
    void ToHost() { vyn::SwapAll(m_nSeat); }
};
static_assert(sizeof(HandResultSeatRecord) == 74 && offsetof(HandResultSeatRecord, m_played) == 38);

// MSG_SCORES 723, 80 bytes: five arrays of four i32 by seat: this hand's score, the game's total, wins,
// losses, draws.
struct ScoresRecord {
    int32_t m_nScore[4];
    int32_t m_nTotal[4];
    int32_t m_nWins[4];
    int32_t m_nLosses[4];
    int32_t m_nDraws[4];
    void ToHost() {
        for (int32_t* a : {m_nScore, m_nTotal, m_nWins, m_nLosses, m_nDraws})
            for (int i = 0; i < 4; ++i) vyn::Swap(a[i]);
    }
};
static_assert(sizeof(ScoresRecord) == 80 && offsetof(ScoresRecord, m_nDraws) == 64);

// MSG_SEAT_STATES 731, 10 bytes: +0 hand number; +2 the states of seats 0 to 3: -1 not started, 1 ready.
struct SeatStatesRecord {
    int16_t m_nHandNo;
    int16_t m_nState[4];
    void ToHost() { vyn::SwapAll(m_nHandNo, m_nState[0], m_nState[1], m_nState[2], m_nState[3]); }
};
static_assert(sizeof(SeatStatesRecord) == 10);

// MSG_DEAL 732, 48 bytes: +0 hand number; +2 the seat to bid; +4 the bids of seats 0 to 3, negative none yet;
// +12 my cards, ended by a zero byte.
struct DealRecord {
    int16_t m_nHandNo;
    int16_t m_nTurn;
    int16_t m_nBid[4];
    BYTE m_cards[landlord::kCardField];
    void ToHost() { vyn::SwapAll(m_nHandNo, m_nTurn, m_nBid[0], m_nBid[1], m_nBid[2], m_nBid[3]); }
};
static_assert(sizeof(DealRecord) == 48 && offsetof(DealRecord, m_cards) == 12);

// MSG_RECOVER_STATE 733, 108 bytes, then play records: +0 hand number; +2 tricks completed; +4 the landlord's
// seat; +6 (not read); +8 winning bid (i32); +12 the seat to move; +14 nonzero: it may not pass; +16 my hand
// as dealt; +52 the cards I played (each ended by a zero byte); +88 (not read); +98 cards left by seat 0 to
// 3; +106 the number of play records that follow.
struct RecoverStateRecord {
    int16_t m_nHandNo;
    int16_t m_nTricksDone;
    int16_t m_nLordSeat;
    BYTE m_unused6[2];
    int32_t m_nBid;
    int16_t m_nTurn;
    int16_t m_nNoPass;
    BYTE m_dealt[landlord::kCardField];
    BYTE m_played[landlord::kCardField];
    BYTE m_unused88[10];
    int16_t m_nCardsLeft[4];
    int16_t m_nRecords;
    void ToHost() {
        vyn::SwapAll(m_nHandNo, m_nTricksDone, m_nLordSeat, m_nBid, m_nTurn, m_nNoPass, m_nCardsLeft[0],
                     m_nCardsLeft[1], m_nCardsLeft[2], m_nCardsLeft[3], m_nRecords);
    }
};
static_assert(sizeof(RecoverStateRecord) == 108 && offsetof(RecoverStateRecord, m_nBid) == 8);
static_assert(offsetof(RecoverStateRecord, m_dealt) == 16 && offsetof(RecoverStateRecord, m_played) == 52);
static_assert(offsetof(RecoverStateRecord, m_nCardsLeft) == 98 &&
              offsetof(RecoverStateRecord, m_nRecords) == 106);

// One play of MSG_RECOVER_STATE's current trick, 40 bytes: +0 seat; +2 number of cards, 0 a pass; +4 cards.
struct RecoverPlayRecord {
    int16_t m_nSeat;
    int16_t m_nCount;
    BYTE m_cards[landlord::kCardField];
    void ToHost() { vyn::SwapAll(m_nSeat, m_nCount); }
};
static_assert(sizeof(RecoverPlayRecord) == 40);

namespace landlord {

// A seat's cards in a hand's result or a recovered trick.
struct SeatCards {
    int16_t seat;
    std::vector<BYTE> cards;
};

// What the play table does with each landlord message, in host order, seats already checked against the
// table. Card bytes are valid during the call only.
class LandlordMessageTarget {
public:
    virtual ~LandlordMessageTarget() = default;
    virtual void OnStartResult(int16_t hand, int16_t result) = 0;                // 701
    virtual void ShowStartSign(int16_t seat) = 0;                                // 702
    virtual void OnNewHand(int16_t firstBidder, CardBytes mine) = 0;             // 706
    virtual void OnBid(int16_t seat, int16_t nextSeat, int16_t bid) = 0;         // 711
    virtual void OnLordDecided(int16_t seat, int16_t bid, CardBytes bottom) = 0; // 712
    virtual void ShowExposedCards(int16_t seat, CardBytes cards) = 0;            // 714
    virtual BOOL OnPlayed(const PlayedRecord& played, CardBytes cards) = 0;      // 717: trick over
    virtual void OnHandResult(CardBytes bottom, const std::vector<SeatCards>& remaining) = 0; // 721
    virtual void OnScoreInfo(const ScoresRecord& scores) = 0;                                 // 723
    virtual void OnSeatStates(int16_t hand, std::span<const int16_t> states) = 0;             // 731, by seat
    virtual void OnDeal(const DealRecord& deal, std::span<const int16_t> bids, CardBytes mine) = 0; // 732
    // 733: my remaining hand and the current trick's plays in playing order (no cards: a pass).
    virtual void OnRecoverState(const RecoverStateRecord& state, CardBytes remaining,
                                const std::vector<SeatCards>& trick) = 0;
};

enum class Dispatched {
    kHandled,
    kTrickOver, // a 717 whose handler answered that the trick is over
    kDropped,   // too short, too short for its records, or a seat outside the table: nothing was called
    kNotLandlord
};

// One entry per received landlord type: its fixed size, the size of each of its records (0 none) and the
// handler that reads it, given the table's seat count.
using LandlordMessage = vyn::MessageEntry<Dispatched, int16_t, LandlordMessageTarget&>;
std::span<const LandlordMessage> LandlordMessages();
const LandlordMessage* FindLandlordMessage(WORD type);

// Hands a received body (without its trailer) to the target; seatCount is the table's (3 or 4).
Dispatched DispatchLandlordMessage(WORD type, std::span<const BYTE> body, int16_t seatCount,
                                   LandlordMessageTarget& target);

} // namespace landlord
