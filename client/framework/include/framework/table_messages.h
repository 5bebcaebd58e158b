// The messages every card game at a table shares: entering and leaving, the login reply and keep-alive, the
// persons, watchers and referees, exits and exit votes, and the notices that end a game before it starts.
// Bodies are fixed records in network byte order; 16-bit numbers are signed, ids unsigned 32-bit. Sent bodies
// are filled in host order and turned in place just before the frame is built; bytes no field covers are 0.
#pragma once

#include "framework/message.h"
#include "framework/message_table.h"
#include "records/body_reader.h"
#include "records/person.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

enum TableMessageType : WORD {
    MSG_ENTER_TABLE = 1501,
    MSG_PERSON_STATE = 1502,
    MSG_START_FAILED = 1503,
    MSG_CANNOT_CONNECT = 1504,
    MSG_LEAVE_BEFORE_START = 1505,
    MSG_PERSON_LIST = 1506,
    MSG_WATCHER_ENTERED = 1507,
    MSG_LOGIN_REPLY = 1510,
    MSG_KEEP_ALIVE = 1511,
    MSG_PERSON_OFFLINE = 1516,
    MSG_PLAYER_EXIT = 1526,
    MSG_WATCHER_EXIT = 1527,
    MSG_EXIT_REQUEST = 1531,
    MSG_EXIT_VOTE = 1532,
    MSG_FINISH_HAND_FIRST = 1533,
    // The watching forms: type + 1000, handled like their twins; the lists and entries have their own
    // records.
    MSG_WATCH_PERSON_STATE = 2502,
    MSG_WATCH_START_FAILED = 2503,
    MSG_WATCH_CANNOT_CONNECT = 2504,
    MSG_WATCH_PERSON_LIST = 2506,
    MSG_WATCH_WATCHER_ENTERED = 2507,
    MSG_WATCH_LOGIN_REPLY = 2510,
    MSG_WATCH_KEEP_ALIVE = 2511,
    MSG_WATCH_PERSON_OFFLINE = 2516,
    MSG_WATCH_PLAYER_EXIT = 2526,
    MSG_WATCH_WATCHER_EXIT = 2527,
    MSG_WATCH_EXIT_REQUEST = 2531,
    MSG_WATCH_EXIT_VOTE = 2532,
    MSG_WATCH_FINISH_HAND_FIRST = 2533,
    MSG_WATCH_REFEREE_LIST = 2556,
    MSG_WATCH_REFEREE_ENTERED = 2557,
    MSG_WATCH_REFEREE_LEFT = 2561,
};

// ---- Sent bodies ----------------------------------------------------------------------------------------

// MSG_ENTER_TABLE 1501, fixed trailer: +0 my id; +4 server desk; +6 server seat; +8 my watch number;
// +10 service type; +12 game type; +14 subtype.
struct EnterTableBody {
    uint32_t m_nId = 0;
    int16_t m_nDesk = 0;
    int16_t m_nSeat = 0;
    int16_t m_nWatchNo = 0;
    int16_t m_nServiceType = 0;
    int16_t m_nGameType = 0;
    int16_t m_nSubType = 0;

    static constexpr size_t GetBodySize() { return 16; }
    void ToNet() {
        vyn::SwapAll(m_nId, m_nDesk, m_nSeat, m_nWatchNo, m_nServiceType, m_nGameType, m_nSubType);
    }
};
static_assert(sizeof(EnterTableBody) == 16 && offsetof(EnterTableBody, m_nSubType) == 14);

// MSG_LEAVE_BEFORE_START 1505, fixed trailer: +0 my id; +4 server seat; +6 two bytes 0.
struct LeaveBeforeStartBody {
    uint32_t m_nId = 0;
    int16_t m_nSeat = 0;
    BYTE m_zero6[2] = {};

    static constexpr size_t GetBodySize() { return 8; }
    void ToNet() { vyn::SwapAll(m_nId, m_nSeat); }
};
static_assert(sizeof(LeaveBeforeStartBody) == 8);

// MSG_PLAYER_EXIT 1526 (+6: 1 when the exit is forced, else 0) and MSG_EXIT_REQUEST 1531 (+6: 1), keyed:
// +0 my id; +4 server seat; +6 the value.
struct IdMessageBody {
    uint32_t m_nId = 0;
    int16_t m_nSeat = 0;
    int16_t m_nValue = 0;

    static constexpr size_t GetBodySize() { return 8; }
    void ToNet() { vyn::SwapAll(m_nId, m_nSeat, m_nValue); }
};
static_assert(sizeof(IdMessageBody) == 8 && offsetof(IdMessageBody, m_nValue) == 6);

// MSG_WATCHER_EXIT 1527, keyed: +0 my id; +4 server seat; +6 my watch number; +8 0; +10 two bytes 0.
struct WatcherLeaveBody {
    uint32_t m_nId = 0;
    int16_t m_nSeat = 0;
    int16_t m_nWatchNo = 0;
    int16_t m_nZero = 0;
    BYTE m_zero10[2] = {};

    static constexpr size_t GetBodySize() { return 12; }
    void ToNet() { vyn::SwapAll(m_nId, m_nSeat, m_nWatchNo, m_nZero); }
};
static_assert(sizeof(WatcherLeaveBody) == 12 && offsetof(WatcherLeaveBody, m_nZero) == 8);

// MSG_EXIT_VOTE 1532, keyed: +0 my id; +4 my seat; +6 two bytes 0; +8 the asking player's id; +12 his seat;
// +14 the vote: 0 agree, 1 refuse or no answer.
struct ExitVoteBody {
    uint32_t m_nId = 0;
    int16_t m_nSeat = 0;
    BYTE m_zero6[2] = {};
    uint32_t m_nAskerId = 0;
    int16_t m_nAskerSeat = 0;
    int16_t m_nVote = 0;

    static constexpr size_t GetBodySize() { return 16; }
    void ToNet() { vyn::SwapAll(m_nId, m_nSeat, m_nAskerId, m_nAskerSeat, m_nVote); }
};
static_assert(sizeof(ExitVoteBody) == 16 && offsetof(ExitVoteBody, m_nAskerId) == 8);
static_assert(offsetof(ExitVoteBody, m_nVote) == 14);

namespace vyn {
// The order every sender keeps: header, sequence number and header digest; the body to network order in
// place; then the frame.
template <typename Body> MessageBuffer PackBody(WORD type, Body& body, TrailerKind kind) {
    MessageHeader header{};
    header.m_nType = type;
    header.m_nLength = DWORD(Body::GetBodySize() + kTrailerBytes);
    MessageBuffer copy;
    HeaderToNet(header, copy);
    body.ToNet();
    return BuildMessage(header, kHeaderBytes, &body, Body::GetBodySize(), kind);
}
} // namespace vyn

// Each builds the whole frame: header (length = body size + 17, the next sequence number), the body turned
// to network order, the trailer. Send GetFrameLength() = body size + 49 bytes.
MessageBuffer PackEnterTable(EnterTableBody body);
MessageBuffer PackLeaveBeforeStart(LeaveBeforeStartBody body);
MessageBuffer PackIdMessage(WORD type, IdMessageBody body); // MSG_PLAYER_EXIT or MSG_EXIT_REQUEST
MessageBuffer PackWatcherLeave(WatcherLeaveBody body);
MessageBuffer PackExitVote(ExitVoteBody body);
// MSG_KEEP_ALIVE or MSG_WATCH_KEEP_ALIVE: header and keyed trailer only.
MessageBuffer PackKeepAlive(WORD type);

// ---- Received records (only the numbers a handler reads are turned to host order) -----------------------

// MSG_PERSON_STATE 1502/2502, 8 bytes: +0 person id; +4 failure kind; +6 new state.
struct PersonStateRecord {
    uint32_t m_nPersonId;
    int16_t m_nFailureKind;
    int16_t m_nNewState;
    void ToHost() { vyn::SwapAll(m_nPersonId, m_nFailureKind, m_nNewState); }
};
static_assert(sizeof(PersonStateRecord) == 8 && offsetof(PersonStateRecord, m_nNewState) == 6);

// MSG_START_FAILED 1503/2503, 12 bytes: +0 (not read); +2 notice code; +4 cause (-1 a player left during
// start-up, else a player did not connect in time); +6 (not read); +8 person id.
struct StartFailedRecord {
    int16_t m_nUnused0;
    int16_t m_nNoticeCode;
    int16_t m_nCause;
    BYTE m_unused6[2];
    uint32_t m_nPersonId;
    void ToHost() { vyn::SwapAll(m_nNoticeCode, m_nCause, m_nPersonId); }
};
static_assert(sizeof(StartFailedRecord) == 12 && offsetof(StartFailedRecord, m_nPersonId) == 8);

// MSG_CANNOT_CONNECT 1504/2504, 8 bytes: +0 32-bit, +4 16-bit, neither read.
struct CannotConnectRecord {
    BYTE m_unused[8];
    void ToHost() {}
};
static_assert(sizeof(CannotConnectRecord) == 8);

// MSG_LOGIN_REPLY 1510/2510, 28 bytes: +8 login value; +16 first outgoing sequence number; +24 starting value
// of the received-sequence check; +0 (32-bit), +4, +12 and +20 (16-bit) are not read.
struct LoginReply {
    BYTE m_unused0[8];
    uint32_t m_nLoginValue;
    BYTE m_unused12[4];
    uint32_t m_nFirstSequence;
    BYTE m_unused20[4];
    uint32_t m_nRecvSequence;
    void ToHost() { vyn::SwapAll(m_nLoginValue, m_nFirstSequence, m_nRecvSequence); }
};
static_assert(sizeof(LoginReply) == 28 && offsetof(LoginReply, m_nLoginValue) == 8);
static_assert(offsetof(LoginReply, m_nFirstSequence) == 16 && offsetof(LoginReply, m_nRecvSequence) == 24);

// 8 bytes, +0 a person id, +4 and +6 not read: MSG_PERSON_OFFLINE 1516/2516, MSG_EXIT_REQUEST 1531/2531
// (the asking player), MSG_WATCH_REFEREE_LEFT 2561.
struct PersonIdRecord {
    uint32_t m_nPersonId;
    BYTE m_unused4[4];
    void ToHost() { vyn::SwapAll(m_nPersonId); }
};
static_assert(sizeof(PersonIdRecord) == 8);

// MSG_PLAYER_EXIT 1526/2526, 8 bytes: +0 person id; +4 (not read); +6 reason.
struct PlayerExitRecord {
    uint32_t m_nPersonId;
    int16_t m_nUnused4;
    int16_t m_nReason;
    void ToHost() { vyn::SwapAll(m_nPersonId, m_nReason); }
};
static_assert(sizeof(PlayerExitRecord) == 8 && offsetof(PlayerExitRecord, m_nReason) == 6);

// MSG_WATCHER_EXIT 1527/2527, 12 bytes: +0 person id; +4, +6, +8 not read.
struct WatcherExitRecord {
    uint32_t m_nPersonId;
    BYTE m_unused4[8];
    void ToHost() { vyn::SwapAll(m_nPersonId); }
};
static_assert(sizeof(WatcherExitRecord) == 12);

// MSG_EXIT_VOTE 1532/2532, 16 bytes as sent: +0 the voter's id; +14 the vote; the rest is not read.
struct ExitVoteRecord {
    uint32_t m_nVoterId;
    BYTE m_unused4[10];
    int16_t m_nVote;
    void ToHost() { vyn::SwapAll(m_nVoterId, m_nVote); }
};
static_assert(sizeof(ExitVoteRecord) == 16 && offsetof(ExitVoteRecord, m_nVote) == 14);

// MSG_FINISH_HAND_FIRST 1533/2533, 12 bytes: +0 (not read); +4 person id; +8 (not read).
struct FinishHandFirstRecord {
    BYTE m_unused0[4];
    uint32_t m_nPersonId;
    BYTE m_unused8[4];
    void ToHost() { vyn::SwapAll(m_nPersonId); }
};
static_assert(sizeof(FinishHandFirstRecord) == 12 && offsetof(FinishHandFirstRecord, m_nPersonId) == 4);

namespace vyn {

// What the play table does with each common message, in host order. Lists come whole, without a trailing
// partial record, so the target refreshes its seats once after the last.
class TableMessageTarget {
public:
    virtual ~TableMessageTarget() = default;
    virtual void OnPersonState(DWORD id, short failureKind, short newState) = 0;
    virtual void OnStartFailure(short noticeCode, short cause, DWORD id) = 0;
    virtual void ExitCannotConnect() = 0;
    virtual void OnPlayerList(const std::vector<PlayerInfoRecord>& records) = 0;
    virtual void OnWatcherList(const std::vector<WatcherInfoRecord>& records) = 0;
    virtual void OnRefereeList(const std::vector<RefereeInfoRecord>& records) = 0;
    virtual void OnWatcherEntered(const PlayerInfoRecord& record) = 0;  // 1507
    virtual void OnWatcherEntered(const WatcherInfoRecord& record) = 0; // 2507
    virtual void OnRefereeEntered(const RefereeInfoRecord& record) = 0;
    virtual void OnLoginReply(const LoginReply& reply) = 0;
    virtual void OnPlayerOffline(DWORD id) = 0;
    virtual void OnPlayerExit(DWORD id, short reason) = 0;
    virtual void OnWatcherLeft(DWORD id) = 0;
    virtual void OnExitVoteRequest(DWORD id) = 0;
    virtual void OnExitVoteResult(DWORD voterId, short vote) = 0;
    virtual void OnFinishHandFirst(DWORD id) = 0;
    virtual void OnRefereeLeft(DWORD id) = 0;
};

enum class Dispatched {
    kHandled,  // the target was called
    kDropped,  // the body was shorter than the part of its record read: nothing was called
    kIgnored,  // a keep-alive, or 2551: nothing to do
    kNotCommon // not a common table message
};

// One entry per received common type: the bytes of its record that are read (fixedSize: a shorter body is
// dropped, an unread tail may be missing), or for a list the size of each of any number of records
// (recordSize), and the handler that reads it.
using CommonMessage = MessageEntry<Dispatched, TableMessageTarget&>;
std::span<const CommonMessage> CommonMessages();
const CommonMessage* FindCommonMessage(WORD type);

// Hands the body (without its trailer) of a received message to the target. Whatever the answer, the
// receive loop asks for the next header.
Dispatched DispatchCommonMessage(WORD type, std::span<const BYTE> body, TableMessageTarget& target);

} // namespace vyn
