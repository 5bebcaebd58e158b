#include "game/landlord_messages.h"

#include <framework/card_code.h>
#include <framework/table_messages.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace landlord {

CardBytes CountedCards(const BYTE* field, size_t width, int16_t count) {
    return CardBytes(field, count <= 0 ? 0 : std::min(size_t(count), width));
}

CardBytes TerminatedCards(const BYTE* field, size_t width) {
    return CardBytes(field, size_t(std::find(field, field + width, BYTE(0)) - field));
}

std::vector<BYTE> RemainingCards(CardBytes first, CardBytes second) {
    std::vector<BYTE> left(first.begin(), first.end());
    for (BYTE played : second) {
        const card c = vyn::CardFromByte(played);
        auto it = std::find_if(left.begin(), left.end(), [&](BYTE b) {
            const card d = vyn::CardFromByte(b);
            return d.m_nColor == c.m_nColor && d.m_nValue == c.m_nValue;
        });
        if (it != left.end()) left.erase(it);
    }
    return left;
}

bool IsHeaderLengthSane(const MessageHeader& header) {
    return header.m_nLength >= vyn::kTrailerBytes && header.m_nLength <= 32767;
}

namespace {

using T = LandlordMessageTarget;
using vyn::BodyReader;

bool IsSeat(int16_t seat, int16_t seatCount) {
    return seat >= 0 && seat < seatCount;
}
bool IsSeatOrNone(int16_t seat, int16_t seatCount) {
    return seat == -1 || IsSeat(seat, seatCount);
}
// The low 16 bits of a 32-bit bid.
int16_t Low16(int32_t v) {
    return int16_t(uint16_t(uint32_t(v)));
}
// Seats whose entries a four-entry array holds.
size_t Entries(int16_t seatCount) {
    return size_t(std::clamp<int16_t>(seatCount, 0, 4));
}
// The number of records announced, none for a negative count.
size_t Announced(int16_t n) {
    return n < 0 ? 0 : size_t(n);
}

// A body too short for its fixed record is dropped.
template <typename Record, Dispatched (*Handle)(const Record&, BodyReader&, int16_t, T&)>
constexpr LandlordMessage Entry(WORD type, size_t recordSize = 0) {
    return {type, sizeof(Record), recordSize,
            vyn::ReadRecord<Record, Handle, Dispatched::kDropped, int16_t, T&>};
}

// 701, 6 bytes: +2 hand number; +4 start result.
Dispatched GameStart(const GameStartRecord& r, BodyReader&, int16_t, T& t) {
    t.OnStartResult(r.m_nHandNo, r.m_nResult);
    return Dispatched::kHandled;
}

// 702, 4 bytes: +0 the ready seat.
Dispatched Ready(const ReadyRecord& r, BodyReader&, int16_t seats, T& t) {
    if (!IsSeat(r.m_nSeat, seats)) return Dispatched::kDropped;
    t.ShowStartSign(r.m_nSeat);
    return Dispatched::kHandled;
}

// 706, 42 bytes: +2 first bidder; +4 count; +6 36 card bytes.
Dispatched NewHand(const NewHandRecord& r, BodyReader&, int16_t seats, T& t) {
    if (!IsSeat(r.m_nFirstBidder, seats)) return Dispatched::kDropped;
    t.OnNewHand(r.m_nFirstBidder, CountedCards(r.m_cards, kCardField, r.m_nCount));
    return Dispatched::kHandled;
}

// 711, 8 bytes: +0 seat; +2 next seat or -1; +4 bid (i32, low 16 bits used).
Dispatched Declare(const DeclareRecord& r, BodyReader&, int16_t seats, T& t) {
    if (!IsSeat(r.m_nSeat, seats) || !IsSeatOrNone(r.m_nNextSeat, seats)) return Dispatched::kDropped;
    t.OnBid(r.m_nSeat, r.m_nNextSeat, Low16(r.m_nBid));
    return Dispatched::kHandled;
}

// 712, 20 bytes: +0 landlord; +4 bid (i32, low 16 bits used); +8 count; +10 10 bottom card bytes.
Dispatched Lord(const LordRecord& r, BodyReader&, int16_t seats, T& t) {
    if (!IsSeat(r.m_nSeat, seats)) return Dispatched::kDropped;
    t.OnLordDecided(r.m_nSeat, Low16(r.m_nBid), CountedCards(r.m_cards, kBottomField, r.m_nCount));
    return Dispatched::kHandled;
}

// 714, 40 bytes: +0 seat; +4 36 card bytes up to a zero byte.
Dispatched ExposedCards(const ExposedCardsRecord& r, BodyReader&, int16_t seats, T& t) {
    if (!IsSeat(r.m_nSeat, seats)) return Dispatched::kDropped;
    t.ShowExposedCards(r.m_nSeat, TerminatedCards(r.m_cards, kCardField));
    return Dispatched::kHandled;
}

// 717, 48 bytes: +0 seat; +2 count, 0 a pass; +4 36 card bytes; +40 next seat; +42 trick over; +44 pass
// button off; +46 cards left. After the hand's last play nobody is next: -1 is let through.
Dispatched Played(const PlayedRecord& r, BodyReader&, int16_t seats, T& t) {
    if (!IsSeat(r.m_nSeat, seats) || !IsSeatOrNone(r.m_nNextSeat, seats)) return Dispatched::kDropped;
    const BOOL over = t.OnPlayed(r, CountedCards(r.m_cards, kCardField, r.m_nCount));
    return over ? Dispatched::kTrickOver : Dispatched::kHandled;
}

// 721, 20 bytes: +8 10 bottom card bytes up to a zero byte; +18 the number of 74-byte records: +0 seat; +2
// its hand; +38 what it played. A record of a seat outside the table is left out.
Dispatched HandResult(const HandResultRecord& r, BodyReader& body, int16_t seats, T& t) {
    const size_t n = Announced(r.m_nRecords);
    if (body.Left() / sizeof(HandResultSeatRecord) < n) return Dispatched::kDropped;
    std::vector<SeatCards> remaining;
    HandResultSeatRecord s;
    for (size_t i = 0; i < n && body.Read(s); ++i) {
        if (!IsSeat(s.m_nSeat, seats)) continue;
        remaining.push_back({s.m_nSeat, RemainingCards(TerminatedCards(s.m_hand, kCardField),
                                                       TerminatedCards(s.m_played, kCardField))});
    }
    t.OnHandResult(TerminatedCards(r.m_bottom, kBottomField), remaining);
    return Dispatched::kHandled;
}

// 723, 80 bytes: five arrays of four i32.
Dispatched Scores(const ScoresRecord& r, BodyReader&, int16_t, T& t) {
    t.OnScoreInfo(r);
    return Dispatched::kHandled;
}

// 731, 10 bytes: +0 hand number; +2 four states, the first seat-count of them read.
Dispatched SeatStates(const SeatStatesRecord& r, BodyReader&, int16_t seats, T& t) {
    t.OnSeatStates(r.m_nHandNo, std::span<const int16_t>(r.m_nState, Entries(seats)));
    return Dispatched::kHandled;
}

// 732, 48 bytes: +0 hand number; +2 the seat to bid; +4 four bids; +12 36 card bytes up to a zero byte.
Dispatched Deal(const DealRecord& r, BodyReader&, int16_t seats, T& t) {
    if (!IsSeat(r.m_nTurn, seats)) return Dispatched::kDropped;
    t.OnDeal(r, std::span<const int16_t>(r.m_nBid, Entries(seats)), TerminatedCards(r.m_cards, kCardField));
    return Dispatched::kHandled;
}

// 733, 108 bytes: +4 landlord; +12 the seat to move, negative when nobody is (after the hand's last play);
// +16 my hand as dealt and +52 what I played, each up to a zero byte; +106 the number of 40-byte play
// records: +0 seat; +2 count; +4 36 card bytes. A play of a seat outside the table is left out.
Dispatched RecoverState(const RecoverStateRecord& r, BodyReader& body, int16_t seats, T& t) {
    if (!IsSeat(r.m_nLordSeat, seats) || r.m_nTurn >= seats) return Dispatched::kDropped;
    const size_t n = Announced(r.m_nRecords);
    if (body.Left() / sizeof(RecoverPlayRecord) < n) return Dispatched::kDropped;
    std::vector<SeatCards> trick;
    RecoverPlayRecord p;
    for (size_t i = 0; i < n && body.Read(p); ++i) {
        if (!IsSeat(p.m_nSeat, seats)) continue;
        const CardBytes cards = CountedCards(p.m_cards, kCardField, p.m_nCount);
        trick.push_back({p.m_nSeat, std::vector<BYTE>(cards.begin(), cards.end())});
    }
    const std::vector<BYTE> mine =
        RemainingCards(TerminatedCards(r.m_dealt, kCardField), TerminatedCards(r.m_played, kCardField));
    t.OnRecoverState(r, mine, trick);
    return Dispatched::kHandled;
}

// Sorted by type; the types only the client sends (713, 716) have no entry.
constexpr LandlordMessage kMessages[] = {
    Entry<GameStartRecord, GameStart>(MSG_GAME_START),
    Entry<ReadyRecord, Ready>(MSG_READY),
    Entry<NewHandRecord, NewHand>(MSG_NEW_HAND),
    Entry<DeclareRecord, Declare>(MSG_DECLARE),
    Entry<LordRecord, Lord>(MSG_LORD),
    Entry<ExposedCardsRecord, ExposedCards>(MSG_EXPOSED_CARDS),
    Entry<PlayedRecord, Played>(MSG_PLAYED),
    Entry<HandResultRecord, HandResult>(MSG_HAND_RESULT, sizeof(HandResultSeatRecord)),
    Entry<ScoresRecord, Scores>(MSG_SCORES),
    Entry<SeatStatesRecord, SeatStates>(MSG_SEAT_STATES),
    Entry<DealRecord, Deal>(MSG_DEAL),
    Entry<RecoverStateRecord, RecoverState>(MSG_RECOVER_STATE, sizeof(RecoverPlayRecord)),
};
static_assert(vyn::SortedByType(kMessages));
constexpr vyn::MessageTable<LandlordMessage> kTable(kMessages);

} // namespace

std::span<const LandlordMessage> LandlordMessages() {
    return kTable.Entries();
}

const LandlordMessage* FindLandlordMessage(WORD type) {
    return kTable.Find(type);
}

Dispatched DispatchLandlordMessage(WORD type, std::span<const BYTE> body, int16_t seatCount,
                                   LandlordMessageTarget& target) {
    return kTable.Dispatch(type, body, Dispatched::kNotLandlord, seatCount, target);
}

} // namespace landlord

using vyn::PackBody;
using vyn::TrailerKind;

MessageBuffer PackReady(int16_t seat) {
    SeatSignalBody body;
    body.m_nSeat = seat;
    return PackBody(MSG_READY, body, TrailerKind::Keyed);
}

MessageBuffer PackExpose(int16_t seat) {
    SeatSignalBody body;
    body.m_nSeat = seat;
    return PackBody(MSG_EXPOSE, body, TrailerKind::Keyed);
}

MessageBuffer PackDeclare(int16_t seat, int16_t nextSeat, int32_t bid) {
    DeclareBody body;
    body.m_nSeat = seat;
    body.m_nNextSeat = nextSeat;
    body.m_nBid = bid;
    return PackBody(MSG_DECLARE, body, TrailerKind::Keyed);
}

std::optional<MessageBuffer> PackPlay(int16_t seat, int16_t count, landlord::CardBytes cards) {
    if (count < 0 || !landlord::IsPlayWithinLimit(size_t(count)) ||
        !landlord::IsPlayWithinLimit(cards.size()))
        return std::nullopt;
    PlayBody body;
    body.m_nSeat = seat;
    body.m_nCount = count;
    if (!cards.empty()) std::memcpy(body.m_cards, cards.data(), cards.size());
    return PackBody(MSG_PLAY, body, TrailerKind::Keyed);
}

MessageBuffer PackPass(int16_t seat) {
    PlayBody body;
    body.m_nSeat = seat;
    return PackBody(MSG_PLAY, body, TrailerKind::Keyed);
}
