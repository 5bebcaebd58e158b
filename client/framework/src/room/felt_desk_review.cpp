// The hand's history on the play table: the tricks paged on the trick board, the hand saved to a file, and
// in review mode the saved hand replayed on the table play by play, trick by trick or on timer 210.
#include "framework/felt_desk_imp.h"
#include "room/desk_notices.h"

#include <platform/fileapi.h>
#include <platform/mfc/dialog.h>
#include <platform/mfc/file.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace DeskTimers;

namespace {

// A review board caption: the nickname, at most 31 bytes; empty without a person.
CString NicknameOf(const PersonRecord* p) {
    return p ? CString(p->nickname, int(strnlen(p->nickname, 31))) : CString();
}

const PersonRecord* AtSeat(const std::vector<PersonRecord>& persons, short seat) {
    for (const PersonRecord& p : persons)
        if (p.seatno == seat) return &p;
    return nullptr;
}

const PersonRecord* AtSeat(const std::vector<PersonRecord*>& persons, short seat) {
    for (const PersonRecord* p : persons)
        if (p && p->seatno == seat) return p;
    return nullptr;
}

// Whether the review would load the file.
bool Loads(const CString& name) {
    try {
        CFile file(name, CFile::modeRead);
        CArchive ar(&file, CArchive::load, 4096);
        CHandStorage hand;
        hand.Serialize(ar);
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// The hand is written aside in the folder of its name and renamed over the name only once complete and
// loading as a review loads it: a save that fails or is killed part way leaves what the name held whole, and
// no file is saved that could not be replayed. Only a regular file is ever replaced.
bool WriteHandFile(CHandStorage& hand, const CString& path) {
    const std::string target = plat::OsFileName(path);
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    std::string temp = target + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    close(fd);
    // The name as the platform takes it: the name given and the suffix made, which is plain ASCII.
    const CString tempName = path + CString(temp.c_str() + target.size());
    bool written = false;
    CFile file;
    if (file.Open(tempName, CFile::modeWrite)) {
        try {
            CArchive ar(&file, CArchive::store, 4096);
            hand.Serialize(ar);
            ar.Close();
            file.Flush();
            file.Close();
            written = true;
        } catch (CException* e) {
            e->Delete();
            file.Abort();
        }
    }
    if (written && Loads(tempName) && rename(temp.c_str(), target.c_str()) == 0) return true;
    unlink(temp.c_str());
    return false;
}

} // namespace

void CVynPokeFeltDeskImp::RecordTrickStart(short loc) {
    SHORT t = 0;
    m_pArithmetic.Call(&ICommArithmetic::GetTrickNo, &t);
    m_pTable.Call(&ICommTable::StartOneTrick, loc);
    m_nTrickNo = t;
    m_vTricks.emplace_back();
}

void CVynPokeFeltDeskImp::PrevTrick() {
    if (m_nTrickNo <= 1) return;
    --m_nTrickNo;
    ShowTrick();
}

void CVynPokeFeltDeskImp::NextTrick() {
    ++m_nTrickNo; // no upper bound: ShowTrick shows nothing past the recorded tricks
    ShowTrick();
}

// ---- Saving ----------------------------------------------------------------------------------------------

void CVynPokeFeltDeskImp::SaveHand() {
    if (g_bReview) return;
    char directory[200] = {};
    GetCurrentDirectory(sizeof directory, directory);
    // The save form: only it asks before replacing an existing file.
    CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr,
                       m_pParentWnd);
    const INT_PTR answer = dialog.DoModal();
    if (directory[0]) SetCurrentDirectory(directory);
    const CString path = dialog.GetPathName();
    if (answer != IDOK || path.IsEmpty()) return;

    CHandStorage hand;
    hand.m_strHandTitle = GetComInfo();
    hand.m_nHandSubType = g_nSubType;
    hand.m_nHandSeatCount = g_nSeatCount;
    PersonRecord* me = GetMe();
    SetHandPersons(hand, GetPersonList().List(), me ? me->deskno : -1, GetMySeatNo());
    hand.m_vHandPlays = m_vPlays;
    // A file that could not be made or written is never reported as saved.
    ShowMessageDialog(WriteHandFile(hand, path) ? "保存成功" : "保存失败");
}

// ---- Review ----------------------------------------------------------------------------------------------

BOOL CVynPokeFeltDeskImp::LoadReview() {
    const CString name = GetReviewFileName();
    if (name.IsEmpty()) return FALSE;
    CHandStorage hand;
    try {
        CFile file(name, CFile::modeRead);
        CArchive ar(&file, CArchive::load, 4096);
        hand.Serialize(ar);
        ar.Close();
        file.Close();
    } catch (CException* e) {
        // A missing, short or damaged file changes nothing.
        e->Delete();
        return FALSE;
    }
    m_vPlays = std::move(hand.m_vHandPlays);
    RebuildReviewPanel([&](short seat) { return NicknameOf(AtSeat(hand.m_vHandPersons, seat)); });
    return TRUE;
}

template <typename NameOf> void CVynPokeFeltDeskImp::RebuildReviewPanel(NameOf nameOf) {
    m_vHands.clear();
    const short mySeat = GetMySeatNo();
    for (short seat = 0; seat < g_nSeatCount; ++seat) {
        std::vector<card> cards;
        GetHandOfSeat(seat, cards);
        m_vHands.push_back(PlayRecord{0, -1, seat, cards});
        if (seat == mySeat) {
            ShowMyHand(cards);
        } else if (!cards.empty() && m_pReviewBoard) {
            // The landlord client has no review board: its panel is the table alone.
            m_pReviewBoard->AddCardLine(nameOf(seat), SHORT(cards.size()), cards.data(), 10, 0, 2, 1, 1);
        }
    }
}

void CVynPokeFeltDeskImp::ShowMyHand(const std::vector<card>& cards) {
    if (cards.empty()) return;
    std::vector<card> copy(cards); // the table takes a non-const array
    m_pTable.Call(&ICommTable::DeleteAllFromMyHand);
    m_pTable.Call(&ICommTable::AddCardsToMyHandWithSort, SHORT(copy.size()), copy.data());
}

void CVynPokeFeltDeskImp::GetHandOfSeat(short seat, std::vector<card>& out) {
    out = CardsOfSeat(m_vPlays, seat);
}

void CVynPokeFeltDeskImp::ReviewShowPlay(const PlayRecord& play) {
    const short loc = GetLocFromSeatNo(play.m_nSeat);
    if (play.m_nTrickNo != m_nTrickNo) {
        // A new trick: the cards of the last one leave the table.
        m_nTrickNo = play.m_nTrickNo;
        m_pTable.Call(&ICommTable::StartOneTrick, loc);
    }
    if (play.m_vCards.empty()) {
        m_pTable.Call(&ICommTable::SetRecvCards, loc, SHORT(0), static_cast<card*>(nullptr), SHORT(0),
                      SHORT(1), SHORT(0), SHORT(0));
        return;
    }
    std::vector<card> cards(play.m_vCards);
    RemoveReviewCards(play.m_nSeat, SHORT(cards.size()), cards.data());
    m_pTable.Call(&ICommTable::SetRecvCards, loc, SHORT(cards.size()), cards.data(), SHORT(0), SHORT(1),
                  SHORT(0), SHORT(0));
}

void CVynPokeFeltDeskImp::RemoveReviewCards(short seat, short count, card* cards) {
    // The lines are the other seats in seat order, so my seat is the pivot the board skips.
    const short mySeat = GetMySeatNo();
    if (!m_pReviewBoard || seat == mySeat) return;
    m_pReviewBoard->RemoveCards(seat, mySeat, count, cards);
}

void CVynPokeFeltDeskImp::ReviewStep() {
    const int count = int(m_vPlays.size());
    if (m_nReviewPos >= 0 && m_nReviewPos < count) {
        ReviewShowPlay(m_vPlays[size_t(m_nReviewPos)]);
        ++m_nReviewPos;
        return;
    }
    m_nReviewPos = SHORT(count - 1);
}

void CVynPokeFeltDeskImp::ReviewStepBack() {
    if (m_nReviewPos < 0) {
        m_nReviewPos = 0;
        return;
    }
    if (m_vPlays.empty()) return;
    // Right after the last play the position is the count: step back from the last play.
    const int last = int(m_vPlays.size()) - 1;
    if (m_nReviewPos > last) m_nReviewPos = SHORT(last);
    const PlayRecord& play = m_vPlays[size_t(m_nReviewPos)];
    if (play.m_nTrickNo == m_nTrickNo)
        m_pTable.Call(&ICommTable::SetRecvCards, GetLocFromSeatNo(play.m_nSeat), SHORT(0),
                      static_cast<card*>(nullptr), SHORT(0), SHORT(1), SHORT(0), SHORT(0));
    else
        ReviewPrevTrick();
    --m_nReviewPos;
}

void CVynPokeFeltDeskImp::ReviewPrevTrick() {
    if (m_nTrickNo < 0) {
        m_nTrickNo = 0;
        return;
    }
    const SHORT trick = m_nTrickNo;
    for (const PlayRecord& play : m_vPlays)
        if (play.m_nTrickNo == trick) ReviewShowPlay(play);
    m_nTrickNo = SHORT(trick - 1);
}

void CVynPokeFeltDeskImp::ReviewNextTrick() {
    const SHORT trick = m_nTrickNo;
    bool shown = false;
    for (const PlayRecord& play : m_vPlays)
        if (play.m_nTrickNo == trick) {
            ReviewShowPlay(play);
            shown = true;
        }
    if (shown)
        m_nTrickNo = SHORT(trick + 1);
    else if (!m_vPlays.empty())
        m_nTrickNo = m_vPlays.front().m_nTrickNo; // past the last trick the replay starts over
}

void CVynPokeFeltDeskImp::AutoReviewStep() {
    if (!g_bReview) return;
    if (DWORD(LONG(m_nReviewPos)) >= DWORD(LONG(m_vPlays.size()) - 1)) {
        m_nReviewPos = 0;
        if (m_pTrickBoard) m_pTrickBoard->ClearCardLines();
        const std::vector<PersonRecord*>& persons = GetPersonList().List();
        RebuildReviewPanel([&](short seat) { return NicknameOf(AtSeat(persons, seat)); });
    }
    SetDeskTimer(kAutoReview, kAutoReviewPeriod);
}
