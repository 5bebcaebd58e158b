// A play table that only listens: each landlord handler call becomes one line of text, numbers in decimal
// and card bytes in hex ("-" none). OnPlayed answers what the message says about the trick.
#pragma once

#include "game/landlord_messages.h"

#include <string>

namespace landlordtest {

// Two lowercase digits for each byte, high half first: 0x3A becomes "3a". An empty span gives "-"
// rather than nothing, so a line keeps its number of fields when it is split at spaces.
inline std::string Hex(landlord::CardBytes bytes) {
    if (bytes.empty()) return "-";
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (BYTE b : bytes) out += digits[b >> 4], out += digits[b & 15];
    return out;
}

class Recorder : public landlord::LandlordMessageTarget {
public:
    // Lets a test tell a dropped body (0 calls) from a handled one (exactly 1).
    int calls = 0;
    // Holds just the latest line; a second call overwrites the first.
    std::string last;

    void OnStartResult(int16_t hand, int16_t result) override { Note("start " + N(hand) + " " + N(result)); }
    void ShowStartSign(int16_t seat) override { Note("ready " + N(seat)); }
    void OnNewHand(int16_t first, landlord::CardBytes mine) override {
        Note("newhand " + N(first) + " " + Hex(mine));
    }
    void OnBid(int16_t seat, int16_t next, int16_t bid) override {
        Note("bid " + N(seat) + " " + N(next) + " " + N(bid));
    }
    void OnLordDecided(int16_t seat, int16_t bid, landlord::CardBytes bottom) override {
        Note("lord " + N(seat) + " " + N(bid) + " " + Hex(bottom));
    }
    void ShowExposedCards(int16_t seat, landlord::CardBytes cards) override {
        Note("exposed " + N(seat) + " " + Hex(cards));
    }
    // The answer is a plain yes or no, so a trick-over value of 2 still returns TRUE. The wire
    // tool prints " trickover" when the dispatcher reports that outcome.
    BOOL OnPlayed(const PlayedRecord& r, landlord::CardBytes cards) override {
        Note("played " + N(r.m_nSeat) + " " + Hex(cards) + " " + N(r.m_nNextSeat) + " " + N(r.m_nTrickOver) +
             " " + N(r.m_nPassOff) + " " + N(r.m_nCardsLeft));
        return r.m_nTrickOver != 0;
    }
    // Seats brings its own leading spaces, so two seats might read "result 0304 0:05 1:-".
    void OnHandResult(landlord::CardBytes bottom, const std::vector<landlord::SeatCards>& left) override {
        Note("result " + Hex(bottom) + Seats(left));
    }
    void OnScoreInfo(const ScoresRecord& r) override {
        std::string s = "scores";
        // Each array is written whole before the next one, four scores, then four totals and so
        // on, giving 20 numbers whatever the number of seats in play.
        for (const int32_t* a : {r.m_nScore, r.m_nTotal, r.m_nWins, r.m_nLosses, r.m_nDraws})
            for (int i = 0; i < 4; ++i) s += " " + N(a[i]);
        Note(s);
    }
    void OnSeatStates(int16_t hand, std::span<const int16_t> states) override {
        Note("states " + N(hand) + List(states));
    }
    // The bids vary in number and no count is written; the hand is the last field, so the bids are
    // whatever stands between the turn and it.
    void OnDeal(const DealRecord& r, std::span<const int16_t> bids, landlord::CardBytes mine) override {
        Note("deal " + N(r.m_nHandNo) + " " + N(r.m_nTurn) + List(bids) + " " + Hex(mine));
    }
    void OnRecoverState(const RecoverStateRecord& r, landlord::CardBytes mine,
                        const std::vector<landlord::SeatCards>& trick) override {
        Note("recover " + N(r.m_nHandNo) + " " + N(r.m_nTricksDone) + " " + N(r.m_nLordSeat) + " " +
             N(r.m_nBid) + " " + N(r.m_nTurn) + " " + N(r.m_nNoPass) +
             List(std::span<const int16_t>(r.m_nCardsLeft, 4)) + " " + Hex(mine) + Seats(trick));
    }

private:
    template <typename V> static std::string N(V v) { return std::to_string(v); }
    // Each number brings its own leading space, so an empty list adds nothing to the line.
    static std::string List(std::span<const int16_t> v) {
        std::string s;
        for (int16_t x : v) s += " " + N(x);
        return s;
    }
    // A seat without cards still appears, as " 2:-" for seat 2.
    static std::string Seats(const std::vector<landlord::SeatCards>& seats) {
        std::string s;
        for (const auto& c : seats) s += " " + N(c.seat) + ":" + Hex(c.cards);
        return s;
    }
    // Each handler above ends up here once, which keeps the count and the text in step.
    void Note(std::string s) { ++calls, last = std::move(s); }
};

} // namespace landlordtest
