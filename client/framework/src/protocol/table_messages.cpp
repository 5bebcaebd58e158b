#include "framework/table_messages.h"

#include <algorithm>

namespace vyn {
namespace {

// The order every sender keeps: header, sequence number and header digest; the body to network order in
// place; then the frame.
template <typename Body> MessageBuffer Pack(WORD type, Body& body, TrailerKind kind) {
    MessageHeader header{};
    header.m_nType = type;
    header.m_nLength = DWORD(Body::GetBodySize() + kTrailerBytes);
    MessageBuffer copy;
    HeaderToNet(header, copy);
    body.ToNet();
    return BuildMessage(header, &body, Body::GetBodySize(), kind);
}

template <typename Record> bool ReadOne(BodyReader& body, Record& out) {
    return body.Read(out);
}

// A list: every whole record in order; a trailing partial record is left unread.
template <typename Record> std::vector<Record> ReadList(BodyReader& body) {
    std::vector<Record> records;
    records.reserve(body.Left() / sizeof(Record));
    Record r;
    while (body.Read(r)) records.push_back(r);
    return records;
}

using T = TableMessageTarget;
constexpr Dispatched kOk = Dispatched::kHandled;
constexpr Dispatched kShort = Dispatched::kDropped;

// 1502/2502: +0 person id; +4 failure kind; +6 new state.
Dispatched PersonState(BodyReader& b, T& t) {
    PersonStateRecord r;
    if (!ReadOne(b, r)) return kShort;
    t.OnPersonState(r.m_nPersonId, r.m_nFailureKind, r.m_nNewState);
    return kOk;
}

// 1503/2503: +2 notice code; +4 cause; +8 person id.
Dispatched StartFailed(BodyReader& b, T& t) {
    StartFailedRecord r;
    if (!ReadOne(b, r)) return kShort;
    t.OnStartFailure(r.m_nNoticeCode, r.m_nCause, r.m_nPersonId);
    return kOk;
}

// 1504/2504: 8 bytes, nothing read.
Dispatched CannotConnect(BodyReader& b, T& t) {
    CannotConnectRecord r;
    if (!ReadOne(b, r)) return kShort;
    t.ExitCannotConnect();
    return kOk;
}

// 1506: N x 192-byte player records.
Dispatched PlayerList(BodyReader& b, T& t) {
    t.OnPlayerList(ReadList<PlayerInfoRecord>(b));
    return kOk;
}

// 2506: N x 144-byte watcher records.
Dispatched WatcherList(BodyReader& b, T& t) {
    t.OnWatcherList(ReadList<WatcherInfoRecord>(b));
    return kOk;
}

// 2556: N x 48-byte referee records.
Dispatched RefereeList(BodyReader& b, T& t) {
    t.OnRefereeList(ReadList<RefereeInfoRecord>(b));
    return kOk;
}

// 1507: one 192-byte player record; 2507: one 144-byte watcher record.
template <typename Record> Dispatched WatcherEntered(BodyReader& b, T& t) {
    Record r;
    if (!ReadOne(b, r)) return kShort;
    t.OnWatcherEntered(r);
    return kOk;
}

// 2557: one 48-byte referee record.
Dispatched RefereeEntered(BodyReader& b, T& t) {
    RefereeInfoRecord r;
    if (!ReadOne(b, r)) return kShort;
    t.OnRefereeEntered(r);
    return kOk;
}

// 1510/2510: +8 login value; +16 first outgoing sequence number; +24 received-sequence floor.
Dispatched LoginReplied(BodyReader& b, T& t) {
    LoginReply r;
    if (!ReadOne(b, r)) return kShort;
    t.OnLoginReply(r);
    return kOk;
}

// 1511/2511 and 2551: no body to read, nothing to do.
Dispatched Ignore(BodyReader&, T&) {
    return Dispatched::kIgnored;
}

// 1516/2516: +0 person id.
Dispatched PersonOffline(BodyReader& b, T& t) {
    PersonIdRecord r;
    if (!ReadOne(b, r)) return kShort;
    t.OnPlayerOffline(r.m_nPersonId);
    return kOk;
}

// 1526/2526: +0 person id; +6 reason.
Dispatched PlayerExit(BodyReader& b, T& t) {
    PlayerExitRecord r;
    if (!ReadOne(b, r)) return kShort;
    t.OnPlayerExit(r.m_nPersonId, r.m_nReason);
    return kOk;
}

// 1527/2527: +0 person id (12 bytes).
Dispatched WatcherExit(BodyReader& b, T& t) {
    WatcherExitRecord r;
    if (!ReadOne(b, r)) return kShort;
    t.OnWatcherLeft(r.m_nPersonId);
    return kOk;
}

// 1531/2531: +0 the asking player's id.
Dispatched ExitRequest(BodyReader& b, T& t) {
    PersonIdRecord r;
    if (!ReadOne(b, r)) return kShort;
    t.OnExitVoteRequest(r.m_nPersonId);
    return kOk;
}

// 1532/2532: +0 the voter's id; +14 the vote.
Dispatched ExitVote(BodyReader& b, T& t) {
    ExitVoteRecord r;
    if (!ReadOne(b, r)) return kShort;
    t.OnExitVoteResult(r.m_nVoterId, r.m_nVote);
    return kOk;
}

// 1533/2533: +4 person id.
Dispatched FinishHandFirst(BodyReader& b, T& t) {
    FinishHandFirstRecord r;
    if (!ReadOne(b, r)) return kShort;
    t.OnFinishHandFirst(r.m_nPersonId);
    return kOk;
}

// 2561: +0 referee id.
Dispatched RefereeLeft(BodyReader& b, T& t) {
    PersonIdRecord r;
    if (!ReadOne(b, r)) return kShort;
    t.OnRefereeLeft(r.m_nPersonId);
    return kOk;
}

// Sorted by type. The twins share their handler, except where the watching form has records of its own.
constexpr CommonMessage kMessages[] = {
    {MSG_PERSON_STATE, sizeof(PersonStateRecord), false, PersonState},
    {MSG_START_FAILED, sizeof(StartFailedRecord), false, StartFailed},
    {MSG_CANNOT_CONNECT, sizeof(CannotConnectRecord), false, CannotConnect},
    {MSG_PERSON_LIST, sizeof(PlayerInfoRecord), true, PlayerList},
    {MSG_WATCHER_ENTERED, sizeof(PlayerInfoRecord), false, WatcherEntered<PlayerInfoRecord>},
    {MSG_LOGIN_REPLY, sizeof(LoginReply), false, LoginReplied},
    {MSG_KEEP_ALIVE, 0, false, Ignore},
    {MSG_PERSON_OFFLINE, sizeof(PersonIdRecord), false, PersonOffline},
    {MSG_PLAYER_EXIT, sizeof(PlayerExitRecord), false, PlayerExit},
    {MSG_WATCHER_EXIT, sizeof(WatcherExitRecord), false, WatcherExit},
    {MSG_EXIT_REQUEST, sizeof(PersonIdRecord), false, ExitRequest},
    {MSG_EXIT_VOTE, sizeof(ExitVoteRecord), false, ExitVote},
    {MSG_FINISH_HAND_FIRST, sizeof(FinishHandFirstRecord), false, FinishHandFirst},
    {MSG_WATCH_PERSON_STATE, sizeof(PersonStateRecord), false, PersonState},
    {MSG_WATCH_START_FAILED, sizeof(StartFailedRecord), false, StartFailed},
    {MSG_WATCH_CANNOT_CONNECT, sizeof(CannotConnectRecord), false, CannotConnect},
    {MSG_WATCH_PERSON_LIST, sizeof(WatcherInfoRecord), true, WatcherList},
    {MSG_WATCH_WATCHER_ENTERED, sizeof(WatcherInfoRecord), false, WatcherEntered<WatcherInfoRecord>},
    {MSG_WATCH_LOGIN_REPLY, sizeof(LoginReply), false, LoginReplied},
    {MSG_WATCH_KEEP_ALIVE, 0, false, Ignore},
    {MSG_WATCH_PERSON_OFFLINE, sizeof(PersonIdRecord), false, PersonOffline},
    {MSG_WATCH_PLAYER_EXIT, sizeof(PlayerExitRecord), false, PlayerExit},
    {MSG_WATCH_WATCHER_EXIT, sizeof(WatcherExitRecord), false, WatcherExit},
    {MSG_WATCH_EXIT_REQUEST, sizeof(PersonIdRecord), false, ExitRequest},
    {MSG_WATCH_EXIT_VOTE, sizeof(ExitVoteRecord), false, ExitVote},
    {MSG_WATCH_FINISH_HAND_FIRST, sizeof(FinishHandFirstRecord), false, FinishHandFirst},
    {2551, 0, false, Ignore}, // exempt from the check; no handler takes it
    {MSG_WATCH_REFEREE_LIST, sizeof(RefereeInfoRecord), true, RefereeList},
    {MSG_WATCH_REFEREE_ENTERED, sizeof(RefereeInfoRecord), false, RefereeEntered},
    {MSG_WATCH_REFEREE_LEFT, sizeof(PersonIdRecord), false, RefereeLeft},
};
static_assert(std::is_sorted(std::begin(kMessages), std::end(kMessages),
                             [](const CommonMessage& a, const CommonMessage& b) { return a.type < b.type; }));

} // namespace

std::span<const CommonMessage> CommonMessages() {
    return kMessages;
}

const CommonMessage* FindCommonMessage(WORD type) {
    auto it = std::lower_bound(std::begin(kMessages), std::end(kMessages), type,
                               [](const CommonMessage& m, WORD t) { return m.type < t; });
    return it != std::end(kMessages) && it->type == type ? &*it : nullptr;
}

Dispatched DispatchCommonMessage(WORD type, std::span<const BYTE> body, TableMessageTarget& target) {
    const CommonMessage* message = FindCommonMessage(type);
    if (!message) return Dispatched::kNotCommon;
    BodyReader reader(body);
    return message->handle(reader, target);
}

} // namespace vyn

using namespace vyn;

MessageBuffer PackEnterTable(EnterTableBody body) {
    return Pack(MSG_ENTER_TABLE, body, TrailerKind::Fixed);
}

MessageBuffer PackLeaveBeforeStart(LeaveBeforeStartBody body) {
    return Pack(MSG_LEAVE_BEFORE_START, body, TrailerKind::Fixed);
}

MessageBuffer PackIdMessage(WORD type, IdMessageBody body) {
    return Pack(type, body, TrailerKind::Keyed);
}

MessageBuffer PackWatcherLeave(WatcherLeaveBody body) {
    return Pack(MSG_WATCHER_EXIT, body, TrailerKind::Keyed);
}

MessageBuffer PackExitVote(ExitVoteBody body) {
    return Pack(MSG_EXIT_VOTE, body, TrailerKind::Keyed);
}

MessageBuffer PackKeepAlive(WORD type) {
    MessageHeader header{};
    header.m_nType = type;
    header.m_nLength = DWORD(kTrailerBytes);
    return BuildHeaderOnlyMessage(header);
}
