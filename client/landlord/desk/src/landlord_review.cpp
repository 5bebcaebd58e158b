// Loading a saved hand at the start of a client started for review: the plays replace the histories and
// every seat's starting hand is rebuilt from them; only mine is shown in my hand.
#include "desk/landlord_felt_desk_imp.h"

#include "landlord_services.h"
#include "review_file.h"

#include <framework/globals.h>
#include <platform/mfc/exception.h>

namespace {

void ShowMessageDialog(const char* text) {
    CMessageDialog dialog(nullptr);
    dialog.SetText(text);
    dialog.DoModal();
}

} // namespace

void CLandLordFeltDeskImp::LoadReview() {
    const CString name = GetReviewFileName();
    m_pITable.Call(&ITable::SetTrump, SHORT(2), SHORT(0));
    std::vector<landlord::SavedPlay> saved;
    try {
        saved = landlord::ReadSavedPlays(name);
    } catch (CException* e) {
        // A missing or damaged file leaves the table empty; the user learns why and the start failed.
        char text[256] = {};
        if (!e->GetErrorMessage(text, sizeof text)) text[0] = 0;
        e->Delete();
        ShowMessageDialog(text);
        GetLandlordServices()->MarkStartFailed();
        return;
    }
    m_vPlays.clear();
    for (landlord::SavedPlay& p : saved) m_vPlays.push_back({p.hand, p.trick, p.seat, std::move(p.cards)});
    m_vHands.clear();
    const short mine = GetMySeatNo();
    for (short i = 0; i < g_nSeatCount; ++i) {
        std::vector<card> cards;
        for (const PlayRecord& p : m_vPlays)
            if (p.m_nSeat == i) cards.insert(cards.end(), p.m_vCards.begin(), p.m_vCards.end());
        m_vHands.push_back({0, -1, i, cards});
        if (i == mine && !cards.empty()) {
            m_pITable.Call(&ITable::DeleteAllFromMyHand);
            m_pITable.Call(&ITable::AddCardsToMyHandWithSort, SHORT(cards.size()), cards.data());
        }
    }
}
