// Persons at the table: the lobby's PERSON, the client's PersonRecord built from it and from the game
// server's player, watcher and referee records, and the conversions between them. Texts are CP936 bytes.
#pragma once

#include "platform/base.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The lobby's player record, as its launch interface declares it.
struct PERSON {
    uint32_t id;
    char username[34];
    char nickname[34];
    int16_t sex;
    int16_t priority;
    uint16_t forbidtype;
    int16_t headpicid;
    int16_t ismember;
    int16_t level;
    int32_t wealth;
    int32_t money;
    int16_t groupid;
    int32_t ip;
    int32_t proxyip;
    int16_t networkspeed;
    int32_t link_num;
    int32_t break_num;
    int32_t startgame_num;
    int32_t forceexit_num;
    int16_t is_permit_watch;
    int32_t gamescore;
    int32_t winnum;
    int32_t losenum;
    int32_t equalnum;
    int16_t score_level;
    int32_t teamid;
    int16_t status;
    int16_t deskno;
    int16_t seatno;
    int16_t watchno;
    char m_sSRemark[40];
    char m_sDRemark[20];
    char m_sCRemark[20];
    char school_name[20];
    char level_name[20];
    int16_t ismyfriend;
    int16_t ismydislike;
};
static_assert(sizeof(PERSON) == 284);

// The client's record of one player, watcher or referee. Its layout is fixed: the person-list control reads
// it by address. Fields without a stated default start at 0 or "", so no field is ever left undefined.
struct PersonRecord {
    uint32_t id = 0;
    char username[32] = {};
    char nickname[32] = {};
    int16_t sex = 0;
    int16_t headpicid = 0;
    int16_t ismember = 0;
    int16_t level = 0;
    int16_t priority = 0; // 1 administrator; referees 2 chief, 3 assistant
    uint16_t forbidtype = 0;
    int32_t wealth = 0;
    int32_t money = 0;
    int16_t groupid = 0;
    int32_t ip = 0;
    int32_t proxyip = 0;
    int16_t networkspeed = 0;
    int32_t link_num = 0;
    int32_t break_num = 0;
    int32_t startgame_num = 0;
    int32_t forceexit_num = 0;
    int16_t is_permit_watch = 0;
    int32_t gamescore = 0;
    int32_t winnum = 0;
    int32_t losenum = 0;
    int32_t equalnum = 0;
    int16_t score_level = 0;
    int32_t teamid = 0;
    int16_t status = 0;
    int16_t deskno = -1;
    int16_t seatno = -1;
    int16_t watchno = -1;
    int16_t extra1 = 0, extra2 = 0, extra3 = 0;
    int32_t points = 0; // bubble points
    char m_sSRemark[40] = {};
    char m_sDRemark[20] = {};
    char m_sCRemark[20] = {};
    char school_name[20] = {};
    char level_name[20] = {};
    int32_t ismyfriend = 0;
    int32_t ismydislike = 0;
    int16_t watch_value1 = 1, watch_value2 = 1, watch_value3 = 1;
    int16_t watch_value4 = 0;
    int16_t spare1 = -1, spare2 = -1;

    static constexpr uint16_t kNoChat = 0x8000;
    static constexpr uint16_t kNoForcedExit = 0x1000;

    BOOL IsChatForbidden() const;
    BOOL IsForcedExitForbidden() const;
    BOOL IsAdministrator() const;
};
static_assert(sizeof(PersonRecord) == 308);
static_assert(offsetof(PersonRecord, username) == 4 && offsetof(PersonRecord, nickname) == 36);
static_assert(offsetof(PersonRecord, sex) == 68 && offsetof(PersonRecord, forbidtype) == 78);
static_assert(offsetof(PersonRecord, wealth) == 80 && offsetof(PersonRecord, groupid) == 88);
static_assert(offsetof(PersonRecord, ip) == 92 && offsetof(PersonRecord, networkspeed) == 100);
static_assert(offsetof(PersonRecord, link_num) == 104 && offsetof(PersonRecord, is_permit_watch) == 120);
static_assert(offsetof(PersonRecord, gamescore) == 124 && offsetof(PersonRecord, score_level) == 140);
static_assert(offsetof(PersonRecord, teamid) == 144 && offsetof(PersonRecord, status) == 148);
static_assert(offsetof(PersonRecord, watchno) == 154 && offsetof(PersonRecord, extra1) == 156);
static_assert(offsetof(PersonRecord, points) == 164 && offsetof(PersonRecord, m_sSRemark) == 168);
static_assert(offsetof(PersonRecord, m_sDRemark) == 208 && offsetof(PersonRecord, m_sCRemark) == 228);
static_assert(offsetof(PersonRecord, school_name) == 248 && offsetof(PersonRecord, level_name) == 268);
static_assert(offsetof(PersonRecord, ismyfriend) == 288 && offsetof(PersonRecord, ismydislike) == 292);
static_assert(offsetof(PersonRecord, watch_value1) == 296 && offsetof(PersonRecord, watch_value4) == 302);
static_assert(offsetof(PersonRecord, spare1) == 304 && offsetof(PersonRecord, spare2) == 306);

// The game server's player record (person list, watcher entered). Gaps are bytes nobody reads.
struct PlayerInfoRecord {
    uint32_t id;
    char username[34];
    char nickname[34];
    int16_t sex;
    int16_t headpicid;
    int16_t ismember;
    int16_t level;
    int16_t priority;
    uint16_t forbidtype;
    int32_t money;
    int32_t wealth;
    int16_t extra1, extra2, extra3;
    int16_t groupid;
    BYTE gap100[12];
    int32_t ip;
    BYTE gap116[12];
    int32_t proxyip;
    int16_t networkspeed;
    BYTE gap134[2];
    int32_t link_num, break_num, startgame_num, forceexit_num;
    int32_t points;
    int16_t is_permit_watch;
    BYTE gap158[2];
    int32_t gamescore, winnum, losenum, equalnum;
    int16_t score_level;
    BYTE gap178[2];
    int32_t teamid;
    int16_t status, deskno, seatno, watchno;

    // Swaps the listed numbers between network and host order in place (the same swap both ways).
    void ToHost();
    void ToNet() { ToHost(); }
};
static_assert(sizeof(PlayerInfoRecord) == 192);
static_assert(offsetof(PlayerInfoRecord, sex) == 72 && offsetof(PlayerInfoRecord, money) == 84);
static_assert(offsetof(PlayerInfoRecord, wealth) == 88 && offsetof(PlayerInfoRecord, extra1) == 92);
static_assert(offsetof(PlayerInfoRecord, groupid) == 98 && offsetof(PlayerInfoRecord, ip) == 112);
static_assert(offsetof(PlayerInfoRecord, proxyip) == 128 && offsetof(PlayerInfoRecord, networkspeed) == 132);
static_assert(offsetof(PlayerInfoRecord, link_num) == 136 && offsetof(PlayerInfoRecord, points) == 152);
static_assert(offsetof(PlayerInfoRecord, is_permit_watch) == 156 &&
              offsetof(PlayerInfoRecord, gamescore) == 160);
static_assert(offsetof(PlayerInfoRecord, score_level) == 176 && offsetof(PlayerInfoRecord, teamid) == 180);
static_assert(offsetof(PlayerInfoRecord, status) == 184 && offsetof(PlayerInfoRecord, watchno) == 190);

// The game server's watcher record (watch person list, watcher entered while watching).
struct WatcherInfoRecord {
    uint32_t id;
    char username[34];
    char nickname[34];
    int16_t sex;
    int16_t headpicid;
    BYTE gap76[12];
    int32_t ip;
    BYTE gap92[12];
    int32_t proxyip;
    int16_t networkspeed;
    int16_t watch_value1, watch_value2, watch_value3, watch_value4;
    int16_t is_permit_watch;
    int32_t gamescore, winnum, losenum, equalnum;
    int16_t status, deskno, seatno, watchno;

    void ToHost();
    void ToNet() { ToHost(); }
};
static_assert(sizeof(WatcherInfoRecord) == 144);
static_assert(offsetof(WatcherInfoRecord, ip) == 88 && offsetof(WatcherInfoRecord, proxyip) == 104);
static_assert(offsetof(WatcherInfoRecord, watch_value1) == 110 &&
              offsetof(WatcherInfoRecord, is_permit_watch) == 118);
static_assert(offsetof(WatcherInfoRecord, gamescore) == 120 && offsetof(WatcherInfoRecord, status) == 136);

// The game server's referee record (referee list, referee entered).
struct RefereeInfoRecord {
    uint32_t id;
    char username[34];
    int16_t kind; // 1 chief, any other value assistant
    int16_t status;
    int16_t deskno;
    int16_t watchno;
    BYTE unused46[2];

    void ToHost();
    void ToNet() { ToHost(); }
};
static_assert(sizeof(RefereeInfoRecord) == 48);
static_assert(offsetof(RefereeInfoRecord, kind) == 38 && offsetof(RefereeInfoRecord, watchno) == 44);

// Each fills the fields its source has and leaves the others as they are.
void PersonFromPERSON(PersonRecord& record, const PERSON& person);
void PersonFromPlayerInfo(PersonRecord& record, const PlayerInfoRecord& info);
void PersonFromWatcherInfo(PersonRecord& record, const WatcherInfoRecord& info);
void PersonFromRefereeInfo(PersonRecord& record, const RefereeInfoRecord& info);

namespace vyn {

// Copies the record at the start of a received body and turns it to host order. False, with out untouched,
// when the body is shorter than the record.
bool ReadRecord(std::span<const BYTE> body, PlayerInfoRecord& out);
bool ReadRecord(std::span<const BYTE> body, WatcherInfoRecord& out);
bool ReadRecord(std::span<const BYTE> body, RefereeInfoRecord& out);

} // namespace vyn
