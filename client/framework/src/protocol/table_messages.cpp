#include "framework/table_messages.h"

namespace vyn {
namespace {

// A list: every whole record in order; a trailing partial record is left unread.
template <typename Record> std::vector<Record> ReadList(BodyReader& body) {
    std::vector<Record> records;
    records.reserve(body.Left() / sizeof(Record));
    Record r;
    while (body.Read(r)) records.push_back(r);
    return records;
}

using T = TableMessageTarget;

// Hands the one record of a message on.
template <typename Record, void (*Handle)(T&, const Record&)>
Dispatched One(const Record& r, BodyReader&, T& t) {
    Handle(t, r);
    return Dispatched::kHandled;
}

template <typename Record, void (*Handle)(T&, const std::vector<Record>&)>
Dispatched List(BodyReader& body, T& t) {
    Handle(t, ReadList<Record>(body));
    return Dispatched::kHandled;
}

// A body too short for the part of its record the handler reads (kRead bytes) is dropped; a body that holds
// that part is taken, whatever it lacks after it.
template <typename Record, Dispatched (*Handle)(const Record&, BodyReader&, T&), size_t kRead>
Dispatched ReadPart(BodyReader& body, T& t) {
    Record record;
    if (!body.ReadPrefix(record, kRead)) return Dispatched::kDropped;
    return Handle(record, body, t);
}
template <typename Record, void (*Handle)(T&, const Record&), size_t kRead = sizeof(Record)>
constexpr CommonMessage Single(WORD type) {
    return {type, kRead, 0, ReadPart<Record, One<Record, Handle>, kRead>};
}
template <typename Record, void (*Handle)(T&, const std::vector<Record>&)>
constexpr CommonMessage Listed(WORD type) {
    return {type, 0, sizeof(Record), List<Record, Handle>};
}

// 1502/2502, 8 bytes: +0 person id; +4 failure kind; +6 new state.
void PersonState(T& t, const PersonStateRecord& r) {
    t.OnPersonState(r.m_nPersonId, r.m_nFailureKind, r.m_nNewState);
}

// 1503/2503, 12 bytes: +2 notice code; +4 cause; +8 person id.
void StartFailed(T& t, const StartFailedRecord& r) {
    t.OnStartFailure(r.m_nNoticeCode, r.m_nCause, r.m_nPersonId);
}

// 1504/2504, 8 bytes, nothing read.
void CannotConnect(T& t, const CannotConnectRecord&) {
    t.ExitCannotConnect();
}

// 1506: N x 192-byte player records.
void PlayerList(T& t, const std::vector<PlayerInfoRecord>& r) {
    t.OnPlayerList(r);
}

// 2506: N x 144-byte watcher records.
void WatcherList(T& t, const std::vector<WatcherInfoRecord>& r) {
    t.OnWatcherList(r);
}

// 2556: N x 48-byte referee records.
void RefereeList(T& t, const std::vector<RefereeInfoRecord>& r) {
    t.OnRefereeList(r);
}

// 1507: one 192-byte player record; 2507: one 144-byte watcher record.
template <typename Record> void WatcherEntered(T& t, const Record& r) {
    t.OnWatcherEntered(r);
}

// 2557: one 48-byte referee record.
void RefereeEntered(T& t, const RefereeInfoRecord& r) {
    t.OnRefereeEntered(r);
}

// 1510/2510, 28 bytes: +8 login value; +16 first outgoing sequence number; +24 received-sequence floor.
void LoginReplied(T& t, const LoginReply& r) {
    t.OnLoginReply(r);
}

// 1511/2511 and 2551: no body to read, nothing to do.
Dispatched Ignore(BodyReader&, T&) {
    return Dispatched::kIgnored;
}

// 1516/2516, 8 bytes: +0 person id.
void PersonOffline(T& t, const PersonIdRecord& r) {
    t.OnPlayerOffline(r.m_nPersonId);
}

// 1526/2526, 8 bytes: +0 person id; +6 reason.
void PlayerExit(T& t, const PlayerExitRecord& r) {
    t.OnPlayerExit(r.m_nPersonId, r.m_nReason);
}

// 1527/2527, 12 bytes: +0 person id.
void WatcherExit(T& t, const WatcherExitRecord& r) {
    t.OnWatcherLeft(r.m_nPersonId);
}

// 1531/2531, 8 bytes: +0 the asking player's id.
void ExitRequest(T& t, const PersonIdRecord& r) {
    t.OnExitVoteRequest(r.m_nPersonId);
}

// 1532/2532, 16 bytes: +0 the voter's id; +14 the vote.
void ExitVote(T& t, const ExitVoteRecord& r) {
    t.OnExitVoteResult(r.m_nVoterId, r.m_nVote);
}

// 1533/2533, 12 bytes: +4 person id.
void FinishHandFirst(T& t, const FinishHandFirstRecord& r) {
    t.OnFinishHandFirst(r.m_nPersonId);
}

// 2561, 8 bytes: +0 referee id.
void RefereeLeft(T& t, const PersonIdRecord& r) {
    t.OnRefereeLeft(r.m_nPersonId);
}

// Sorted by type. The twins share their handler, except where the watching form has records of its own. The
// third argument is the part of the record read, where its tail is not.
constexpr CommonMessage kMessages[] = {
    Single<PersonStateRecord, PersonState>(MSG_PERSON_STATE),
    Single<StartFailedRecord, StartFailed>(MSG_START_FAILED),
    Single<CannotConnectRecord, CannotConnect, 0>(MSG_CANNOT_CONNECT),
    Listed<PlayerInfoRecord, PlayerList>(MSG_PERSON_LIST),
    Single<PlayerInfoRecord, WatcherEntered<PlayerInfoRecord>>(MSG_WATCHER_ENTERED),
    Single<LoginReply, LoginReplied>(MSG_LOGIN_REPLY),
    {MSG_KEEP_ALIVE, 0, 0, Ignore},
    Single<PersonIdRecord, PersonOffline, 4>(MSG_PERSON_OFFLINE),
    Single<PlayerExitRecord, PlayerExit>(MSG_PLAYER_EXIT),
    Single<WatcherExitRecord, WatcherExit, 4>(MSG_WATCHER_EXIT),
    Single<PersonIdRecord, ExitRequest, 4>(MSG_EXIT_REQUEST),
    Single<ExitVoteRecord, ExitVote>(MSG_EXIT_VOTE),
    Single<FinishHandFirstRecord, FinishHandFirst, 8>(MSG_FINISH_HAND_FIRST),
    Single<PersonStateRecord, PersonState>(MSG_WATCH_PERSON_STATE),
    Single<StartFailedRecord, StartFailed>(MSG_WATCH_START_FAILED),
    Single<CannotConnectRecord, CannotConnect, 0>(MSG_WATCH_CANNOT_CONNECT),
    Listed<WatcherInfoRecord, WatcherList>(MSG_WATCH_PERSON_LIST),
    Single<WatcherInfoRecord, WatcherEntered<WatcherInfoRecord>>(MSG_WATCH_WATCHER_ENTERED),
    Single<LoginReply, LoginReplied>(MSG_WATCH_LOGIN_REPLY),
    {MSG_WATCH_KEEP_ALIVE, 0, 0, Ignore},
    Single<PersonIdRecord, PersonOffline, 4>(MSG_WATCH_PERSON_OFFLINE),
    Single<PlayerExitRecord, PlayerExit>(MSG_WATCH_PLAYER_EXIT),
    Single<WatcherExitRecord, WatcherExit, 4>(MSG_WATCH_WATCHER_EXIT),
    Single<PersonIdRecord, ExitRequest, 4>(MSG_WATCH_EXIT_REQUEST),
    Single<ExitVoteRecord, ExitVote>(MSG_WATCH_EXIT_VOTE),
    Single<FinishHandFirstRecord, FinishHandFirst, 8>(MSG_WATCH_FINISH_HAND_FIRST),
    {2551, 0, 0, Ignore}, // exempt from the check; no handler takes it
    Listed<RefereeInfoRecord, RefereeList>(MSG_WATCH_REFEREE_LIST),
    Single<RefereeInfoRecord, RefereeEntered>(MSG_WATCH_REFEREE_ENTERED),
    Single<PersonIdRecord, RefereeLeft, 4>(MSG_WATCH_REFEREE_LEFT),
};
static_assert(SortedByType(kMessages));
constexpr MessageTable<CommonMessage> kTable(kMessages);

} // namespace

std::span<const CommonMessage> CommonMessages() {
    return kTable.Entries();
}

const CommonMessage* FindCommonMessage(WORD type) {
    return kTable.Find(type);
}

Dispatched DispatchCommonMessage(WORD type, std::span<const BYTE> body, TableMessageTarget& target) {
    return kTable.Dispatch(type, body, Dispatched::kNotCommon, target);
}

} // namespace vyn

using namespace vyn;

MessageBuffer PackEnterTable(EnterTableBody body) {
    return PackBody(MSG_ENTER_TABLE, body, TrailerKind::Fixed);
}

MessageBuffer PackLeaveBeforeStart(LeaveBeforeStartBody body) {
    return PackBody(MSG_LEAVE_BEFORE_START, body, TrailerKind::Fixed);
}

MessageBuffer PackIdMessage(WORD type, IdMessageBody body) {
    return PackBody(type, body, TrailerKind::Keyed);
}

MessageBuffer PackWatcherLeave(WatcherLeaveBody body) {
    return PackBody(MSG_WATCHER_EXIT, body, TrailerKind::Keyed);
}

MessageBuffer PackExitVote(ExitVoteBody body) {
    return PackBody(MSG_EXIT_VOTE, body, TrailerKind::Keyed);
}

MessageBuffer PackKeepAlive(WORD type) {
    MessageHeader header{};
    header.m_nType = type;
    header.m_nLength = DWORD(kTrailerBytes);
    return BuildHeaderOnlyMessage(header);
}
