// The hand file through real files: a saved hand loads back the same, the text prefixes, and damaged files
// (short counts, huge counts, cards, seats and tricks out of range, random truncations and flips) refused.
#include "framework/hand_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Uses the directory named in ORVANE_TEST_DIR, or the system's temporary one when the variable is
// not set. The temporary path behind c_str() lives to the end of the full expression, so the
// pointer is still valid while the new path copies it.
fs::path TestFile(const std::string& name) {
    const char* dir = std::getenv("ORVANE_TEST_DIR");
    return fs::path(dir ? dir : fs::temp_directory_path().c_str()) / name;
}

// The stream iterators take the bytes as they are, whitespace included; the {} is the
// end-of-stream iterator. A file that cannot be opened gives an empty vector, so a test that
// indexes from the end has to check the size first.
std::vector<BYTE> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// Truncation matters because the damaged-file tests write one path again and again: a short file
// must not keep the tail of a longer one before it.
void WriteBytes(const fs::path& p, const std::vector<BYTE>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The hand is not const because Serialize works in both directions, the archive's mode deciding
// which. The file is declared before the archive and so outlives it, and Close pushes the
// archive's buffer into the file while that is still open.
void Save(CHandStorage& hand, const fs::path& p) {
    CFile file(p.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    hand.Serialize(ar);
    ar.Close();
}

// Loads into hand; the archive exception's cause, or -1 when the file was accepted.
int Load(CHandStorage& hand, const fs::path& p) {
    // Opened outside the try, so only an archive exception raised while reading becomes a return
    // value; a file that does not open is not reported as a refusal.
    CFile file(p.c_str(), CFile::modeRead);
    try {
        CArchive ar(&file, CArchive::load);
        hand.Serialize(ar);
    } catch (CArchiveException* e) {
        // The cause is copied out first, since Delete may free the exception object.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    // No archive cause has this value: they count up from 0, which is "none".
    return -1;
}

// Neighbouring fields get different numbers, such as 11 to 15 for the counters, so that two fields
// swapped between saving and loading show up. Negative numbers and ones with the top bit set check
// widths and signs. The texts are copied unchecked and must fit their fields. Status 4 and desk 6
// are what the SetHandPersons test counts as a player at the desk.
PersonRecord Person(uint32_t id, short seat, const char* nick) {
    PersonRecord p;
    p.id = id;
    std::strcpy(p.username, "user");
    std::strcpy(p.nickname, nick);
    p.sex = 1, p.priority = 2, p.forbidtype = 0x9000, p.headpicid = 7, p.ismember = 1, p.level = 3;
    p.wealth = -100000, p.money = 123456, p.extra1 = -1, p.extra2 = 2, p.extra3 = 3, p.groupid = 9;
    p.networkspeed = 5, p.ip = int32_t(0xC0A80001), p.proxyip = 0x0A000001;
    p.link_num = 11, p.break_num = 12, p.startgame_num = 13, p.forceexit_num = 14, p.points = 15;
    p.is_permit_watch = 1, p.gamescore = -16, p.winnum = 17, p.losenum = 18, p.equalnum = 19;
    p.score_level = 20, p.teamid = 21, p.status = 4, p.deskno = 6, p.seatno = seat, p.watchno = -1;
    p.ismyfriend = 1, p.ismydislike = -1;
    std::strcpy(p.m_sSRemark, "备注一");
    std::strcpy(p.m_sDRemark, "二");
    std::strcpy(p.m_sCRemark, "");
    return p;
}

// Other tests compute byte offsets from this hand: the four-byte user name, the title shorter than
// 255 bytes, and the three plays with 3, 0 and 2 cards. Changing any of these means changing the
// offsets there.
CHandStorage SampleHand() {
    CHandStorage hand;
    hand.m_nOwnerId = 1002;
    hand.m_strHandTitle = "斗地主 第3桌";
    hand.m_nHandSubType = 2;
    hand.m_nHandSeatCount = 4;
    for (short s = 0; s < 4; ++s) hand.m_vHandPersons.push_back(Person(1000 + s, s, "玩家"));
    hand.m_vHandPlays.push_back({1, 2, 0, {{0, 14}, {1, 14}, {4, 17}}});
    hand.m_vHandPlays.push_back({1, 2, 1, {}}); // a pass
    hand.m_vHandPlays.push_back({1, 3, 3, {{3, 2}, {5, 18}}});
    return hand;
}

// The texts are compared one by one first so that a difference is readable; the memcmp then covers
// the numbers. It also covers what follows each text's terminator and any padding, so those bytes
// have to agree too.
void ExpectSamePerson(const PersonRecord& a, const PersonRecord& b) {
    EXPECT_STREQ(a.username, b.username);
    EXPECT_STREQ(a.nickname, b.nickname);
    EXPECT_STREQ(a.m_sSRemark, b.m_sSRemark);
    EXPECT_STREQ(a.m_sDRemark, b.m_sDRemark);
    EXPECT_STREQ(a.m_sCRemark, b.m_sCRemark);
    // Everything the file stores, and the defaults of what it does not.
    PersonRecord x = a, y = b;
    // Works on the copies: what is zeroed in both drops out of the comparison, so these fields may
    // differ between a saved and a loaded person.
    for (PersonRecord* r : {&x, &y}) {
        std::memset(r->school_name, 0, sizeof r->school_name);
        std::memset(r->level_name, 0, sizeof r->level_name);
        r->watch_value1 = r->watch_value2 = r->watch_value3 = r->watch_value4 = r->spare1 = r->spare2 = 0;
    }
    EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << "person " << a.id;
}

} // namespace

TEST(HandFile, SavedHandLoadsBackTheSame) {
    CHandStorage saved = SampleHand();
    const fs::path p = TestFile("sample.hand");
    Save(saved, p);
    CHandStorage loaded;
    // The assertion stops the test on a refused file, before the persons are indexed below.
    ASSERT_EQ(Load(loaded, p), -1);
    EXPECT_EQ(loaded.m_nOwnerId, 1002);
    EXPECT_EQ(loaded.m_strHandTitle, saved.m_strHandTitle);
    EXPECT_EQ(loaded.m_nHandSubType, 2);
    EXPECT_EQ(loaded.m_nHandSeatCount, 4);
    ASSERT_EQ(loaded.m_vHandPersons.size(), 4u);
    for (size_t i = 0; i < 4; ++i) ExpectSamePerson(loaded.m_vHandPersons[i], saved.m_vHandPersons[i]);
    EXPECT_EQ(loaded.m_vHandPlays, saved.m_vHandPlays);
    // Loading appends.
    ASSERT_EQ(Load(loaded, p), -1);
    // 4 + 4 persons and 3 + 3 plays: a caller that wants only the file's content must load into an
    // empty hand.
    EXPECT_EQ(loaded.m_vHandPersons.size(), 8u);
    EXPECT_EQ(loaded.m_vHandPlays.size(), 6u);
}

TEST(HandFile, NoPlaysAndWithoutPlays) {
    CHandStorage saved = SampleHand();
    saved.m_vHandPlays.clear();
    const fs::path p = TestFile("noplays.hand");
    Save(saved, p);
    const std::vector<BYTE> bytes = ReadBytes(p);
    // Guards the end() - 4 below, which would run off the front of a shorter file.
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::vector<BYTE>(bytes.end() - 4, bytes.end()), (std::vector<BYTE>{0, 0, 0, 0}))
        << "play count 0";
    CHandStorage loaded;
    ASSERT_EQ(Load(loaded, p), -1);
    EXPECT_TRUE(loaded.m_vHandPlays.empty());

    // Without plays the file simply ends after the persons.
    CFile file(p.c_str(), CFile::modeCreate | CFile::modeWrite);
    {
        // The inner scope ends the archive, and with it its buffering, before the file is closed
        // and its size read.
        CArchive ar(&file, CArchive::store);
        saved.SerializeWithoutPlays(ar);
    }
    file.Close();
    // The four bytes are the play count: this form leaves out even the zero.
    EXPECT_EQ(ReadBytes(p).size(), bytes.size() - 4);
}

// The lengths sit on both sides of each change of form. Up to 254 the length is one byte; from 255
// it is 0xFF and 16 bits; from 65534 it is 0xFF, 0xFFFF and 32 bits, low byte first. So 70000,
// which is 0x11170, ends in 70 11 01 00. The 16-bit form stops at 65533 because 0xFFFE marks a
// Unicode string in MFC's format.
TEST(HandFile, TitlePrefixesAtEachLength) {
    struct Case {
        int length;
        std::vector<BYTE> prefix;
    } cases[] = {
        {0, {0}},
        {254, {254}},
        {255, {0xFF, 0xFF, 0}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 1, 0}},
    };
    for (const Case& c : cases) {
        CHandStorage saved = SampleHand();
        saved.m_strHandTitle = CString('t', c.length);
        const fs::path p = TestFile("title.hand");
        Save(saved, p);
        const std::vector<BYTE> bytes = ReadBytes(p);
        // The prefix starts at byte 4, right behind the 32-bit owner id.
        EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 4, bytes.begin() + 4 + long(c.prefix.size())), c.prefix)
            << c.length;
        CHandStorage loaded;
        ASSERT_EQ(Load(loaded, p), -1) << c.length;
        EXPECT_EQ(loaded.m_strHandTitle.GetLength(), c.length);
    }
}

TEST(HandFile, LongTextsAreCutToTheirFields) {
    CHandStorage saved = SampleHand();
    const fs::path p = TestFile("long.hand");
    Save(saved, p);
    // Rebuild the first person's entry with a 40-byte nickname: the length byte and the text grow.
    std::vector<BYTE> bytes = ReadBytes(p);
    // The offset just past the title; the 1 is its length byte, which holds only for titles under
    // 255 bytes.
    const size_t title = 4 + 1 + size_t(saved.m_strHandTitle.GetLength());
    const size_t nick = title + 2 + 2 + 4 + 1 + 4; // owner, title, subtype, seats, count, username "user"
    // Proves the computed offset before the bytes there are replaced: a changed sample hand stops
    // the test here.
    ASSERT_EQ(bytes[nick], 4);                     // "玩家"
    std::vector<BYTE> longNick(40, 'n');
    // Five bytes go: the length byte and the four of the old nickname.
    bytes.erase(bytes.begin() + long(nick), bytes.begin() + long(nick) + 5);
    bytes.insert(bytes.begin() + long(nick), longNick.begin(), longNick.end());
    // Inserted after the text but at the same position, so the length byte ends up in front of it.
    bytes.insert(bytes.begin() + long(nick), BYTE(40));
    WriteBytes(p, bytes);
    CHandStorage loaded;
    ASSERT_EQ(Load(loaded, p), -1);
    // Of the 40 bytes 31 are kept; the file is accepted, not refused, for a text longer than its
    // field.
    EXPECT_EQ(std::string(loaded.m_vHandPersons[0].nickname), std::string(31, 'n'));
}

TEST(HandFile, DamagedCountsAndValuesAreRefusedAndChangeNothing) {
    CHandStorage saved = SampleHand();
    const fs::path good = TestFile("good.hand"), bad = TestFile("bad.hand");
    Save(saved, good);
    const std::vector<BYTE> bytes = ReadBytes(good);
    const size_t title = 4 + 1 + size_t(saved.m_strHandTitle.GetLength());
    // Behind the title come the 16-bit subtype, the 16-bit seat count and the 32-bit person count.
    const size_t seats = title + 2, persons = title + 4;
    // The play entries are at the end: the last play has two cards, the one before it is a pass.
    const size_t lastPlay = bytes.size() - (10 + 16);
    // A play is three 16-bit numbers (trick at +2, seat at +4), a 32-bit card count at +6 and,
    // from +10, eight bytes a card: colour, then value. The extra 8 skips the first of the last
    // play's two cards.
    const size_t lastCards = lastPlay + 6, lastCard = lastPlay + 10 + 8;
    // The plays take 10 + 3 * 8 = 34, 10 and 10 + 2 * 8 = 26 bytes.
    const size_t plays = bytes.size() - (34 + 10 + 26) - 4; // the count before the three plays
    // Low byte first, as the file stores its numbers: 5 is written as 05 00 00 00.
    auto put32 = [](std::vector<BYTE>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = BYTE(v >> (8 * i));
    };
    auto put16 = [](std::vector<BYTE>& b, size_t at, uint16_t v) {
        b[at] = BYTE(v), b[at + 1] = BYTE(v >> 8);
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<BYTE>&)> damage;
        int cause;
    } cases[] = {
        {"person count 0xFFFFFFFF", [&](auto& b) { put32(b, persons, 0xFFFFFFFF); },
         CArchiveException::endOfFile},
        {"person count one too many", [&](auto& b) { put32(b, persons, 5); }, CArchiveException::endOfFile},
        {"card count 0xFFFFFFFF", [&](auto& b) { put32(b, lastCards, 0xFFFFFFFF); },
         CArchiveException::endOfFile},
        {"card count 3 of 2", [&](auto& b) { put32(b, lastCards, 3); }, CArchiveException::endOfFile},
        {"more cards than two decks",
         [&](auto& b) {
             // Two decks of 54 are 108 cards. The 107 added entries bring the two present up to
             // 109, so the bytes suffice and the refusal comes from the limit, not from the end of
             // the file.
             put32(b, lastCards, 109);
             b.insert(b.end(), 107 * 8, 0);
         },
         CArchiveException::badIndex},
        {"title longer than the file",
         [&](auto& b) {
             // Turns the one-byte prefix into the 32-bit form with the length 0x40000000, far more
             // than the file holds.
             b[4] = 0xFF, b.insert(b.begin() + 5, {0xFF, 0xFF, 0, 0, 0, 0x40});
         },
         CArchiveException::endOfFile},
        {"cut inside the last card", [&](auto& b) { b.erase(b.end() - 3, b.end()); },
         CArchiveException::endOfFile},
        {"colour 6", [&](auto& b) { put32(b, lastCard, 6); }, CArchiveException::badIndex},
        {"joker value on a suit", [&](auto& b) { put32(b, lastCard + 4, 17); }, CArchiveException::badIndex},
        {"value 1", [&](auto& b) { put32(b, lastCard - 4, 1); }, CArchiveException::badIndex},
        {"seat 4 of 4", [&](auto& b) { put16(b, lastPlay + 4, 4); }, CArchiveException::badIndex},
        {"seat -1", [&](auto& b) { put16(b, lastPlay + 4, 0xFFFF); }, CArchiveException::badIndex},
        {"trick -2", [&](auto& b) { put16(b, lastPlay + 2, 0xFFFE); }, CArchiveException::badIndex},
        {"trick 256", [&](auto& b) { put16(b, lastPlay + 2, 256); }, CArchiveException::badIndex},
        // Counts beyond what a hand holds are refused before anything is read, even when the bytes are there:
        // empty persons (five empty texts, zero numbers) and passes.
        {"32768 persons",
         [&](auto& b) {
             put32(b, persons, 32768);
             // An empty person is 107 bytes. They go in front of the play count, behind the four
             // real persons, so the file stays well formed.
             b.insert(b.begin() + long(plays), (32768 - 4) * 107, 0);
         },
         CArchiveException::badIndex},
        {"32768 plays",
         [&](auto& b) {
             put32(b, plays, 32768);
             // A pass is ten bytes, its card count being 0; with the three real plays the
             // announced number is there in full.
             b.insert(b.end(), (32768 - 3) * 10, 0);
         },
         CArchiveException::badIndex},
        {"seat count 0", [&](auto& b) { put16(b, seats, 0); }, CArchiveException::badIndex},
        {"seat count 9", [&](auto& b) { put16(b, seats, 9); }, CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> damaged = bytes;
        c.damage(damaged);
        WriteBytes(bad, damaged);
        CHandStorage loaded;
        // Marks the hand before loading, so that a load which stored the owner or touched the
        // plays before finding the damage is caught.
        loaded.m_nOwnerId = 77;
        loaded.m_vHandPlays.push_back({9, 9, 9, {}});
        EXPECT_EQ(Load(loaded, bad), c.cause) << c.name;
        EXPECT_EQ(loaded.m_nOwnerId, 77) << c.name;
        EXPECT_TRUE(loaded.m_vHandPersons.empty()) << c.name;
        EXPECT_EQ(loaded.m_vHandPlays.size(), 1u) << c.name;
    }
}

TEST(HandFile, MutatedFilesAreReadOrRefusedWithinTheirBytes) {
    CHandStorage saved = SampleHand();
    const fs::path good = TestFile("mut-good.hand"), bad = TestFile("mut.hand");
    Save(saved, good);
    const std::vector<BYTE> bytes = ReadBytes(good);
    // The fixed seed gives the same rounds in each run, so the round number in a failure leads
    // back to its file.
    std::mt19937 rng(4242);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<BYTE> damaged = bytes;
        // Odd rounds cut the file to a length from 0 to its full size, both included; even rounds
        // keep it whole.
        if (round % 2) damaged.resize(rng() % (bytes.size() + 1));
        // Zero to three changes a round. The value XORed in is 1 to 255, never 0, so each change
        // really alters its byte.
        for (int n = int(rng() % 4); n > 0 && !damaged.empty(); --n)
            damaged[rng() % damaged.size()] ^= BYTE(1 + rng() % 255);
        WriteBytes(bad, damaged);
        CHandStorage loaded;
        const int cause = Load(loaded, bad);
        if (cause != -1) {
            ++refused;
            // Damage may end only in these two causes; another one would mean that the reader
            // failed in an unplanned way.
            EXPECT_TRUE(cause == CArchiveException::endOfFile || cause == CArchiveException::badIndex)
                << round;
            continue;
        }
        // What was accepted fits in the file: nothing was made up beyond its bytes.
        size_t cards = 0;
        for (const PlayRecord& play : loaded.m_vHandPlays) cards += play.m_vCards.size();
        // The smallest sizes are used, 107 bytes a person with empty texts, 10 a play and 8 a
        // card, so the sum can never exceed the file unless entries were invented.
        EXPECT_LE(loaded.m_vHandPersons.size() * 107 + loaded.m_vHandPlays.size() * 10 + cards * 8,
                  damaged.size())
            << round;
        EXPECT_GE(loaded.m_nHandSeatCount, 1);
        for (const PlayRecord& play : loaded.m_vHandPlays) {
            EXPECT_LT(play.m_nSeat, loaded.m_nHandSeatCount);
            for (card c : play.m_vCards) EXPECT_TRUE(c.m_nColor >= 0 && c.m_nColor <= 5) << round;
        }
    }
    // Every truncation is refused, so about half of the rounds at least are.
    EXPECT_GT(refused, 1400);
}

TEST(HandFile, SavedPersonsAreThePlayersAtMyDeskAndTheOwnerSitsInMySeat) {
    std::vector<PersonRecord> people = {Person(1, 0, "a"), Person(2, 1, "b"), Person(3, 2, "c"),
                                        Person(4, 1, "d"), Person(5, 3, "e")};
    people[1].status = 5; // watching seat 1
    people[2].deskno = 7; // another desk
    std::vector<PersonRecord*> list;
    // The list points into the vector, so people must not grow from here on.
    for (PersonRecord& p : people) list.push_back(&p);
    CHandStorage hand;
    // Desk 6, my seat 1. Person 2 also has seat 1 but only watches, so person 4 becomes the owner;
    // persons 1, 4 and 5 are kept in list order.
    SetHandPersons(hand, list, 6, 1);
    ASSERT_EQ(hand.m_vHandPersons.size(), 3u);
    EXPECT_EQ(hand.m_vHandPersons[0].id, 1u);
    EXPECT_EQ(hand.m_vHandPersons[1].id, 4u);
    EXPECT_EQ(hand.m_vHandPersons[2].id, 5u);
    EXPECT_EQ(hand.m_nOwnerId, 4);
    // Person 3 has seat 2 but is at desk 7, so the owner is set back to 0 and does not stay 4.
    SetHandPersons(hand, list, 6, 2); // nobody of mine at seat 2
    EXPECT_EQ(hand.m_nOwnerId, 0);
}

TEST(HandFile, CardsOfASeatInPlayOrder) {
    const std::vector<PlayRecord> plays = {
        {1, 2, 0, {{0, 3}}}, {1, 2, 1, {}}, {1, 2, 2, {{1, 4}}}, {1, 3, 0, {{2, 5}, {3, 6}}}};
    // Seat 0 plays one card in trick 2 and two in trick 3, giving the values 3, 5, 6. Seat 1 only
    // passes and seat 3 has no play at all; both give an empty list.
    const std::vector<card> seat0 = CardsOfSeat(plays, 0);
    ASSERT_EQ(seat0.size(), 3u);
    EXPECT_EQ(seat0[0].m_nValue, 3);
    EXPECT_EQ(seat0[2].m_nValue, 6);
    EXPECT_TRUE(CardsOfSeat(plays, 1).empty());
    EXPECT_TRUE(CardsOfSeat(plays, 3).empty());
}
