/*
 * Loads a saved hand through the framework's storage class and returns its plays as values that
 * outlive it.
 */
#include "review_file.h"

#include <framework/hand_file.h>
#include <platform/mfc/file.h>

namespace landlord {

std::vector<SavedPlay> ReadSavedPlays(const char* path) {
    CFile file(path, CFile::modeRead);
    CArchive archive(&file, CArchive::load, 4096);
    CHandStorage hand;
    hand.Serialize(archive);
    archive.Close();
    file.Close();
    std::vector<SavedPlay> plays;
    plays.reserve(hand.m_vHandPlays.size());
    // Not const: the cards are moved out, and `hand` dies on return.
    for (PlayRecord& p : hand.m_vHandPlays)
        plays.push_back({p.m_nHandNo, p.m_nTrickNo, p.m_nSeat, std::move(p.m_vCards)});
    return plays;
}

} // namespace landlord
