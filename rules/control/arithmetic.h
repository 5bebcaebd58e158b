// The rules-engine control Arithmetic: a thin COM shell over the plain control. Its methods reach the
// engine through the dual interface IArithmetic (vtable or Invoke by dispatch id) and its events go to
// the sinks of _IArithmeticEvents.
#pragma once

#include "core/arithmetic_control.h"

#include <platform/comobj.h>
#include <rules/arithmetic_iface.h>

#include <span>

inline constexpr IID IID_IPropertyNotifySink = plat::MakeGuid("{9BFBBC02-EFF1-101A-84ED-00AA00404D00}");

// Hands the plain control's events to the connection point, one Fire per event.
class ArithmeticEventRaiser final : public rules::ArithmeticEvents {
public:
    explicit ArithmeticEventRaiser(plat::ConnectionPoint& point) : m_point(point) {}

    void StartNewHand(short firstloc) override;
    void StartNewTrick(short loc) override;
    void ExitOneTrick(short trickno, LONG score, short cardnum, LONG_PTR sorecards, short firstloc) override;
    void OnReceiveCards(short maxloc, short nextloc) override;
    void LightSend(short issend) override;
    void LightGuo(short isguo) override;
    void AutoGuoPai() override;
    void AutoDeclare() override;
    void CloseAutoSend() override;

private:
    plat::ConnectionPoint& m_point;
};

class CArithmetic : public plat::Object<CArithmetic, IArithmetic, IConnectionPointContainer> {
public:
    CArithmetic();
    static std::span<const DispEntry> DispatchMap();

    HRESULT STDMETHODCALLTYPE Compare(SHORT myloc, SHORT* whobigger) override;
    HRESULT STDMETHODCALLTYPE IsChuPai(SHORT count, card* cards, SHORT* yes_no, SHORT* isshuaipai) override;
    HRESULT STDMETHODCALLTYPE StartOneHand(SHORT trump_color, SHORT head) override;
    HRESULT STDMETHODCALLTYPE AddCardsToMyHand(SHORT num, card* cards) override;
    HRESULT STDMETHODCALLTYPE StartOneTrick(SHORT loc) override;
    HRESULT STDMETHODCALLTYPE SetRecvCards(SHORT loc, SHORT maxloc, SHORT nextloc, SHORT num,
                                           card* cards) override;
    HRESULT STDMETHODCALLTYPE ExitOneTrick() override;
    HRESULT STDMETHODCALLTYPE ExitOneHand(SHORT trump, SHORT realbanker, SHORT nobanker_trump) override;
    HRESULT STDMETHODCALLTYPE StartDeal(SHORT trump, SHORT banker, SHORT detailbanker) override;
    HRESULT STDMETHODCALLTYPE ExitDeal() override;
    HRESULT STDMETHODCALLTYPE GetNextPlayer(SHORT* loc) override;
    HRESULT STDMETHODCALLTYPE SetMyReceiveCards(SHORT loc, SHORT num, card* cards) override;
    HRESULT STDMETHODCALLTYPE DeleteCardsFromMyHand(SHORT count, LONG_PTR cards) override;
    HRESULT STDMETHODCALLTYPE AutoSendCards(SHORT* count, LONG_PTR* cards) override;
    HRESULT STDMETHODCALLTYPE SetPlayerScores(LONG gamescore, LONG wins, LONG losts, LONG equals) override;
    HRESULT STDMETHODCALLTYPE GetPlayerScores(LONG* gamescore, LONG* wins, LONG* losts,
                                              LONG* equals) override;
    HRESULT STDMETHODCALLTYPE GetHandNo(SHORT* handno) override;
    HRESULT STDMETHODCALLTYPE SetRecvCardsInRecover(SHORT loc, SHORT maxloc, SHORT nextloc, SHORT num,
                                                    card* cards) override;
    HRESULT STDMETHODCALLTYPE SetTrickNo(SHORT trickno, SHORT firstloc) override;
    HRESULT STDMETHODCALLTYPE GetTrickNo(SHORT* trickno) override;
    HRESULT STDMETHODCALLTYPE SetHandNo(SHORT handno) override;
    HRESULT STDMETHODCALLTYPE GetLastLocInOneTrick(SHORT* loc) override;
    HRESULT STDMETHODCALLTYPE SetFirstLocInRecover(SHORT loc) override;
    HRESULT STDMETHODCALLTYPE GetDealStatus(SHORT* status) override;
    HRESULT STDMETHODCALLTYPE AddCardsToMyHandWithoutShow(SHORT num, card* cards) override;
    HRESULT STDMETHODCALLTYPE SetLastLocInOneTrick(SHORT loc) override;
    HRESULT STDMETHODCALLTYPE SetMaxLocInOneTrick(SHORT loc) override;
    HRESULT STDMETHODCALLTYPE IsShowChoice(SHORT loc, SHORT* IsShowChoice) override;
    HRESULT STDMETHODCALLTYPE DeleteAllFromMyHand() override;
    HRESULT STDMETHODCALLTYPE SetSubType(SHORT subtype) override;

    HRESULT STDMETHODCALLTYPE StartOneTrickInRecover(SHORT loc) override;
    HRESULT STDMETHODCALLTYPE SetRecvCardsInRecover_AboutMe(SHORT loc, SHORT maxloc, SHORT nextloc, SHORT num,
                                                            card* cards) override;
    HRESULT STDMETHODCALLTYPE Calculate(SHORT loc, LONG* score) override;
    HRESULT STDMETHODCALLTYPE SetLastCards(SHORT loc, SHORT num, card* cards) override;
    HRESULT STDMETHODCALLTYPE SetDeclareScore(SHORT loc, SHORT score) override;
    HRESULT STDMETHODCALLTYPE SetDeclareScore_MultipleInRecover(SHORT loc, SHORT lord, SHORT score,
                                                                SHORT multiple) override;
    HRESULT STDMETHODCALLTYPE StartDeclare(SHORT loc) override;
    HRESULT STDMETHODCALLTYPE IsBomb(SHORT* IsBomb) override;
    HRESULT STDMETHODCALLTYPE SetSendedStatus(SHORT islordsend, SHORT isothersend) override;
    HRESULT STDMETHODCALLTYPE ReturnSortedCards(SHORT in_num, card* in_cards, SHORT* num,
                                                card** cards) override;
    HRESULT STDMETHODCALLTYPE IsHasDeclareGuoPai(SHORT* isguo) override;

private:
    plat::ConnectionPoint m_events{this, DIID__IArithmeticEvents};
    plat::ConnectionPoint m_propertyNotify{this, IID_IPropertyNotifySink}; // nothing is ever announced
    ArithmeticEventRaiser m_raiser{m_events};
    rules::ArithmeticControl m_control;
};
