// The landlord game's course as the server's messages bring it: deal, bidding, landlord and bottom cards,
// plays and passes, the end of a hand and the scores. Seats are the server's; loc() maps them to the table.
#include "desk/landlord_felt_desk_imp.h"

#include <framework/globals.h>
#include <framework/person_list_imp.h>
#include <framework/person_store.h>
#include <framework/seat_map.h>
#include <platform/com.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

using namespace LandlordDeskTimers;

namespace {

constexpr short kAtTable = vyn::kPlayingStatus;

// For a watcher the table is still drawn, but bids, bottom cards and plays are not handed to the
// rules engine.
bool IsPlayer() {
    return g_bIsPlayer != 0;
}

// What the hand's history keeps of a play: its cards that are cards. A byte that is none (0, or one beyond
// the card code) is shown as it came but never recorded, so that a saved hand always loads.
std::vector<card> Recorded(const std::vector<card>& cards) {
    std::vector<card> kept;
    std::copy_if(cards.begin(), cards.end(), std::back_inserter(kept), vyn::IsValidCard);
    return kept;
}

} // namespace

CString CLandLordFeltDeskImp::NameAtMyDesk(short seat) {
    PersonRecord* me = GetMe();
    // Without an own record the desk is given as -1. A seat where nobody is found yields an empty
    // string, whereas NameOfSeat yields a single blank.
    PersonRecord* p = FindPersonAtDesk(me ? me->deskno : -1, seat, kAtTable);
    return p ? CString(p->nickname) : CString();
}

CString CLandLordFeltDeskImp::NameOfSeat(short seat) {
    PersonRecord* p = FindPersonBySeat(seat, kAtTable);
    return p ? CString(p->nickname) : CString(" ");
}

// The reference points into m_vTricks and holds only until that vector changes, so callers append
// to it at once and do not keep it.
std::vector<TrickPlay>& CLandLordFeltDeskImp::CurrentTrick() {
    // A watcher who came in mid-hand, or a hand whose bidding all passed, has no trick yet.
    if (m_vTricks.empty()) m_vTricks.emplace_back();
    return m_vTricks.back();
}

void CLandLordFeltDeskImp::DealCards(short count, const char* bytes) {
    // Emptied before DealMyCards, so that no card of the previous hand stays in the engine beside
    // the new ones.
    m_pIArithmetic.Call(&IArithmetic::DeleteAllFromMyHand);
    DealMyCards(count, bytes);
    m_pITable.Call(&ITable::SetDealNum, SHORT(-1), SHORT(count));
}

// Table and engine get the same place, so both agree on who bids first. The board shows a blank
// name and 0 until OnLordDecided fills them in.
void CLandLordFeltDeskImp::StartBidding(short seat) {
    const short loc = GetLocFromSeatNo(seat);
    m_pITable.Call(&ITable::StartDeclare, loc);
    m_pIArithmetic.Call(&IArithmetic::StartDeclare, loc);
    if (m_pLordBoard) {
        m_pLordBoard->SetLordLine(" ");
        m_pLordBoard->SetScoreLine(0);
    }
}

void CLandLordFeltDeskImp::OnBid(short seat, short next, short bid) {
    const short loc = GetLocFromSeatNo(seat);
    // -1 means that nobody bids next. It is not a seat, so it is passed on without being mapped.
    const short nextLoc = next == -1 ? -1 : GetLocFromSeatNo(next);
    m_pITable.Call(&ITable::SetDeclareScore, loc, bid);
    m_pITable.Call(&ITable::StartDeclare, nextLoc);
    // The engine takes bids through the same call as plays: the bid goes where ShowPlay puts the
    // card count, and the card pointer is null.
    if (IsPlayer()) m_pIArithmetic.Call(&IArithmetic::SetRecvCards, loc, loc, nextLoc, bid, nullptr);
}

// The landlord also leads the first trick, so one place serves both SetLord and StartOneTrick.
void CLandLordFeltDeskImp::OnLordDecided(short seat, short bid) {
    const short loc = GetLocFromSeatNo(seat);
    m_pITable.Call(&ITable::SetLord, loc, bid);
    m_pIArithmetic.Call(&IArithmetic::SetDeclareScore, loc, bid);
    m_pITable.Call(&ITable::StartOneTrick, loc);
    m_pIArithmetic.Call(&IArithmetic::StartOneTrick, loc);
    if (m_pTrickBoard) m_pTrickBoard->ClearCardLines();
    m_pITable.Call(&ITable::ShowButtons);
    m_pITable.Call(&ITable::LightExpose, SHORT(1));
    PersonRecord* me = GetMe();
    // Only the landlord's own table lights the send button; LightGuoPai goes off with it because
    // he opens the trick.
    if (me && me->seatno == seat) {
        m_pITable.Call(&ITable::LightSend, SHORT(1));
        m_pITable.Call(&ITable::LightGuoPai, SHORT(0));
    }
    if (m_pLordBoard) {
        m_pLordBoard->SetLordLine(NameAtMyDesk(seat));
        m_pLordBoard->SetScoreLine(bid);
    }
}

// The bottom cards go to the landlord's place on every table, but to the engine only for a player.
void CLandLordFeltDeskImp::ShowBottomCards(short seat, landlord::CardBytes bytes) {
    std::vector<card> cards;
    FromCharsToCards(short(bytes.size()), reinterpret_cast<const char*>(bytes.data()), cards);
    const short loc = GetLocFromSeatNo(seat);
    m_pITable.Call(&ITable::SetLastCards, loc, SHORT(cards.size()), cards.data());
    if (IsPlayer()) m_pIArithmetic.Call(&IArithmetic::SetLastCards, loc, SHORT(cards.size()), cards.data());
}

// Display only: neither the engine nor the recorded plays learn of exposed cards.
void CLandLordFeltDeskImp::ShowExposedCards(short seat, landlord::CardBytes bytes) {
    std::vector<card> cards;
    FromCharsToCards(short(bytes.size()), reinterpret_cast<const char*>(bytes.data()), cards);
    m_pITable.Call(&ITable::ExposeCards, GetLocFromSeatNo(seat), SHORT(cards.size()), cards.data());
}

// Three cases: a closing pass starts the next trick at once, a closing play stays on view until a
// timer fires, and any other play hands the turn on. TRUE comes back only from the second.
BOOL CLandLordFeltDeskImp::OnPlayed(const PlayedRecord& played, landlord::CardBytes cards) {
    const short s = played.m_nSeat, n = played.m_nNextSeat;
    BOOL over = FALSE;
    if (played.m_nTrickOver == 1 && cards.empty()) {
        StartNextTrick(n); // the closing pass is neither shown nor recorded
    } else if (played.m_nTrickOver == 1) {
        // The server's count is set as it is, not worked out by subtraction, so a play that was
        // missed cannot leave it wrong.
        m_pITable.Call(&ITable::SetDealNum, GetLocFromSeatNo(s), played.m_nCardsLeft);
        ShowPlay(s, n, cards);
        if (n == GetMySeatNo() && IsPlayer()) {
            m_pITable.Call(&ITable::LightSend, SHORT(0));
            m_pITable.Call(&ITable::LightGuoPai, SHORT(0));
        }
        // OnTimer receives nothing but the timer's id, so the leader waits here; OnTimer passes it
        // to StartNextTrick and then sets it back to -1.
        m_nNextLeadSeat = n;
        if (m_pParentWnd) m_pParentWnd->SetTimer(kNextTrick, kNextTrickDelay);
        over = TRUE;
    } else {
        m_pITable.Call(&ITable::SetDealNum, GetLocFromSeatNo(s), played.m_nCardsLeft);
        ShowPlay(s, n, cards);
        m_pITable.Call(&ITable::StartChoice, n == -1 ? SHORT(-1) : GetLocFromSeatNo(n));
    }
    // Comes after all three cases, so the server's order to switch passing off has the last word
    // over what they did to the button.
    if (played.m_nPassOff) m_pITable.Call(&ITable::LightGuoPai, SHORT(0));
    return over;
}

void CLandLordFeltDeskImp::ShowPlay(short s, short n, landlord::CardBytes bytes) {
    SHORT hand = 0, trick = 0;
    m_pIArithmetic.Call(&IArithmetic::GetHandNo, &hand);
    m_pIArithmetic.Call(&IArithmetic::GetTrickNo, &trick);
    // The engine counts the tricks and m_nTrickNo remembers the last number seen here. With 3
    // remembered and 4 reported, ShowTrick runs at the first play of trick 4 and not again for the
    // later ones.
    if (trick != m_nTrickNo) {
        m_nTrickNo = trick;
        ShowTrick();
    }
    const short nl = n == -1 ? -1 : GetLocFromSeatNo(n);
    const short l = GetLocFromSeatNo(s);
    if (!bytes.empty()) {
        std::vector<card> cards;
        FromCharsToCards(short(bytes.size()), reinterpret_cast<const char*>(bytes.data()), cards);
        const SHORT c = SHORT(cards.size());
        // The trick keeps the cards as they came, while the history keeps valid ones only: three
        // bytes of which one is 0 give three cards here and two in m_vPlays.
        CurrentTrick().push_back({s, cards});
        m_vPlays.push_back({hand, trick, s, Recorded(cards)});
        // These values stand if the engine's call fails, and the cards are then shown in the order
        // they came.
        SHORT groups = 0;
        card* sorted = nullptr;
        m_pIArithmetic.Call(&IArithmetic::ReturnSortedCards, c, cards.data(), &groups, &sorted);
        // With a single group, or no sorted list, the original order is used and the next argument
        // is 1; otherwise the engine's order is used with 0.
        if (groups == 1 || !sorted) {
            m_pITable.Call(&ITable::SetRecvCards, l, c, cards.data(), SHORT(1), SHORT(1), SHORT(0), SHORT(0));
        } else {
            m_pITable.Call(&ITable::SetRecvCards, l, c, sorted, SHORT(0), SHORT(1), SHORT(0), SHORT(0));
        }
        // The engine's list is COM task memory that the caller must free, and only after the table
        // has been given it.
        if (sorted) CoTaskMemFree(sorted);
        if (IsPlayer()) m_pIArithmetic.Call(&IArithmetic::SetRecvCards, l, l, nl, c, cards.data());
        if (m_pTrickBoard) m_pTrickBoard->AddCardLine(NameOfSeat(s), c, cards.data(), 10, 25, 2, 0, 0);
        PlayWave("IDW_SEND");
    } else {
        // A pass that is shown gets its own entry without cards; table and engine are told of zero
        // cards.
        m_vPlays.push_back({hand, trick, s, {}});
        m_pITable.Call(&ITable::SetRecvCards, l, SHORT(0), nullptr, SHORT(0), SHORT(1), SHORT(0), SHORT(0));
        if (IsPlayer()) m_pIArithmetic.Call(&IArithmetic::SetRecvCards, l, l, nl, SHORT(0), nullptr);
    }
    // Place 0 is the user's own, so the signal sounds when the turn comes to this player; -1, for
    // no next seat, does not match.
    if (nl == 0 && IsPlayer()) PlayWave("IDW_ISYOU");
}

// Reached from a closing pass, from the kNextTrick timer and from a recovery with no play on the
// table.
void CLandLordFeltDeskImp::StartNextTrick(short seat) {
    const short loc = GetLocFromSeatNo(seat);
    m_pITable.Call(&ITable::StartOneTrick, loc);
    m_pIArithmetic.Call(&IArithmetic::StartOneTrick, loc);
    if (m_pTrickBoard) m_pTrickBoard->ClearCardLines();
    SHORT trick = 0, hand = 0;
    // Read after StartOneTrick, so the board gets the numbers the engine holds for the new trick.
    m_pIArithmetic.Call(&IArithmetic::GetTrickNo, &trick);
    m_pIArithmetic.Call(&IArithmetic::GetHandNo, &hand);
    if (m_pTrickBoard) m_pTrickBoard->ShowHandAndTrick(hand, trick);
}

void CLandLordFeltDeskImp::OnHandResult(landlord::CardBytes bottom,
                                        const std::vector<landlord::SeatCards>& remaining) {
    // -1 names no place: nobody is to move any more.
    m_pITable.Call(&ITable::StartChoice, SHORT(-1));
    // The hand is over: neither button may stay lit for the next leader the last trick named.
    m_pITable.Call(&ITable::LightSend, SHORT(0));
    m_pITable.Call(&ITable::LightGuoPai, SHORT(0));
    SHORT trick = 0, hand = 0;
    m_pIArithmetic.Call(&IArithmetic::GetTrickNo, &trick);
    m_pIArithmetic.Call(&IArithmetic::GetHandNo, &hand);
    if (m_pTrickBoard) m_pTrickBoard->ClearCardLines();
    std::vector<card> bottomCards;
    FromCharsToCards(short(bottom.size()), reinterpret_cast<const char*>(bottom.data()), bottomCards);
    m_pITable.Call(&ITable::SetLastCardsInLast, SHORT(-1), SHORT(bottomCards.size()), bottomCards.data());
    PersonRecord* me = GetMe();
    for (const landlord::SeatCards& seat : remaining) {
        // A seat that has played all its cards gets neither an entry nor a line on the board.
        if (seat.cards.empty()) continue;
        std::vector<card> cards;
        FromCharsToCards(short(seat.cards.size()), reinterpret_cast<const char*>(seat.cards.data()), cards);
        // Leftover cards are added to the last trick and to the history under its number, even
        // when no name is found for the seat; only the board line needs the person.
        CurrentTrick().push_back({seat.seat, cards});
        m_vPlays.push_back({hand, trick, seat.seat, Recorded(cards)});
        if (PersonRecord* p = FindPersonAtDesk(me ? me->deskno : -1, seat.seat, kAtTable);
            p && m_pTrickBoard) {
            CString text;
            text.Format("%s(%s)", p->nickname, "剩余牌");
            m_pTrickBoard->AddCardLine(text, SHORT(cards.size()), cards.data(), 10, 0, 2, 1, 1);
        }
    }
}

void CLandLordFeltDeskImp_4::OnScoreInfo(const char* body) {
    ScoresRecord scores;
    // The body must hold at least a whole ScoresRecord; copying it avoids reading the fields from
    // an unaligned address.
    std::memcpy(&scores, body, sizeof scores);
    PersonRecord* me = GetMe();
    for (short i = 0; i < 4; ++i) {
        PersonRecord* p = FindPersonAtDesk(me ? me->deskno : -1, i, kAtTable);
        // An empty seat is skipped, so its row on the table is not set.
        if (!p) continue;
        ScoreRowRecord row{};
        // At most 31 bytes of the name are taken, and snprintf ends the text within the field.
        std::snprintf(row.m_szName, sizeof row.m_szName, "%.31s", p->nickname);
        row.m_nValue[0] = scores.m_nScore[i];
        row.m_nValue[1] = scores.m_nTotal[i];
        row.m_nValue[2] = scores.m_nWins[i];
        row.m_nValue[3] = scores.m_nLosses[i];
        row.m_nValue[4] = scores.m_nDraws[i];
        // The person's record takes the running totals, not this hand's score, and must have them
        // before RefreshList below.
        p->gamescore = scores.m_nTotal[i];
        p->winnum = scores.m_nWins[i];
        p->losenum = scores.m_nLosses[i];
        p->equalnum = scores.m_nDraws[i];
        // Only the address of a local row is passed, and it is valid no longer than this turn of
        // the loop.
        m_pITable.Call(&ITable::SetScoreInfo, SHORT(4), i, reinterpret_cast<LONG_PTR>(&row));
    }
    if (m_pPersonList) m_pPersonList->RefreshList();
    m_bMyCardsDealt = 0;
    m_bHandInProgress = 0;
    m_pITable.Call(&ITable::ShowScoreInfo, SHORT(1));
}
