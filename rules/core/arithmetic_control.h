// The rules-engine control without its COM shell: every method of its two interfaces, keeping the engine
// in step with the hand and raising the events through the sink. Card arrays it hands out come from the
// injected allocator and belong to the caller. Until SetSubType has created the engine every method does
// nothing and returns S_OK.
#pragma once

#include "core/arithmetic_events.h"
#include "core/poke_arithmetic.h"

#include <platform/base.h>

#include <cstddef>
#include <memory>

namespace rules {

class CLord;
using CardAllocator = void* (*)(std::size_t bytes);

class ArithmeticControl {
public:
    explicit ArithmeticControl(CardAllocator allocate);
    ~ArithmeticControl();
    ArithmeticControl(const ArithmeticControl&) = delete;
    ArithmeticControl& operator=(const ArithmeticControl&) = delete;

    void SetEventSink(ArithmeticEvents* sink) { m_pSink = sink; }
    CPokeArithmetic* Engine() const { return m_pPokeArithmetic.get(); }

    HRESULT Compare(short myloc, short* whobigger);
    HRESULT IsChuPai(short count, card* cards, short* yes_no, short* isshuaipai);
    HRESULT StartOneHand(short trump_color, short head);
    HRESULT AddCardsToMyHand(short num, card* cards);
    HRESULT StartOneTrick(short loc);
    HRESULT SetRecvCards(short loc, short maxloc, short nextloc, short num, card* cards);
    HRESULT ExitOneTrick();
    HRESULT ExitOneHand(short trump, short realbanker, short nobanker_trump);
    HRESULT StartDeal(short trump, short banker, short detailbanker);
    HRESULT ExitDeal();
    HRESULT GetNextPlayer(short* loc);
    HRESULT SetMyReceiveCards(short loc, short num, card* cards);
    HRESULT DeleteCardsFromMyHand(short count, LONG_PTR cards);
    HRESULT AutoSendCards(short* count, LONG_PTR* cards);
    HRESULT SetPlayerScores(LONG gamescore, LONG wins, LONG losts, LONG equals);
    HRESULT GetPlayerScores(LONG* gamescore, LONG* wins, LONG* losts, LONG* equals);
    HRESULT GetHandNo(short* handno);
    HRESULT SetRecvCardsInRecover(short loc, short maxloc, short nextloc, short num, card* cards);
    HRESULT SetTrickNo(short trickno, short firstloc);
    HRESULT GetTrickNo(short* trickno);
    HRESULT SetHandNo(short handno);
    HRESULT GetLastLocInOneTrick(short* loc);
    HRESULT SetFirstLocInRecover(short loc);
    HRESULT GetDealStatus(short* status);
    HRESULT AddCardsToMyHandWithoutShow(short num, card* cards);
    HRESULT SetLastLocInOneTrick(short loc);
    HRESULT SetMaxLocInOneTrick(short loc);
    HRESULT IsShowChoice(short loc, short* IsShowChoice);
    HRESULT DeleteAllFromMyHand();
    HRESULT SetSubType(short subtype);

    HRESULT StartOneTrickInRecover(short loc);
    HRESULT SetRecvCardsInRecover_AboutMe(short loc, short maxloc, short nextloc, short num, card* cards);
    HRESULT Calculate(short loc, LONG* score);
    HRESULT SetLastCards(short loc, short num, card* cards);
    HRESULT SetDeclareScore(short loc, short score);
    HRESULT SetDeclareScore_MultipleInRecover(short loc, short lord, short score, short multiple);
    HRESULT StartDeclare(short loc);
    HRESULT IsBomb(short* IsBomb);
    HRESULT SetSendedStatus(short islordsend, short isothersend);
    HRESULT ReturnSortedCards(short in_num, card* in_cards, short* num, card** cards);
    HRESULT IsHasDeclareGuoPai(short* isguo);

private:
    CLord* Lord() const;
    // Records a play of the trick: count, cards, joker flag, groups, last location.
    void ClearTrick(CLord& lord, short loc);
    void RecordPlay(CLord& lord, short loc, const CardList& cards);
    void RaiseTurnEvents(short nextloc);
    void RaiseButtons(short issend, short isguo);

    std::unique_ptr<CPokeArithmetic> m_pPokeArithmetic;
    ArithmeticEvents* m_pSink = nullptr;
    CardAllocator m_pAllocate;
    GroupList m_vCheckGroups; // judged selection's groups, kept to spare an allocation per judgement
};

// The num cards at cards; none when num is not positive or there is no array.
CardList CopyCards(short num, const card* cards);

} // namespace rules
