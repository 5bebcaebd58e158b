/*
 * Checks the PersonRecord defaults, its conversions and its predicates against expectations built
 * by field name. The conversion tests for server records start from numbered wire bytes, run
 * ReadRecord and a PersonFrom function over a sentinel record, and compare the result with a
 * second sentinel in which only the expected fields were replaced. A field taken from the wrong
 * offset, left in network order or written without need therefore shows up under its own name.
 */
#include "records/person.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Every field of PersonRecord by name, offset and width.
struct Field {
    const char* name;
    // Position and width inside PersonRecord, not inside a wire record.
    size_t offset, size;
};
#define FIELD(f)                                                                                             \
    Field {                                                                                                  \
#f, offsetof(PersonRecord, f), sizeof(PersonRecord::f)                                               \
    }
// Sentinel and ExpectSameFields both walk this list, so a field added to PersonRecord is neither
// filled nor compared until it has an entry here.
const Field kFields[] = {
    FIELD(id),           FIELD(username),      FIELD(nickname),      FIELD(sex),
    FIELD(headpicid),    FIELD(ismember),      FIELD(level),         FIELD(priority),
    FIELD(forbidtype),   FIELD(wealth),        FIELD(money),         FIELD(groupid),
    FIELD(ip),           FIELD(proxyip),       FIELD(networkspeed),  FIELD(link_num),
    FIELD(break_num),    FIELD(startgame_num), FIELD(forceexit_num), FIELD(is_permit_watch),
    FIELD(gamescore),    FIELD(winnum),        FIELD(losenum),       FIELD(equalnum),
    FIELD(score_level),  FIELD(teamid),        FIELD(status),        FIELD(deskno),
    FIELD(seatno),       FIELD(watchno),       FIELD(extra1),        FIELD(extra2),
    FIELD(extra3),       FIELD(points),        FIELD(m_sSRemark),    FIELD(m_sDRemark),
    FIELD(m_sCRemark),   FIELD(school_name),   FIELD(level_name),    FIELD(ismyfriend),
    FIELD(ismydislike),  FIELD(watch_value1),  FIELD(watch_value2),  FIELD(watch_value3),
    FIELD(watch_value4), FIELD(spare1),        FIELD(spare2),
};
#undef FIELD

// An unknown name throws, so a misspelt table entry fails its test instead of going unnoticed. The
// reference points into kFields and stays valid.
const Field& Named(const std::string& name) {
    for (const auto& f : kFields)
        if (name == f.name) return f;
    throw std::logic_error("no field " + name);
}

// The pointer is into the caller's record and lives no longer than that record.
BYTE* At(PersonRecord& r, const Field& f) {
    return reinterpret_cast<BYTE*>(&r) + f.offset;
}

// A record whose every field holds a value no conversion writes.
PersonRecord Sentinel() {
    // Each two-byte number becomes 0x5A5A. DistinctBytes cannot produce that, since its
    // neighbouring bytes differ, and the fixed values the conversions write are other numbers too.
    PersonRecord r;
    for (const auto& f : kFields) std::memset(At(r, f), 0x5A, f.size);
    return r;
}

// The width comes from the field, not from the caller. Unsigned fields get the same bits through
// the signed types: 0x8004 is stored unchanged. Only for numbers, since a text name would fall
// into the four-byte branch.
void SetNumber(PersonRecord& r, const std::string& name, int64_t v) {
    const Field& f = Named(name);
    if (f.size == 2) {
        int16_t n = int16_t(v);
        std::memcpy(At(r, f), &n, 2);
    } else {
        int32_t n = int32_t(v);
        std::memcpy(At(r, f), &n, 4);
    }
}

void SetText(PersonRecord& r, const std::string& name, const std::string& text) {
    // The strict comparison keeps one byte for the terminator. On failure it leaves this function
    // only, and the calling test goes on with the text unset.
    ASSERT_LT(text.size(), Named(name).size);
    // Bytes after the terminator keep what the record held before, and they count, because the
    // comparison covers the whole field.
    std::memcpy(At(r, Named(name)), text.c_str(), text.size() + 1);
}

// Compares field by field (padding bytes are not fields).
void ExpectSameFields(PersonRecord got, PersonRecord want) {
    // The records are taken by value because At needs a non-const one. EXPECT instead of ASSERT
    // lets one run report all the differing fields.
    for (const auto& f : kFields)
        EXPECT_EQ(std::memcmp(At(got, f), At(want, f), f.size), 0) << "field " << f.name;
}

// Wire bytes with a distinct value at every offset: byte i holds i + 1.
std::vector<BYTE> DistinctBytes(size_t n) {
    std::vector<BYTE> b(n);
    // No byte is 0 for the sizes used here, at most 192, so the names on the wire have no
    // terminator and the conversion has to cut them itself.
    for (size_t i = 0; i < n; ++i) b[i] = BYTE(i + 1);
    return b;
}

// Computes the value by shifts, without the swaps under test. Offset 72 with width 2 holds bytes
// 0x49 and 0x4A and gives 0x494A, that is 18762. A width other than 2 is read as four bytes.
int64_t BigEndian(const std::vector<BYTE>& b, size_t offset, size_t width) {
    if (width == 2) return int16_t((b[offset] << 8) | b[offset + 1]);
    // The top byte is made unsigned before the shift, because from 0x80 up it would reach the sign
    // bit of an int.
    return int32_t((uint32_t(b[offset]) << 24) | (b[offset + 1] << 16) | (b[offset + 2] << 8) |
                   b[offset + 3]);
}

// One expected move: the wire bytes at offset, width bytes long, end up in the named PersonRecord
// field. Offsets are written as plain numbers so that they do not follow a change in the wire
// structs.
struct WireField {
    size_t offset, width;
    const char* field;
};

// Expected record: the sentinel with the numbers of the table read big-endian and the texts cut to 31 bytes.
PersonRecord Expected(const std::vector<BYTE>& wire, const std::vector<WireField>& table, bool names) {
    PersonRecord r = Sentinel();
    for (const auto& w : table) SetNumber(r, w.field, BigEndian(wire, w.offset, w.width));
    // The name starts at 4 and is 34 bytes long on the wire; the range 4 to 35 takes its first 31,
    // all that fits before the terminator in a 32-byte field.
    SetText(r, "username", std::string(wire.begin() + 4, wire.begin() + 35));
    // The nickname follows at 4 + 34 = 38. Referee records have their kind at that offset, so
    // their test passes false for names.
    if (names) SetText(r, "nickname", std::string(wire.begin() + 38, wire.begin() + 69));
    return r;
}

} // namespace

TEST(PersonRecord, ConstructorDefaults) {
    PersonRecord want;
    // Wipes the defaults the constructor just gave this record, so the expectation rests only on
    // the values set below.
    for (const auto& f : kFields) std::memset(At(want, f), 0, f.size);
    for (const char* f : {"deskno", "seatno", "watchno", "spare1", "spare2"}) SetNumber(want, f, -1);
    for (const char* f : {"watch_value1", "watch_value2", "watch_value3"}) SetNumber(want, f, 1);
    ExpectSameFields(PersonRecord(), want);
}

// Fields missing from the table, such as the remarks and the friend flags, must still hold the
// sentinel afterwards. Money comes before wealth on the wire but after it in PersonRecord, so a
// mix-up of the two would fail here.
TEST(PersonRecord, PlayerInfoFieldsComeFromTheirOffsets) {
    const std::vector<WireField> table = {
        {0, 4, "id"},
        {72, 2, "sex"},
        {74, 2, "headpicid"},
        {76, 2, "ismember"},
        {78, 2, "level"},
        {80, 2, "priority"},
        {82, 2, "forbidtype"},
        {84, 4, "money"},
        {88, 4, "wealth"},
        {92, 2, "extra1"},
        {94, 2, "extra2"},
        {96, 2, "extra3"},
        {98, 2, "groupid"},
        {112, 4, "ip"},
        {128, 4, "proxyip"},
        {132, 2, "networkspeed"},
        {136, 4, "link_num"},
        {140, 4, "break_num"},
        {144, 4, "startgame_num"},
        {148, 4, "forceexit_num"},
        {152, 4, "points"},
        {156, 2, "is_permit_watch"},
        {160, 4, "gamescore"},
        {164, 4, "winnum"},
        {168, 4, "losenum"},
        {172, 4, "equalnum"},
        {176, 2, "score_level"},
        {180, 4, "teamid"},
        {184, 2, "status"},
        {186, 2, "deskno"},
        {188, 2, "seatno"},
        {190, 2, "watchno"},
    };
    const auto wire = DistinctBytes(192);
    PlayerInfoRecord info;
    // ASSERT, because info has no values until the read succeeds.
    ASSERT_TRUE(vyn::ReadRecord(wire, info));
    PersonRecord r = Sentinel();
    PersonFromPlayerInfo(r, info);
    ExpectSameFields(r, Expected(wire, table, true));
}

TEST(PersonRecord, WatcherInfoFieldsComeFromTheirOffsets) {
    const std::vector<WireField> table = {
        {0, 4, "id"},
        {72, 2, "sex"},
        {74, 2, "headpicid"},
        {88, 4, "ip"},
        {104, 4, "proxyip"},
        {108, 2, "networkspeed"},
        {110, 2, "watch_value1"},
        {112, 2, "watch_value2"},
        {114, 2, "watch_value3"},
        {116, 2, "watch_value4"},
        {118, 2, "is_permit_watch"},
        {120, 4, "gamescore"},
        {124, 4, "winnum"},
        {128, 4, "losenum"},
        {132, 4, "equalnum"},
        {136, 2, "status"},
        {138, 2, "deskno"},
        {140, 2, "seatno"},
        {142, 2, "watchno"},
    };
    const auto wire = DistinctBytes(144);
    WatcherInfoRecord info;
    ASSERT_TRUE(vyn::ReadRecord(wire, info));
    PersonRecord r = Sentinel();
    PersonFromWatcherInfo(r, info);
    PersonRecord want = Expected(wire, table, true);
    // The wire has no friend flags, but the conversion clears them, so the sentinel must be gone
    // from both. Priority, level and the other fields a watcher record lacks keep it.
    SetNumber(want, "ismyfriend", 0);
    SetNumber(want, "ismydislike", 0);
    ExpectSameFields(r, want);
}

TEST(PersonRecord, RefereesGetTheirTitleAndFixedValues) {
    auto wire = DistinctBytes(48);
    // 1 is the chief; 0 and 7 show that values on either side of it count as assistant.
    for (int16_t kind : {1, 0, 7}) {
        // Writes kind in network order, high byte first, over the numbered bytes.
        wire[38] = 0, wire[39] = BYTE(kind);
        RefereeInfoRecord info;
        ASSERT_TRUE(vyn::ReadRecord(wire, info));
        // A fresh sentinel in each round, so nothing from the previous kind can hide a field that
        // was not written.
        PersonRecord r = Sentinel();
        PersonFromRefereeInfo(r, info);
        PersonRecord want =
            Expected(wire, {{0, 4, "id"}, {40, 2, "status"}, {42, 2, "deskno"}, {44, 2, "watchno"}}, false);
        SetText(want, "nickname", kind == 1 ? "主裁判" : "副裁判");
        SetNumber(want, "priority", kind == 1 ? 2 : 3);
        for (const char* f : {"sex", "headpicid", "link_num", "watch_value1", "watch_value2", "watch_value3"})
            SetNumber(want, f, 1);
        SetNumber(want, "watch_value4", -1);
        SetNumber(want, "seatno", 0);
        for (const char* f : {"ismember",
                              "level",
                              "forbidtype",
                              "wealth",
                              "money",
                              "groupid",
                              "ip",
                              "proxyip",
                              "networkspeed",
                              "break_num",
                              "startgame_num",
                              "forceexit_num",
                              "is_permit_watch",
                              "gamescore",
                              "winnum",
                              "losenum",
                              "equalnum",
                              "score_level",
                              "teamid",
                              "extra1",
                              "extra2",
                              "extra3",
                              "points",
                              "ismyfriend",
                              "ismydislike"})
            SetNumber(want, f, 0);
        ExpectSameFields(r, want);
        // Referee priorities are 2 and 3, and only 1 means administrator.
        EXPECT_FALSE(r.IsAdministrator());
    }
}

TEST(PersonRecord, ShortBodiesAreRefusedAndLeaveTheRecord) {
    // One byte short of a player record; the prefixes of 143 and 47 below are one short of the
    // other two.
    const auto wire = DistinctBytes(191);
    PlayerInfoRecord p{};
    WatcherInfoRecord w{};
    RefereeInfoRecord f{};
    EXPECT_FALSE(vyn::ReadRecord(wire, p));
    EXPECT_FALSE(vyn::ReadRecord(std::span(wire).first(143), w));
    EXPECT_FALSE(vyn::ReadRecord(std::span(wire).first(47), f));
    // The wire's id would be 0x01020304, so a 0 shows that the refused read did not copy it.
    EXPECT_EQ(p.id, 0u);
    EXPECT_EQ(w.id, 0u);
    EXPECT_EQ(f.id, 0u);
    // Exactly the record's size is enough.
    EXPECT_TRUE(vyn::ReadRecord(std::span(wire).first(48), f));
}

TEST(PersonRecord, PersonCopiesEveryFieldByName) {
    PERSON p;
    std::memset(&p, 0x33, sizeof p); // texts without terminators
    // The top bit is set so that an id passed through a narrower type would be noticed.
    p.id = 0x80000001u;
    p.sex = 2, p.priority = 3, p.forbidtype = 0x8004, p.headpicid = 5, p.ismember = 6, p.level = 7;
    p.wealth = -8, p.money = 9, p.groupid = 10, p.ip = 11, p.proxyip = 12, p.networkspeed = 13;
    p.link_num = 14, p.break_num = 15, p.startgame_num = 16, p.forceexit_num = 17, p.is_permit_watch = 18;
    p.gamescore = 19, p.winnum = 20, p.losenum = 21, p.equalnum = 22, p.score_level = 23, p.teamid = 24;
    // The -2 checks sign extension: 0xFFFE has to become 0xFFFFFFFE in the 32-bit field, not
    // 65534.
    p.status = 4, p.deskno = 25, p.seatno = 26, p.watchno = 27, p.ismyfriend = -2, p.ismydislike = 1;
    // The one text with an early terminator; 0x33 bytes still follow it in the source and must not
    // reach the record.
    std::strcpy(p.m_sDRemark, "备注");
    PersonRecord r;
    PersonFromPERSON(r, p);

    // Both records start from the defaults, so the fields PERSON lacks are expected to keep them.
    PersonRecord want;
    const std::pair<const char*, int64_t> numbers[] = {
        {"id", int32_t(0x80000001u)},
        {"sex", 2},
        {"priority", 3},
        {"forbidtype", int16_t(0x8004)},
        {"headpicid", 5},
        {"ismember", 6},
        {"level", 7},
        {"wealth", -8},
        {"money", 9},
        {"groupid", 10},
        {"ip", 11},
        {"proxyip", 12},
        {"networkspeed", 13},
        {"link_num", 14},
        {"break_num", 15},
        {"startgame_num", 16},
        {"forceexit_num", 17},
        {"is_permit_watch", 18},
        {"gamescore", 19},
        {"winnum", 20},
        {"losenum", 21},
        {"equalnum", 22},
        {"score_level", 23},
        {"teamid", 24},
        {"status", 4},
        {"deskno", 25},
        {"seatno", 26},
        {"watchno", 27},
        {"ismyfriend", -2},
        {"ismydislike", 1},
    };
    for (const auto& [f, v] : numbers) SetNumber(want, f, v);
    // A 34-byte name arrives as its first 31 bytes; every text is cut to its field and terminated.
    SetText(want, "username", std::string(31, 0x33));
    SetText(want, "nickname", std::string(31, 0x33));
    SetText(want, "m_sSRemark", std::string(39, 0x33));
    SetText(want, "m_sDRemark", "备注");
    SetText(want, "m_sCRemark", std::string(19, 0x33));
    SetText(want, "school_name", std::string(19, 0x33));
    SetText(want, "level_name", std::string(19, 0x33));
    ExpectSameFields(r, want);
}

TEST(PersonRecord, Predicates) {
    // In the 200-game row the count rule gives 8 > 8, which is false, so the bit test decides, and
    // 0xEFFF has every bit but 0x1000. In the last row the product is 8589934588, too large for 32
    // bits; the limit is 85899345, and 1 does not exceed it.
    struct Case {
        int32_t started, forced;
        uint16_t forbid;
        BOOL forcedExitForbidden;
    } cases[] = {
        {0, 0, 0, TRUE},          // 1 > 0: no forced exit before any game
        {100, 3, 0, FALSE},       // 4 > 4 is false
        {100, 3, 0x1000, TRUE},   // then the restriction bit decides
        {100, 4, 0, TRUE},        // 5 > 4
        {199, 7, 0, TRUE},        // 199 * 4 / 100 truncates to 7
        {200, 7, 0xEFFF, FALSE},  // other bits do not matter
        {INT32_MAX, 0, 0, FALSE}, // no overflow in the count rule
    };
    for (const auto& c : cases) {
        PersonRecord r;
        r.startgame_num = c.started, r.forceexit_num = c.forced, r.forbidtype = c.forbid;
        EXPECT_EQ(r.IsForcedExitForbidden(), c.forcedExitForbidden) << c.started << " " << c.forced;
    }
    // A default record has forbidtype 0 and priority 0, so nothing is forbidden by bit and nobody
    // is administrator until a field is set.
    PersonRecord r;
    EXPECT_FALSE(r.IsChatForbidden());
    r.forbidtype = 0x8000;
    EXPECT_TRUE(r.IsChatForbidden());
    // All bits except the chat bit, to show that the others have no effect on it.
    r.forbidtype = 0x7FFF;
    EXPECT_FALSE(r.IsChatForbidden());
    EXPECT_FALSE(r.IsAdministrator());
    r.priority = 1;
    EXPECT_TRUE(r.IsAdministrator());
}
