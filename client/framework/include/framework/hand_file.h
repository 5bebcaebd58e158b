// A saved hand: who saved it, a title, the subtype and seat count, the players at the desk and every play
// and pass, written through an archive. The file is little-endian with no magic, version or header, and
// nothing follows the last play:
//
//     owner id (4), title (text), subtype (2), seat count (2),
//     person count P (4), P person entries, play count N (4), N play entries.
//
// A text is a length prefix (one byte below 255; 0xFF and 16 bits up to 65533; else 0xFF, 0xFFFF and 32
// bits) and that many CP936 bytes without a terminator. A play entry is hand (2), trick (2), seat (2), card
// count C (4) and C times colour (4) and value (4). A person entry is listed in hand_file.cpp beside the code
// that writes it.
//
// Reading refuses a damaged file with a CArchiveException*: endOfFile when a count or text length announces
// more than the bytes left (checked before anything is allocated), badIndex when a count of persons or plays
// is beyond kMaxEntries, a card is not a card, a play holds more cards than two decks, a seat is not below
// the seat count (1 to 4) or a trick number is out of range. A refused file changes nothing.
#pragma once

#include "records/person.h"
#include "rules/card.h"

#include "platform/mfc/archive.h"
#include "platform/mfc/cstring.h"

#include <cstdint>
#include <vector>

// One play or pass of a hand (a pass has no cards).
struct PlayRecord {
    int16_t m_nHandNo = 0;
    int16_t m_nTrickNo = 0;
    int16_t m_nSeat = 0;
    std::vector<card> m_vCards;

    // One play entry, either direction.
    void SerializePlay(CArchive& ar);

    friend bool operator==(const PlayRecord& a, const PlayRecord& b) {
        if (a.m_nHandNo != b.m_nHandNo || a.m_nTrickNo != b.m_nTrickNo || a.m_nSeat != b.m_nSeat)
            return false;
        if (a.m_vCards.size() != b.m_vCards.size()) return false;
        for (size_t i = 0; i < a.m_vCards.size(); ++i)
            if (a.m_vCards[i].m_nColor != b.m_vCards[i].m_nColor ||
                a.m_vCards[i].m_nValue != b.m_vCards[i].m_nValue)
                return false;
        return true;
    }
};

// One person entry of a PersonRecord, either direction; texts read are cut to their field less one byte.
void SerializePerson(PersonRecord& person, CArchive& ar);

class CHandStorage {
public:
    CHandStorage() = default;
    virtual ~CHandStorage() = default;

    // Storing: writes the file from the members. Loading: reads it and appends the persons and plays read.
    virtual void Serialize(CArchive& ar);
    // The same without the play count and the plays.
    virtual void SerializeWithoutPlays(CArchive& ar);

    int32_t m_nOwnerId = 0;
    CString m_strHandTitle;
    int16_t m_nHandSubType = 0;
    int16_t m_nHandSeatCount = 0;
    std::vector<PersonRecord> m_vHandPersons;
    std::vector<PlayRecord> m_vHandPlays;

    static constexpr int16_t kMaxSeatCount = 4;
    // Persons or plays: far more than a hand holds; the review counts its plays in 16 bits.
    static constexpr DWORD kMaxEntries = 32767;
    // More tricks than two decks can make.
    static constexpr int16_t kMaxTrickNo = 255;

private:
    void SerializeAll(CArchive& ar, bool withPlays);
};

// What a saved hand holds besides its title, subtype, seat count and plays: copies of the players (status 4)
// at my desk in list order, and as owner the id of the one among them at my seat (0 when there is none).
void SetHandPersons(CHandStorage& hand, const std::vector<PersonRecord*>& persons, short myDesk,
                    short mySeat);

// Every card the seat played, in play order (a seat's hand at the start, once the hand is over).
std::vector<card> CardsOfSeat(const std::vector<PlayRecord>& plays, short seat);
