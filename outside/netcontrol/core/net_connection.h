// The network control's working part, without COM: one TCP connection to the game server, directly or
// through a proxy, served by the message loop's socket watchers (no timer; a host name is looked up by the
// platform off the loop's thread).
//
// Events always come later, from the loop, never from inside the call that caused them: Connect yields
// exactly one ConnectResult unless Close comes first; Receive(n) asks that the next DataArrived deliver
// exactly n further bytes, however the network cut or joined them (bytes that arrived earlier wait in a
// buffer). A connection the peer closes, or that breaks, raises nothing: the callers' watchdogs notice the
// silence.
#pragma once

#include "core/proxy_handshake.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vynsock {

// The largest count Receive accepts: a frame is at most 32767 bytes.
constexpr LONG kMaxReceive = 32767;
// Reading pauses while this much waits undelivered; Send refuses what would queue more than kMaxQueued.
constexpr size_t kMaxBuffered = 256 * 1024;
constexpr size_t kMaxQueued = 1024 * 1024;

class NetEvents {
public:
    virtual void OnConnectResult(SHORT result) = 0;
    // data: length bytes, valid during the call only.
    virtual void OnDataArrived(const BYTE* data, LONG length) = 0;
    // Around every turn of the loop that may raise events: an owner that a sink may release inside an
    // event keeps itself alive here; Leave is the last thing the turn does, so it may destroy the connection.
    virtual void Enter() {}
    virtual void Leave() {}

protected:
    ~NetEvents() = default;
};

class NetConnection {
public:
    // The sink must not destroy the connection inside an event (its owner keeps it alive with Enter).
    explicit NetConnection(NetEvents& events);
    ~NetConnection();
    NetConnection(const NetConnection&) = delete;
    NetConnection& operator=(const NetConnection&) = delete;

    // Drops any connection first. TRUE when the attempt started; FALSE when it failed at once (its
    // ConnectResult(0) follows all the same). Takes the proxy set before it.
    BOOL Connect(const std::string& host, LONG port);
    // The proxy for the next Connect (kind codes of ProxyKind).
    void SetProxy(SHORT kind, const std::string& host, LONG port);
    void SetProxyLogin(SHORT kind, const std::string& host, LONG port, const std::string& user,
                       const std::string& password);
    // Queues the bytes in order; the count taken, 0 while not connected or when the queue is full.
    SHORT Send(const BYTE* data, LONG length);
    // n in 1 .. kMaxReceive: the next DataArrived delivers exactly n bytes; 0 asks for nothing. A new request
    // replaces a pending one. FALSE (and nothing changes) for a count out of range or without a connection.
    BOOL Receive(LONG count);
    // Drops the connection, the buffered bytes, a pending request, a connect under way and the proxy.
    void Close();

    bool Connected() const { return state_ == State::Connected; }
    size_t Buffered() const { return rx_.size() - rx_start_; }

private:
    enum class State { Idle, Connecting, Handshake, Connected, PeerClosed };

    // then(address) at once for a numeric address, else once the name is looked up (0: none), off the
    // loop's thread so a slow resolver never holds the window up.
    void LookUp(const std::string& name, std::function<void(uint32_t)> then);
    void StartProxy(uint32_t proxyIp, uint32_t target);
    void StartSocket(uint16_t port, uint32_t ipv4);
    void OnSocket(short revents);
    void OnWake();
    void TakeWake();
    void Signal();
    void Watch();
    void ConnectFinished();
    void ReadAvailable();
    void WriteQueued();
    void StepHandshake();
    void PeerGone();
    void FailConnect();
    void Deliver();
    void DropSocket();

    NetEvents& events_;
    State state_ = State::Idle;
    int fd_ = -1;
    int wake_ = -1; // eventfd: an event is due on the next turn of the loop
    bool signalled_ = false;
    uint64_t generation_ = 0; // grows with every Close and Connect: a callback of an older one does nothing
    std::optional<SHORT> connect_due_;
    ProxySettings proxy_;
    ProxySettings connecting_; // the proxy of the connect under way, until its handshake is made
    std::string target_host_;
    uint16_t target_port_ = 0;
    uint64_t lookup_ = 0; // a name being looked up
    std::unique_ptr<ProxyHandshake> handshake_;
    std::vector<BYTE> rx_;
    size_t rx_start_ = 0;
    std::unique_ptr<BYTE[]> read_chunk_; // what one recv fills, left uninitialised
    std::vector<BYTE> tx_;
    size_t tx_start_ = 0;
    LONG wanted_ = 0;
    int delivering_ = 0;
    std::vector<BYTE> delivery_;
};

} // namespace vynsock
