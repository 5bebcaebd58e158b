// The plays of a saved hand, read apart from the play table so the hand file's records stay its own.
#pragma once

#include <rules/card.h>

#include <cstdint>
#include <vector>

namespace landlord {

struct SavedPlay {
    int16_t hand = 0;
    int16_t trick = 0;
    int16_t seat = 0;
    std::vector<card> cards;
};

// Every play of the file in order. Raises the file's CFileException* when it cannot be opened and the
// archive's CArchiveException* when it is damaged or ends early.
std::vector<SavedPlay> ReadSavedPlays(const char* path);

} // namespace landlord
