// The rules-engine control's domain: keeping the engine in step with the hand and answering from it,
// raising the events through the sink. Cards come in as spans and go out as values. Until SetSubType has
// created the engine every method does nothing, and those that answer answer nothing (an empty optional).
#pragma once

#include "core/arithmetic_events.h"
#include "core/poke_arithmetic.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace rules {

class CLord;

// The verdict on a selection.
struct Judgement {
    bool playable;
    bool shuaipai; // a throw of several top cards; the landlord rules have none
};

struct AutoMove {
    bool play; // false: pass
    card lowest;
};

struct PlayerScores {
    int32_t gamescore, wins, losts, equals;
};

// A play sorted for display: the number of groups, and the cards group after group unless there is
// only one group.
struct SortedPlay {
    short groups;
    CardList cards;
};

class ArithmeticControl {
public:
    ArithmeticControl();
    ~ArithmeticControl();
    ArithmeticControl(const ArithmeticControl&) = delete;
    ArithmeticControl& operator=(const ArithmeticControl&) = delete;

    void SetEventSink(ArithmeticEvents* sink) { m_pSink = sink; }
    CPokeArithmetic* Engine() const { return m_pPokeArithmetic.get(); }

    // Judges the selection against the trick; the engine notes what IsBomb needs of it.
    std::optional<Judgement> IsChuPai(CardSpan selection);
    // Whether the selection last judged is a bomb or a rocket played over another play.
    std::optional<bool> IsBomb();
    void StartOneHand(short trump_color, short head);
    void AddCardsToMyHand(CardSpan cards);
    void AddCardsToMyHandWithoutShow(CardSpan cards);
    void StartOneTrick(short loc);
    // During bidding num is the bid and cards is empty; afterwards a play of num cards (empty: a pass when
    // num is 0, and a late bid, dropped, when it is not).
    void SetRecvCards(short loc, short maxloc, short nextloc, short num, CardSpan cards);
    void ExitOneTrick();
    void ExitOneHand(short trump, short realbanker, short nobanker_trump);
    void StartDeal(short trump, short banker, short detailbanker);
    void ExitDeal();
    std::optional<short> GetNextPlayer() const;
    void SetMyReceiveCards(short loc, CardSpan cards);
    void DeleteCardsFromMyHand(CardSpan cards);
    // The lowest card of the hand when leading; otherwise a pass, with the event that says why.
    std::optional<AutoMove> AutoSendCards();
    void SetPlayerScores(int32_t gamescore, int32_t wins, int32_t losts, int32_t equals);
    std::optional<PlayerScores> GetPlayerScores() const;
    std::optional<short> GetHandNo() const;
    void SetRecvCardsInRecover(short loc, short maxloc, short nextloc, short num, CardSpan cards);
    void SetTrickNo(short trickno, short firstloc);
    std::optional<short> GetTrickNo() const;
    void SetHandNo(short handno);
    std::optional<short> GetLastLocInOneTrick() const;
    void SetFirstLocInRecover(short loc);
    std::optional<short> GetDealStatus() const;
    void SetLastLocInOneTrick(short loc);
    void SetMaxLocInOneTrick(short loc);
    std::optional<short> IsShowChoice(short loc) const;
    void DeleteAllFromMyHand();
    void SetSubType(short subtype);

    void StartOneTrickInRecover(short loc);
    void SetRecvCardsInRecover_AboutMe(short loc, short maxloc, short nextloc, short num, CardSpan cards);
    std::optional<int32_t> Calculate(short loc) const;
    void SetLastCards(short loc, CardSpan cards);
    void SetDeclareScore(short loc, short score);
    void SetDeclareScore_MultipleInRecover(short loc, short lord, short score, short multiple);
    void StartDeclare(short loc);
    void SetSendedStatus(short islordsend, short isothersend);
    // Nothing for no cards.
    std::optional<SortedPlay> ReturnSortedCards(CardSpan cards);
    std::optional<short> IsHasDeclareGuoPai() const;

private:
    CLord* Lord() const;
    void ClearTrick(CLord& lord, short loc);
    // Records a play of the trick: count, cards, joker flag, groups, last location.
    void RecordPlay(CLord& lord, short loc, CardSpan cards);
    void RaiseTurnEvents(short nextloc);
    void RaiseButtons(short issend, short isguo);

    std::unique_ptr<CPokeArithmetic> m_pPokeArithmetic;
    ArithmeticEvents* m_pSink = nullptr;
};

} // namespace rules
