// Invoke by dispatch id reaches the same methods as the vtable.
#include "control/arithmetic.h"

// Serves calls that arrive with a dispatch id instead of a vtable slot. Each row ties one id to
// one member function of the class, so both routes run the same body. The id, not the position in
// the table, names the method, so what matters when editing a row is that its two halves stay
// paired.
std::span<const CArithmetic::DispEntry> CArithmetic::DispatchMap() {
    namespace d = ArithmeticDisp;
    using C = CArithmetic;
    // Both arguments of a row are template arguments, so the table is built at compile time and
    // needs no set-up at run time. It must stay static: the function hands out a view of the
    // array, which would dangle if the array lived on the stack.
    static constexpr DispEntry map[] = {
        Method<d::Compare, &C::Compare>,
        Method<d::IsChuPai, &C::IsChuPai>,
        Method<d::StartOneHand, &C::StartOneHand>,
        Method<d::AddCardsToMyHand, &C::AddCardsToMyHand>,
        Method<d::StartOneTrick, &C::StartOneTrick>,
        Method<d::SetRecvCards, &C::SetRecvCards>,
        Method<d::ExitOneTrick, &C::ExitOneTrick>,
        Method<d::ExitOneHand, &C::ExitOneHand>,
        Method<d::StartDeal, &C::StartDeal>,
        Method<d::ExitDeal, &C::ExitDeal>,
        Method<d::GetNextPlayer, &C::GetNextPlayer>,
        Method<d::SetMyReceiveCards, &C::SetMyReceiveCards>,
        Method<d::DeleteCardsFromMyHand, &C::DeleteCardsFromMyHand>,
        Method<d::AutoSendCards, &C::AutoSendCards>,
        Method<d::SetPlayerScores, &C::SetPlayerScores>,
        Method<d::GetPlayerScores, &C::GetPlayerScores>,
        Method<d::GetHandNo, &C::GetHandNo>,
        Method<d::SetRecvCardsInRecover, &C::SetRecvCardsInRecover>,
        Method<d::SetTrickNo, &C::SetTrickNo>,
        Method<d::GetTrickNo, &C::GetTrickNo>,
        Method<d::SetHandNo, &C::SetHandNo>,
        Method<d::GetLastLocInOneTrick, &C::GetLastLocInOneTrick>,
        Method<d::SetFirstLocInRecover, &C::SetFirstLocInRecover>,
        Method<d::GetDealStatus, &C::GetDealStatus>,
        Method<d::AddCardsToMyHandWithoutShow, &C::AddCardsToMyHandWithoutShow>,
        Method<d::SetLastLocInOneTrick, &C::SetLastLocInOneTrick>,
        Method<d::SetMaxLocInOneTrick, &C::SetMaxLocInOneTrick>,
        Method<d::IsShowChoice, &C::IsShowChoice>,
        Method<d::DeleteAllFromMyHand, &C::DeleteAllFromMyHand>,
        Method<d::SetSubType, &C::SetSubType>,
        Method<d::StartOneTrickInRecover, &C::StartOneTrickInRecover>,
        Method<d::SetRecvCardsInRecover_AboutMe, &C::SetRecvCardsInRecover_AboutMe>,
        Method<d::Calculate, &C::Calculate>,
        Method<d::SetLastCards, &C::SetLastCards>,
        Method<d::SetDeclareScore, &C::SetDeclareScore>,
        Method<d::SetDeclareScore_MultipleInRecover, &C::SetDeclareScore_MultipleInRecover>,
        Method<d::StartDeclare, &C::StartDeclare>,
        Method<d::IsBomb, &C::IsBomb>,
        Method<d::SetSendedStatus, &C::SetSendedStatus>,
        Method<d::ReturnSortedCards, &C::ReturnSortedCards>,
        Method<d::IsHasDeclareGuoPai, &C::IsHasDeclareGuoPai>,
    };
    // The array converts to a span that takes its length from the array type, so a new row needs
    // no count changed elsewhere.
    return map;
}
