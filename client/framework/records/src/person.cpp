/*
 * Turns the lobby's and the game server's person records into the one PersonRecord the client
 * works with, and answers three questions about it. A server record takes two steps: ReadRecord
 * copies it out of the body through BodyReader, which calls the record's ToHost, and a PersonFrom
 * function then copies it field by field. Those functions do no swapping, so their source must
 * already be in host order. They write into a record the caller owns, and what a source lacks
 * mostly keeps its earlier value.
 */
#include "records/person.h"

#include "records/body_reader.h"

#include "platform/text.h"

#include <cstring>

using vyn::SwapAll;

namespace {

// Texts keep at most their field size less one byte and are always terminated; a source without a
// terminator is read no further than its own field.
template <size_t N, size_t M> void CopyText(char (&dst)[N], const char (&src)[M]) {
    // Both sizes come from the array types: a 34-byte name going into a 32-byte field keeps at
    // most 31 bytes.
    plat::CopyBounded(dst, N, src, M);
}
template <size_t N> void CopyLiteral(char (&dst)[N], const char* literal) {
    plat::CopyBounded(dst, N, literal, std::strlen(literal));
}

} // namespace

// The comparison with 0 yields exactly 1 or 0 instead of the mask's own value: 0x8004 gives TRUE,
// 0x7FFF gives FALSE.
BOOL PersonRecord::IsChatForbidden() const {
    return (forbidtype & kNoChat) != 0;
}

// The count rule comes first and wins over the restriction bit. It asks whether one more forced
// exit would pass 4 percent of the started games, rounded down. With 24 games the limit is 24 * 4
// / 100 = 0, so even the first exit is forbidden; with 25 it is 1, and 1 > 1 lets it through to
// the bit test.
BOOL PersonRecord::IsForcedExitForbidden() const {
    // Wide arithmetic: the same answers as 32 bits wherever 32 bits do not overflow.
    if (int64_t(forceexit_num) + 1 > int64_t(startgame_num) * 4 / 100) return TRUE;
    return (forbidtype & kNoForcedExit) != 0;
}

BOOL PersonRecord::IsAdministrator() const {
    return priority == 1;
}

// Copies by name because the two layouts differ in field order and name length. The extra, points,
// watch and spare fields are not touched.
void PersonFromPERSON(PersonRecord& r, const PERSON& p) {
    r.id = p.id;
    CopyText(r.username, p.username);
    CopyText(r.nickname, p.nickname);
    r.sex = p.sex, r.priority = p.priority, r.forbidtype = p.forbidtype, r.headpicid = p.headpicid;
    r.ismember = p.ismember, r.level = p.level, r.wealth = p.wealth, r.money = p.money;
    r.groupid = p.groupid, r.ip = p.ip, r.proxyip = p.proxyip, r.networkspeed = p.networkspeed;
    r.link_num = p.link_num, r.break_num = p.break_num;
    r.startgame_num = p.startgame_num, r.forceexit_num = p.forceexit_num;
    r.is_permit_watch = p.is_permit_watch, r.gamescore = p.gamescore;
    r.winnum = p.winnum, r.losenum = p.losenum, r.equalnum = p.equalnum;
    r.score_level = p.score_level, r.teamid = p.teamid, r.status = p.status;
    r.deskno = p.deskno, r.seatno = p.seatno, r.watchno = p.watchno;
    CopyText(r.m_sSRemark, p.m_sSRemark);
    CopyText(r.m_sDRemark, p.m_sDRemark);
    CopyText(r.m_sCRemark, p.m_sCRemark);
    CopyText(r.school_name, p.school_name);
    CopyText(r.level_name, p.level_name);
    // These two widen from 16 to 32 bits with their sign, so -2 stays -2.
    r.ismyfriend = p.ismyfriend, r.ismydislike = p.ismydislike;
}

// Leaves the remarks, school and level names, friend flags, watch values and spares alone, so a
// record filled earlier from PERSON keeps them.
void PersonFromPlayerInfo(PersonRecord& r, const PlayerInfoRecord& w) {
    r.id = w.id;
    CopyText(r.username, w.username);
    CopyText(r.nickname, w.nickname);
    r.sex = w.sex, r.headpicid = w.headpicid, r.ismember = w.ismember, r.level = w.level;
    r.priority = w.priority, r.forbidtype = w.forbidtype, r.money = w.money, r.wealth = w.wealth;
    r.extra1 = w.extra1, r.extra2 = w.extra2, r.extra3 = w.extra3, r.groupid = w.groupid;
    r.ip = w.ip, r.proxyip = w.proxyip, r.networkspeed = w.networkspeed;
    r.link_num = w.link_num, r.break_num = w.break_num;
    r.startgame_num = w.startgame_num, r.forceexit_num = w.forceexit_num;
    r.points = w.points, r.is_permit_watch = w.is_permit_watch;
    r.gamescore = w.gamescore, r.winnum = w.winnum, r.losenum = w.losenum, r.equalnum = w.equalnum;
    r.score_level = w.score_level, r.teamid = w.teamid;
    r.status = w.status, r.deskno = w.deskno, r.seatno = w.seatno, r.watchno = w.watchno;
}

// Priority, forbidtype, membership, wealth and the game counts are not in this source and stay as
// they were. The friend flags are not in it either, yet are set to 0.
void PersonFromWatcherInfo(PersonRecord& r, const WatcherInfoRecord& w) {
    r.id = w.id;
    CopyText(r.username, w.username);
    CopyText(r.nickname, w.nickname);
    r.sex = w.sex, r.headpicid = w.headpicid;
    r.ip = w.ip, r.proxyip = w.proxyip, r.networkspeed = w.networkspeed;
    r.watch_value1 = w.watch_value1, r.watch_value2 = w.watch_value2;
    r.watch_value3 = w.watch_value3, r.watch_value4 = w.watch_value4;
    r.is_permit_watch = w.is_permit_watch;
    r.gamescore = w.gamescore, r.winnum = w.winnum, r.losenum = w.losenum, r.equalnum = w.equalnum;
    r.status = w.status, r.deskno = w.deskno, r.seatno = w.seatno, r.watchno = w.watchno;
    r.ismyfriend = 0, r.ismydislike = 0;
}

// The source has only six used fields, so nearly all the other numbers get fixed values and a
// reused record carries none of them over. The remarks, school and level names and spares do stay.
void PersonFromRefereeInfo(PersonRecord& r, const RefereeInfoRecord& w) {
    const bool chief = w.kind == 1;
    r.id = w.id;
    CopyText(r.username, w.username);
    CopyLiteral(r.nickname, chief ? "主裁判" : "副裁判");
    r.priority = chief ? 2 : 3;
    r.status = w.status, r.deskno = w.deskno, r.watchno = w.watchno, r.seatno = 0;
    r.sex = 1, r.headpicid = 1, r.link_num = 1;
    r.watch_value1 = 1, r.watch_value2 = 1, r.watch_value3 = 1, r.watch_value4 = -1;
    r.ismember = 0, r.level = 0, r.forbidtype = 0, r.wealth = 0, r.money = 0, r.groupid = 0;
    r.ip = 0, r.proxyip = 0, r.networkspeed = 0, r.break_num = 0, r.startgame_num = 0, r.forceexit_num = 0;
    r.is_permit_watch = 0, r.gamescore = 0, r.winnum = 0, r.losenum = 0, r.equalnum = 0;
    r.score_level = 0, r.teamid = 0, r.extra1 = 0, r.extra2 = 0, r.extra3 = 0, r.points = 0;
    r.ismyfriend = 0, r.ismydislike = 0;
}

// A number missing from these lists would stay in network order, and one listed twice would be
// swapped back. Swap picks the width from the field's type; texts and gaps are left out.
void PlayerInfoRecord::ToHost() {
    SwapAll(id, sex, headpicid, ismember, level, priority, forbidtype, money, wealth, extra1, extra2, extra3);
    SwapAll(groupid, ip, proxyip, networkspeed, link_num, break_num, startgame_num, forceexit_num, points);
    SwapAll(is_permit_watch, gamescore, winnum, losenum, equalnum, score_level, teamid);
    SwapAll(status, deskno, seatno, watchno);
}

void WatcherInfoRecord::ToHost() {
    SwapAll(id, sex, headpicid, ip, proxyip, networkspeed, watch_value1, watch_value2, watch_value3);
    SwapAll(watch_value4, is_permit_watch, gamescore, winnum, losenum, equalnum, status, deskno, seatno,
            watchno);
}

void RefereeInfoRecord::ToHost() {
    SwapAll(id, kind, status, deskno, watchno);
}

namespace vyn {

// The reader starts at the first byte of the body, and bytes after the record are ignored.
bool ReadRecord(std::span<const BYTE> body, PlayerInfoRecord& out) {
    return BodyReader(body).Read(out);
}
bool ReadRecord(std::span<const BYTE> body, WatcherInfoRecord& out) {
    return BodyReader(body).Read(out);
}
bool ReadRecord(std::span<const BYTE> body, RefereeInfoRecord& out) {
    return BodyReader(body).Read(out);
}

} // namespace vyn
