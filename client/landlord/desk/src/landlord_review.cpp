// Loading a saved hand at the start of a client started for review: the plays replace the histories and
// every seat's starting hand is rebuilt from them; only mine is shown in my hand.
#include "desk/landlord_felt_desk_imp.h"

#include "services/landlord_services.h"

#include <framework/globals.h>
#include <framework/hand_file.h>
#include <platform/mfc/exception.h>
#include <platform/mfc/file.h>

namespace {

void ShowMessageDialog(const char* text) {
    CMessageDialog dialog(nullptr);
    dialog.SetText(text);
    dialog.DoModal();
}

} // namespace

BOOL CLandLordFeltDeskImp::LoadReview() {
    const CString name = GetReviewFileName();
    m_pITable.Call(&ITable::SetTrump, SHORT(2), SHORT(0));
    CHandStorage hand;
    try {
        CFile file(name, CFile::modeRead);
        CArchive archive(&file, CArchive::load, 4096);
        hand.Serialize(archive);
        archive.Close();
        file.Close();
    } catch (CException* e) {
        // A missing or damaged file leaves the table empty; the user learns why and the start failed.
        char text[256] = {};
        if (!e->GetErrorMessage(text, sizeof text)) text[0] = 0;
        e->Delete();
        ShowMessageDialog(text);
        m_services.MarkStartFailed();
        return FALSE;
    }
    m_vPlays = std::move(hand.m_vHandPlays);
    m_vHands.clear();
    const short mine = GetMySeatNo();
    for (short seat = 0; seat < g_nSeatCount; ++seat) {
        std::vector<card> cards;
        GetHandOfSeat(seat, cards);
        m_vHands.push_back(PlayRecord{0, -1, seat, cards});
        if (seat == mine) ShowMyHand(cards);
    }
    return TRUE;
}
