#include "core/net_connection.h"

#include "platform/loop.h"
#include "platform/process.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace vynsock {
namespace {

// The limit is tested before a read, so rx_ may pass kMaxBuffered by almost one chunk: with
// 262,143 bytes waiting, another 65,536 may still come in.
constexpr size_t kReadChunk = 64 * 1024;

// Checked on the full LONG, before the cast to 16 bits would turn 65536 into 0.
bool ValidPort(LONG port) {
    return port > 0 && port <= 65535;
}

// A host goes into the proxies' request lines as it stands: a blank or a control byte (CR, LF) would let
// it say more than a host.
bool ValidHost(const std::string& host) {
    return !host.empty() &&
           std::none_of(host.begin(), host.end(), [](char c) { return BYTE(c) <= ' ' || BYTE(c) == 0x7F; });
}

} // namespace

NetConnection::NetConnection(NetEvents& events) : events_(events) {
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_ >= 0)
        plat::WatchFd(wake_, POLLIN, [this](int, short) {
            // Taken out of the object first, since the object may be gone once Leave returns.
            NetEvents& events = events_;
            events.Enter();
            OnWake();
            events.Leave(); // may destroy this
        });
}

NetConnection::~NetConnection() {
    Close();
    if (wake_ >= 0) {
        plat::UnwatchFd(wake_);
        close(wake_);
    }
    WipeSecret(delivery_);
}

void NetConnection::SetProxy(SHORT kind, const std::string& host, LONG port) {
    SetProxyLogin(kind, host, port, "", "");
}

void NetConnection::SetProxyLogin(SHORT kind, const std::string& host, LONG port, const std::string& user,
                                  const std::string& password) {
    proxy_.Wipe();
    proxy_.kind = kind;
    proxy_.host = host;
    proxy_.port = port;
    proxy_.user = user;
    proxy_.password = password;
}

BOOL NetConnection::Connect(const std::string& host, LONG port) {
    ProxySettings proxy = proxy_;
    Close(); // wipes proxy_
    ++generation_;
    bool viaProxy = proxy.kind != kNoProxy;
    if (!ValidPort(port) || !ValidHost(host) ||
        (viaProxy && (!ValidPort(proxy.port) || !ValidHost(proxy.host)))) {
        FailConnect();
        return FALSE;
    }
    state_ = State::Connecting;
    target_host_ = host;
    target_port_ = uint16_t(port);
    if (!viaProxy) {
        LookUp(host, [this](uint32_t ip) { StartSocket(target_port_, ip); });
    } else {
        // The proxy reaches the game server; we reach the proxy. Only SOCKS4 wants the server's address
        // from us; the other proxies look the name up themselves.
        connecting_ = proxy;
        LookUp(proxy.host, [this](uint32_t proxyIp) {
            if (connecting_.kind != kSocks4 || !proxyIp) return StartProxy(proxyIp, 0);
            LookUp(target_host_, [this, proxyIp](uint32_t target) { StartProxy(proxyIp, target); });
        });
    }
    return state_ == State::Idle ? FALSE : TRUE;
}

void NetConnection::LookUp(const std::string& name, std::function<void(uint32_t)> then) {
    in_addr a;
    if (inet_pton(AF_INET, name.c_str(), &a) == 1) return then(a.s_addr);
    lookup_ = plat::LookUpHost(name, [this, then = std::move(then)](uint32_t ip) {
        NetEvents& events = events_;
        events.Enter();
        lookup_ = 0;
        then(ip);
        events.Leave(); // may destroy this
    });
    if (!lookup_) FailConnect();
}

void NetConnection::StartProxy(uint32_t proxyIp, uint32_t target) {
    if (!proxyIp || (connecting_.kind == kSocks4 && !target)) return FailConnect();
    handshake_ = std::make_unique<ProxyHandshake>(connecting_, target_host_, target_port_, target);
    uint16_t port = uint16_t(connecting_.port);
    connecting_.Wipe();
    StartSocket(port, proxyIp);
}

void NetConnection::StartSocket(uint16_t port, uint32_t ipv4) {
    if (!ipv4) return FailConnect();
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return FailConnect();
    int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = ipv4;
    state_ = State::Connecting;
    if (connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
        Watch();
        ConnectFinished();
        return;
    }
    if (errno != EINPROGRESS) return FailConnect();
    Watch();
}

// Works out anew which events matter, so it has to run after a change of state, queue or buffer. A
// connected socket with nothing to send and 262,144 bytes undelivered waits for neither reading
// nor writing.
void NetConnection::Watch() {
    if (fd_ < 0) return;
    short events = 0;
    if (state_ == State::Connecting || tx_start_ < tx_.size()) events |= POLLOUT;
    if ((state_ == State::Handshake || state_ == State::Connected) && Buffered() < kMaxBuffered)
        events |= POLLIN;
    // Held by value, so a callback left over from an earlier connection sees a different number
    // and does nothing.
    uint64_t generation = generation_;
    plat::WatchFd(fd_, events, [this, generation](int, short revents) {
        NetEvents& events = events_;
        events.Enter();
        if (generation == generation_) OnSocket(revents);
        events.Leave(); // may destroy this
    });
}

void NetConnection::OnSocket(short revents) {
    if (state_ == State::Connecting) {
        if (revents & (POLLOUT | POLLERR | POLLHUP)) {
            int error = 0;
            socklen_t len = sizeof error;
            // A failed connect also reports the socket as writable; SO_ERROR tells the two apart.
            if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) return FailConnect();
            ConnectFinished();
        }
        return;
    }
    uint64_t generation = generation_;
    if (revents & POLLOUT) WriteQueued();
    // A write error drops the socket without changing the generation, so the descriptor is tested
    // too.
    if (generation != generation_ || fd_ < 0) return;
    // Errors and hang-ups go through reading as well, so that bytes still in the kernel are taken
    // before the end is noticed.
    if (revents & (POLLIN | POLLERR | POLLHUP)) ReadAvailable();
}

void NetConnection::ConnectFinished() {
    // With a proxy the TCP connect is only the first half: no result is due until the proxy has
    // agreed.
    if (handshake_) {
        state_ = State::Handshake;
        if (handshake_->Start() == ProxyHandshake::Step::Failed) return FailConnect();
        std::vector<BYTE> out = handshake_->TakeOutput();
        tx_.insert(tx_.end(), out.begin(), out.end());
        WipeSecret(out);
        WriteQueued();
        return;
    }
    state_ = State::Connected;
    Watch();
    connect_due_ = 1;
    Signal();
}

void NetConnection::FailConnect() {
    // The result comes on the next turn of the loop, never from inside Connect.
    DropSocket();
    state_ = State::Idle;
    // An engaged 0 means failure is due; an empty optional means nothing is due.
    connect_due_ = 0;
    Signal();
}

void NetConnection::Signal() {
    // Several reasons in one turn share a single wake-up, and OnWake looks at the state to find
    // what is due.
    if (signalled_ || wake_ < 0) return;
    uint64_t one = 1;
    if (write(wake_, &one, sizeof one) == sizeof one) signalled_ = true;
}

void NetConnection::TakeWake() {
    uint64_t count; // one read empties the counter
    if (read(wake_, &count, sizeof count) < 0) {}
    signalled_ = false;
}

void NetConnection::OnWake() {
    TakeWake();
    if (connect_due_) {
        SHORT result = *connect_due_;
        connect_due_.reset();
        uint64_t generation = generation_;
        events_.OnConnectResult(result);
        if (generation != generation_) return;
    }
    Deliver();
}

void NetConnection::WriteQueued() {
    while (fd_ >= 0 && tx_start_ < tx_.size()) {
        ssize_t n = send(fd_, tx_.data() + tx_start_, tx_.size() - tx_start_, MSG_NOSIGNAL);
        if (n > 0) {
            tx_start_ += size_t(n);
            continue;
        }
        // On these errors the rest stays queued, and Watch asks to be told when the socket is
        // writable again.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        return PeerGone();
    }
    if (tx_start_ == tx_.size()) {
        // The handshake's bytes may have held the password.
        if (state_ == State::Handshake) WipeSecret(tx_);
        tx_.clear();
        tx_start_ = 0;
    }
    Watch();
}

void NetConnection::ReadAvailable() {
    bool closed = false;
    while (Buffered() < kMaxBuffered) {
        if (rx_start_ > 0 && rx_start_ * 2 >= rx_.size()) {
            rx_.erase(rx_.begin(), rx_.begin() + ptrdiff_t(rx_start_));
            rx_start_ = 0;
        }
        // Into a chunk of its own: growing the buffer by a chunk would clear 64 KB for every frame.
        if (!read_chunk_) read_chunk_ = std::make_unique_for_overwrite<BYTE[]>(kReadChunk);
        ssize_t n = recv(fd_, read_chunk_.get(), kReadChunk, 0);
        if (n > 0) {
            rx_.insert(rx_.end(), read_chunk_.get(), read_chunk_.get() + n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        closed = true;
        break;
    }
    if (state_ == State::Handshake) {
        StepHandshake();
        if (state_ == State::Handshake) {
            if (closed)
                FailConnect();
            else
                Watch();
            return;
        }
        if (state_ != State::Connected) return; // the proxy refused
    }
    if (closed)
        PeerGone();
    else
        Watch();
    Deliver();
}

void NetConnection::StepHandshake() {
    // One segment may hold several of the proxy's answers (a SOCKS5 method and its connect reply): each
    // takes one call, so the buffer is fed again while the handshake takes bytes.
    for (;;) {
        size_t used = 0;
        ProxyHandshake::Step step = handshake_->Feed(rx_.data() + rx_start_, Buffered(), &used);
        rx_start_ += used;
        if (step == ProxyHandshake::Step::Failed) return FailConnect();
        std::vector<BYTE> out = handshake_->TakeOutput();
        if (!out.empty()) {
            tx_.insert(tx_.end(), out.begin(), out.end());
            WipeSecret(out);
            WriteQueued();
            if (state_ != State::Handshake) return; // the proxy went away
        }
        if (step == ProxyHandshake::Step::Done) {
            handshake_.reset();
            state_ = State::Connected;
            Watch();
            connect_due_ = 1;
            Signal();
            return;
        }
        if (used == 0) return; // the rest of an answer is still to come
    }
}

void NetConnection::PeerGone() {
    // Bytes that came before the end stay deliverable; nothing is raised.
    if (state_ == State::Handshake || state_ == State::Connecting) return FailConnect();
    DropSocket();
    state_ = State::PeerClosed;
}

void NetConnection::DropSocket() {
    if (fd_ >= 0) {
        plat::UnwatchFd(fd_);
        close(fd_);
        fd_ = -1;
    }
    handshake_.reset();
    connecting_.Wipe();
    WipeSecret(tx_);
    tx_start_ = 0;
}

SHORT NetConnection::Send(const BYTE* data, LONG length) {
    if (state_ != State::Connected || !data || length <= 0 || length > 32767) return 0;
    // All or nothing: with 1,048,000 bytes unsent, a frame of 1,000 would pass 1,048,576 and is
    // refused whole. A nonzero return means queued, not received by the peer.
    if (tx_.size() - tx_start_ + size_t(length) > kMaxQueued) return 0;
    tx_.insert(tx_.end(), data, data + length);
    WriteQueued();
    return SHORT(length);
}

BOOL NetConnection::Receive(LONG count) {
    if (count < 0 || count > kMaxReceive) return FALSE;
    if (state_ != State::Connected && !(state_ == State::PeerClosed && Buffered() > 0)) return FALSE;
    wanted_ = count;
    // Bytes already buffered cause no new socket event, so the wake-up must bring the delivery.
    if (count > 0 && Buffered() >= size_t(count)) Signal();
    return TRUE;
}

void NetConnection::Deliver() {
    uint64_t generation = generation_;
    while (wanted_ > 0 && Buffered() >= size_t(wanted_) && generation == generation_) {
        LONG n = wanted_;
        wanted_ = 0;
        // A nested loop inside an event (a modal notice) may deliver again: the outer bytes stay put.
        std::vector<BYTE> nested;
        std::vector<BYTE>& out = delivering_ ? nested : delivery_;
        out.assign(rx_.begin() + ptrdiff_t(rx_start_), rx_.begin() + ptrdiff_t(rx_start_) + n);
        rx_start_ += size_t(n);
        if (rx_start_ == rx_.size()) rx_.clear(), rx_start_ = 0;
        if (fd_ >= 0 && Buffered() + size_t(n) >= kMaxBuffered) Watch(); // reading may resume
        ++delivering_;
        events_.OnDataArrived(out.data(), n);
        --delivering_;
    }
    // A Receive inside an event signalled for bytes that this loop has delivered since: with nothing
    // left to deliver or report, the signal is taken back, or the loop would wake once more for nothing.
    // (A nested loop inside the event had it when it needed it.)
    if (signalled_ && !connect_due_ && generation == generation_) TakeWake();
}

void NetConnection::Close() {
    ++generation_;
    if (lookup_) plat::CancelHostLookup(std::exchange(lookup_, 0));
    DropSocket();
    state_ = State::Idle;
    connect_due_.reset();
    proxy_.Wipe();
    proxy_ = ProxySettings{};
    rx_.clear();
    rx_start_ = 0;
    wanted_ = 0;
}

} // namespace vynsock
