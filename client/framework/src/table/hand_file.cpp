#include "framework/hand_file.h"

#include "framework/card_code.h"

#include "platform/text.h"

#include <cstring>

namespace {

// The smallest entries the file can hold, to bound each count by the bytes left.
constexpr ULONGLONG kMinPersonBytes = 5 * 1 + 17 * 4 + 17 * 2; // five empty texts and the numbers
constexpr ULONGLONG kMinPlayBytes = 3 * 2 + 4;
constexpr ULONGLONG kCardBytes = 2 * 4;
constexpr DWORD kMaxPlayCards = 108;

[[noreturn]] void Refuse(CArchive& ar, int cause) {
    AfxThrowArchiveException(cause, ar.GetFile() ? ar.GetFile()->GetFilePath().GetString() : nullptr);
}

// Bytes of the file not yet read: the archive hands its unread buffer back to the file first.
ULONGLONG BytesLeft(CArchive& ar) {
    ar.Flush();
    CFile* file = ar.GetFile();
    const ULONGLONG length = file->GetLength(), position = file->GetPosition();
    return length > position ? length - position : 0;
}

// A count of entries, checked before any entry is read or allocated: refused as a truncated file when the
// rest of the file cannot hold that many, as a damaged one when a hand never holds that many.
DWORD ReadCount(CArchive& ar, ULONGLONG minEntryBytes) {
    DWORD n = 0;
    ar >> n;
    if (n > BytesLeft(ar) / minEntryBytes) Refuse(ar, CArchiveException::endOfFile);
    if (n > CHandStorage::kMaxEntries) Refuse(ar, CArchiveException::badIndex);
    return n;
}

// The widths the archive knows are exactly the record's (SHORT, WORD, LONG, DWORD).
template <typename T> void Number(CArchive& ar, T& v) {
    if (ar.IsStoring())
        ar << v;
    else
        ar >> v;
}
template <typename... T> void Numbers(CArchive& ar, T&... v) {
    (Number(ar, v), ...);
}

// A text field of a person: written up to its terminator, read and cut to the field less one byte.
template <size_t N> void Text(CArchive& ar, char (&field)[N]) {
    if (ar.IsStoring()) {
        ar << CString(field, int(strnlen(field, N)));
        return;
    }
    CString s;
    ar >> s;
    plat::CopyBounded(field, N, s.GetString(), size_t(s.GetLength()));
}

void CheckPlay(CArchive& ar, const PlayRecord& play, int16_t seatCount) {
    if (play.m_nSeat < 0 || play.m_nSeat >= seatCount) Refuse(ar, CArchiveException::badIndex);
    if (play.m_nTrickNo < 0 || play.m_nTrickNo > CHandStorage::kMaxTrickNo)
        Refuse(ar, CArchiveException::badIndex);
}

} // namespace

void SerializePerson(PersonRecord& p, CArchive& ar) {
    Text(ar, p.username);
    Text(ar, p.nickname);
    Numbers(ar, p.ip, p.proxyip, p.id, p.sex, p.priority, p.forbidtype, p.headpicid, p.ismember, p.level);
    Numbers(ar, p.wealth, p.money, p.extra1, p.extra2, p.extra3, p.groupid, p.networkspeed);
    Numbers(ar, p.link_num, p.break_num, p.startgame_num, p.forceexit_num, p.points, p.is_permit_watch);
    Numbers(ar, p.gamescore, p.winnum, p.losenum, p.equalnum, p.score_level, p.teamid);
    Numbers(ar, p.status, p.deskno, p.seatno, p.watchno, p.ismyfriend, p.ismydislike);
    Text(ar, p.m_sSRemark);
    Text(ar, p.m_sDRemark);
    Text(ar, p.m_sCRemark);
}

void PlayRecord::SerializePlay(CArchive& ar) {
    Numbers(ar, m_nHandNo, m_nTrickNo, m_nSeat);
    if (ar.IsStoring()) {
        ar << DWORD(m_vCards.size());
        for (card c : m_vCards) ar << LONG(c.m_nColor) << LONG(c.m_nValue);
        return;
    }
    // A play holds at most the two decks; only a count beyond them costs a look at the bytes left.
    DWORD n = 0;
    ar >> n;
    if (n > kMaxPlayCards) {
        if (n > BytesLeft(ar) / kCardBytes) Refuse(ar, CArchiveException::endOfFile);
        Refuse(ar, CArchiveException::badIndex);
    }
    std::vector<card> cards(n);
    for (card& c : cards) {
        Numbers(ar, c.m_nColor, c.m_nValue);
        if (!vyn::IsValidCard(c)) Refuse(ar, CArchiveException::badIndex);
    }
    m_vCards = std::move(cards);
}

void CHandStorage::Serialize(CArchive& ar) {
    SerializeAll(ar, true);
}

void CHandStorage::SerializeWithoutPlays(CArchive& ar) {
    SerializeAll(ar, false);
}

void CHandStorage::SerializeAll(CArchive& ar, bool withPlays) {
    if (ar.IsStoring()) {
        ar << LONG(m_nOwnerId) << m_strHandTitle << SHORT(m_nHandSubType) << SHORT(m_nHandSeatCount);
        ar << DWORD(m_vHandPersons.size());
        for (PersonRecord& p : m_vHandPersons) SerializePerson(p, ar);
        if (!withPlays) return;
        ar << DWORD(m_vHandPlays.size());
        for (PlayRecord& play : m_vHandPlays) play.SerializePlay(ar);
        return;
    }
    // Everything is read aside first, so a refused file leaves the members as they were.
    int32_t owner = 0;
    CString title;
    int16_t subType = 0, seatCount = 0;
    Number(ar, owner);
    ar >> title;
    Numbers(ar, subType, seatCount);
    if (seatCount < 1 || seatCount > kMaxSeatCount) Refuse(ar, CArchiveException::badIndex);
    std::vector<PersonRecord> persons(ReadCount(ar, kMinPersonBytes));
    for (PersonRecord& p : persons) SerializePerson(p, ar);
    std::vector<PlayRecord> plays;
    if (withPlays) {
        plays.resize(ReadCount(ar, kMinPlayBytes));
        for (PlayRecord& play : plays) {
            play.SerializePlay(ar);
            CheckPlay(ar, play, seatCount);
        }
    }
    m_nOwnerId = owner;
    m_strHandTitle = std::move(title);
    m_nHandSubType = subType;
    m_nHandSeatCount = seatCount;
    m_vHandPersons.insert(m_vHandPersons.end(), persons.begin(), persons.end());
    m_vHandPlays.insert(m_vHandPlays.end(), std::make_move_iterator(plays.begin()),
                        std::make_move_iterator(plays.end()));
}

void SetHandPersons(CHandStorage& hand, const std::vector<PersonRecord*>& persons, short myDesk,
                    short mySeat) {
    hand.m_vHandPersons.clear();
    hand.m_nOwnerId = 0;
    for (const PersonRecord* p : persons) {
        if (!p || p->status != 4 || p->deskno != myDesk) continue;
        hand.m_vHandPersons.push_back(*p);
        if (p->seatno == mySeat && hand.m_nOwnerId == 0) hand.m_nOwnerId = int32_t(p->id);
    }
}

std::vector<card> CardsOfSeat(const std::vector<PlayRecord>& plays, short seat) {
    std::vector<card> cards;
    for (const PlayRecord& play : plays)
        if (play.m_nSeat == seat) cards.insert(cards.end(), play.m_vCards.begin(), play.m_vCards.end());
    return cards;
}
