// Invoke by dispatch id reaches the same methods as the vtable.
#include "control/poke.h"

// Supplies the table that ties dispatch ids to CPoke methods, for callers that invoke by id
// instead of through the vtable. Each row pairs an id from PokeDisp with a member pointer as
// template arguments, so a wrong name fails at compile time. The Spare methods have no row.
std::span<const CPoke::DispEntry> CPoke::DispatchMap() {
    namespace d = PokeDisp;
    using C = CPoke;
    // The returned span only points at these rows, so they need static storage; a plain local
    // array would be gone on return.
    static constexpr DispEntry map[] = {
        Method<d::InitCards, &C::InitCards>,
        Method<d::AddCard, &C::AddCard>,
        Method<d::RemoveCard, &C::RemoveCard>,
        Method<d::GetCardAt, &C::GetCardAt>,
        Method<d::GetCardCount, &C::GetCardCount>,
        Method<d::SetCardBitmaps, &C::SetCardBitmaps>,
        Method<d::GetSelectedCards, &C::GetSelectedCards>,
        Method<d::RemoveAllCards, &C::RemoveAllCards>,
        Method<d::AttachWindow, &C::AttachWindow>,
        Method<d::AddCardUnsorted, &C::AddCardUnsorted>,
        Method<d::SetBkColor, &C::SetBkColor>,
        Method<d::SetVertical, &C::SetVertical>,
        Method<d::SetMaxSize, &C::SetMaxSize>,
        Method<d::GetSize, &C::GetSize>,
        Method<d::SetTrump, &C::SetTrump>,
        Method<d::SetTrumpColor, &C::SetTrumpColor>,
        Method<d::Refresh, &C::Refresh>,
        Method<d::Rearrange, &C::Rearrange>,
        Method<d::GetSelectedCount, &C::GetSelectedCount>,
        Method<d::SetSeparate, &C::SetSeparate>,
        Method<d::EchoNotify, &C::EchoNotify>,
        Method<d::SetBkBitmap, &C::SetBkBitmap>,
        Method<d::SortCards, &C::SortCards>,
        Method<d::SetCards, &C::SetCards>,
        Method<d::SetCardsUnsorted, &C::SetCardsUnsorted>,
    };
    return map;
}
