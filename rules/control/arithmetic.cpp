#include "control/arithmetic.h"

void ArithmeticEventRaiser::StartNewHand(short firstloc) {
    m_point.Fire(ArithmeticEvent::StartNewHand, firstloc);
}
void ArithmeticEventRaiser::StartNewTrick(short loc) {
    m_point.Fire(ArithmeticEvent::StartNewTrick, loc);
}
void ArithmeticEventRaiser::ExitOneTrick(short trickno, LONG score, short cardnum, LONG_PTR sorecards,
                                         short firstloc) {
    m_point.Fire(ArithmeticEvent::ExitOneTrick, trickno, score, cardnum, sorecards, firstloc);
}
void ArithmeticEventRaiser::OnReceiveCards(short maxloc, short nextloc) {
    m_point.Fire(ArithmeticEvent::OnReceiveCards, maxloc, nextloc);
}
void ArithmeticEventRaiser::LightSend(short issend) {
    m_point.Fire(ArithmeticEvent::LightSend, issend);
}
void ArithmeticEventRaiser::LightGuo(short isguo) {
    m_point.Fire(ArithmeticEvent::LightGuo, isguo);
}
void ArithmeticEventRaiser::AutoGuoPai() {
    m_point.Fire(ArithmeticEvent::AutoGuoPai);
}
void ArithmeticEventRaiser::AutoDeclare() {
    m_point.Fire(ArithmeticEvent::AutoDeclare);
}
void ArithmeticEventRaiser::CloseAutoSend() {
    m_point.Fire(ArithmeticEvent::CloseAutoSend);
}

CArithmetic::CArithmetic() : m_control(&CoTaskMemAlloc) {
    m_control.SetEventSink(&m_raiser);
}

// Methods that raise events hold the object: a sink may release it inside an event.
HRESULT CArithmetic::Compare(SHORT myloc, SHORT* whobigger) {
    return m_control.Compare(myloc, whobigger);
}
HRESULT CArithmetic::IsChuPai(SHORT count, card* cards, SHORT* yes_no, SHORT* isshuaipai) {
    return m_control.IsChuPai(count, cards, yes_no, isshuaipai);
}
HRESULT CArithmetic::StartOneHand(SHORT trump_color, SHORT head) {
    auto hold = KeepAlive();
    return m_control.StartOneHand(trump_color, head);
}
HRESULT CArithmetic::AddCardsToMyHand(SHORT num, card* cards) {
    return m_control.AddCardsToMyHand(num, cards);
}
HRESULT CArithmetic::StartOneTrick(SHORT loc) {
    auto hold = KeepAlive();
    return m_control.StartOneTrick(loc);
}
HRESULT CArithmetic::SetRecvCards(SHORT loc, SHORT maxloc, SHORT nextloc, SHORT num, card* cards) {
    auto hold = KeepAlive();
    return m_control.SetRecvCards(loc, maxloc, nextloc, num, cards);
}
HRESULT CArithmetic::ExitOneTrick() {
    auto hold = KeepAlive();
    return m_control.ExitOneTrick();
}
HRESULT CArithmetic::ExitOneHand(SHORT trump, SHORT realbanker, SHORT nobanker_trump) {
    return m_control.ExitOneHand(trump, realbanker, nobanker_trump);
}
HRESULT CArithmetic::StartDeal(SHORT trump, SHORT banker, SHORT detailbanker) {
    return m_control.StartDeal(trump, banker, detailbanker);
}
HRESULT CArithmetic::ExitDeal() {
    return m_control.ExitDeal();
}
HRESULT CArithmetic::GetNextPlayer(SHORT* loc) {
    return m_control.GetNextPlayer(loc);
}
HRESULT CArithmetic::SetMyReceiveCards(SHORT loc, SHORT num, card* cards) {
    return m_control.SetMyReceiveCards(loc, num, cards);
}
HRESULT CArithmetic::DeleteCardsFromMyHand(SHORT count, LONG_PTR cards) {
    return m_control.DeleteCardsFromMyHand(count, cards);
}
HRESULT CArithmetic::AutoSendCards(SHORT* count, LONG_PTR* cards) {
    auto hold = KeepAlive();
    return m_control.AutoSendCards(count, cards);
}
HRESULT CArithmetic::SetPlayerScores(LONG gamescore, LONG wins, LONG losts, LONG equals) {
    return m_control.SetPlayerScores(gamescore, wins, losts, equals);
}
HRESULT CArithmetic::GetPlayerScores(LONG* gamescore, LONG* wins, LONG* losts, LONG* equals) {
    return m_control.GetPlayerScores(gamescore, wins, losts, equals);
}
HRESULT CArithmetic::GetHandNo(SHORT* handno) {
    return m_control.GetHandNo(handno);
}
HRESULT CArithmetic::SetRecvCardsInRecover(SHORT loc, SHORT maxloc, SHORT nextloc, SHORT num, card* cards) {
    return m_control.SetRecvCardsInRecover(loc, maxloc, nextloc, num, cards);
}
HRESULT CArithmetic::SetTrickNo(SHORT trickno, SHORT firstloc) {
    auto hold = KeepAlive();
    return m_control.SetTrickNo(trickno, firstloc);
}
HRESULT CArithmetic::GetTrickNo(SHORT* trickno) {
    return m_control.GetTrickNo(trickno);
}
HRESULT CArithmetic::SetHandNo(SHORT handno) {
    return m_control.SetHandNo(handno);
}
HRESULT CArithmetic::GetLastLocInOneTrick(SHORT* loc) {
    return m_control.GetLastLocInOneTrick(loc);
}
HRESULT CArithmetic::SetFirstLocInRecover(SHORT loc) {
    return m_control.SetFirstLocInRecover(loc);
}
HRESULT CArithmetic::GetDealStatus(SHORT* status) {
    return m_control.GetDealStatus(status);
}
HRESULT CArithmetic::AddCardsToMyHandWithoutShow(SHORT num, card* cards) {
    return m_control.AddCardsToMyHandWithoutShow(num, cards);
}
HRESULT CArithmetic::SetLastLocInOneTrick(SHORT loc) {
    return m_control.SetLastLocInOneTrick(loc);
}
HRESULT CArithmetic::SetMaxLocInOneTrick(SHORT loc) {
    return m_control.SetMaxLocInOneTrick(loc);
}
HRESULT CArithmetic::IsShowChoice(SHORT loc, SHORT* IsShowChoice) {
    return m_control.IsShowChoice(loc, IsShowChoice);
}
HRESULT CArithmetic::DeleteAllFromMyHand() {
    return m_control.DeleteAllFromMyHand();
}
HRESULT CArithmetic::SetSubType(SHORT subtype) {
    return m_control.SetSubType(subtype);
}

HRESULT CArithmetic::StartOneTrickInRecover(SHORT loc) {
    return m_control.StartOneTrickInRecover(loc);
}
HRESULT CArithmetic::SetRecvCardsInRecover_AboutMe(SHORT loc, SHORT maxloc, SHORT nextloc, SHORT num,
                                                   card* cards) {
    auto hold = KeepAlive();
    return m_control.SetRecvCardsInRecover_AboutMe(loc, maxloc, nextloc, num, cards);
}
HRESULT CArithmetic::Calculate(SHORT loc, LONG* score) {
    return m_control.Calculate(loc, score);
}
HRESULT CArithmetic::SetLastCards(SHORT loc, SHORT num, card* cards) {
    return m_control.SetLastCards(loc, num, cards);
}
HRESULT CArithmetic::SetDeclareScore(SHORT loc, SHORT score) {
    return m_control.SetDeclareScore(loc, score);
}
HRESULT CArithmetic::SetDeclareScore_MultipleInRecover(SHORT loc, SHORT lord, SHORT score, SHORT multiple) {
    return m_control.SetDeclareScore_MultipleInRecover(loc, lord, score, multiple);
}
HRESULT CArithmetic::StartDeclare(SHORT loc) {
    return m_control.StartDeclare(loc);
}
HRESULT CArithmetic::IsBomb(SHORT* IsBomb) {
    return m_control.IsBomb(IsBomb);
}
HRESULT CArithmetic::SetSendedStatus(SHORT islordsend, SHORT isothersend) {
    return m_control.SetSendedStatus(islordsend, isothersend);
}
HRESULT CArithmetic::ReturnSortedCards(SHORT in_num, card* in_cards, SHORT* num, card** cards) {
    return m_control.ReturnSortedCards(in_num, in_cards, num, cards);
}
HRESULT CArithmetic::IsHasDeclareGuoPai(SHORT* isguo) {
    return m_control.IsHasDeclareGuoPai(isguo);
}
