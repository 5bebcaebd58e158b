// Invoke by dispatch id reaches the same methods as the vtable.
#include "control/showboard.h"

// Ties each dispatch id to a call kind and to a thunk for the method. The getter and setter of a
// property share one id and are told apart by the kind alone. A method added to the interface
// needs its own entry here, or the map offers no way to call it by id.
std::span<const CShowBoard::DispEntry> CShowBoard::DispatchMap() {
    namespace d = ShowBoardDisp;
    using C = CShowBoard;
    // Picture takes three entries because assigning by reference and by value are separate call
    // kinds in Automation; put_Picture forwards to putref_Picture, so both end in the same code.
    static constexpr DispEntry map[] = {
        PropGet<d::BackColor, &C::get_BackColor>,
        PropPut<d::BackColor, &C::put_BackColor>,
        PropGet<d::ForeColor, &C::get_ForeColor>,
        PropPut<d::ForeColor, &C::put_ForeColor>,
        PropGet<d::Picture, &C::get_Picture>,
        DispEntry{d::Picture, DISPATCH_PROPERTYPUTREF, &plat::DispThunk<C, &C::putref_Picture>},
        DispEntry{d::Picture, DISPATCH_PROPERTYPUT, &plat::DispThunk<C, &C::put_Picture>},
        Method<d::AddString, &C::AddString>,
        Method<d::Redraw, &C::Redraw>,
        Method<d::AddOneIcon, &C::AddOneIcon>,
        Method<d::AddPoke, &C::AddPoke>,
        Method<d::AddOneRow, &C::AddOneRow>,
        Method<d::AddCards, &C::AddCards>,
        Method<d::SetColor, &C::SetColor>,
        Method<d::InitScrollBar, &C::InitScrollBar>,
        Method<d::SetString, &C::SetString>,
        Method<d::SetIcon, &C::SetIcon>,
        Method<d::DeleteAllCards, &C::DeleteAllCards>,
        Method<d::SetCardBitmap, &C::SetCardBitmap>,
        Method<d::SetRowHeight, &C::SetRowHeight>,
        Method<d::SetTimerStyle, &C::SetTimerStyle>,
        Method<d::SetTimerOut, &C::SetTimerOut>,
        Method<d::SetAlign, &C::SetAlign>,
        Method<d::Setup, &C::Setup>,
        Method<d::AddCardsToOneRow, &C::AddCardsToOneRow>,
        Method<d::DeleteAllCardsFromRow, &C::DeleteAllCardsFromRow>,
        Method<d::SetTrump, &C::SetTrump>,
        Method<d::DeleteCards, &C::DeleteCards>,
        Method<d::SetFocus, &C::SetFocus>,
        Method<d::SetBkBitmap, &C::SetBkBitmap>,
        Method<d::SetTextColor, &C::SetTextColor>,
        Method<d::SetSmallCardBitmap, &C::SetSmallCardBitmap>,
        Method<d::AddSmallPoke, &C::AddSmallPoke>,
        Method<d::AddPoke_WithTop, &C::AddPoke_WithTop>,
        Method<d::AddString_WithTop, &C::AddString_WithTop>,
        Method<d::FocusMe, &C::FocusMe>,
    };
    // The span only points at the array, which is static and therefore outlives the call.
    return map;
}
