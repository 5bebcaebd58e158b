// What the network control's tests share: a peer on the loopback interface, a recorder of the control's
// events, and a loop that runs until something has happened (with a guard that ends a hung test).
#pragma once

#include "core/net_connection.h"

#include <platform/loop.h>
#include <platform/uitest.h>
#include <platform/user.h>

#include <gtest/gtest.h>
#include <testing/loopback.h>
#include <testing/pump.h>

#include <arpa/inet.h>
#include <cstring>
#include <functional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vynsock::test {

// A listening socket on 127.0.0.1 and the one connection it accepts; blocking calls, the test's thread.
class Peer {
public:
    Peer() { listen_ = plat::test::ListenOnLoopback(&port_); }
    ~Peer() {
        Drop();
        if (listen_ >= 0) close(listen_);
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    LONG Port() const { return port_; }
    void Accept() {
        Drop();
        conn_ = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        int one = 1;
        setsockopt(conn_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    void Write(const std::vector<BYTE>& bytes) {
        ASSERT_EQ(send(conn_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    // Exactly n bytes (blocking), or what came before the end.
    std::vector<BYTE> Read(size_t n) { return plat::test::ReadExactly(conn_, n); }
    bool SeesEnd() {
        BYTE b;
        return recv(conn_, &b, 1, 0) == 0;
    }
    void Drop() {
        if (conn_ >= 0) close(conn_);
        conn_ = -1;
    }
    // A connection waits to be accepted.
    bool Pending() const {
        pollfd p{listen_, POLLIN, 0};
        return poll(&p, 1, 0) == 1;
    }
    // Shuts the listener: the port refuses connections from now on.
    void StopListening() {
        close(listen_);
        listen_ = -1;
    }

private:
    int listen_ = -1;
    int conn_ = -1;
    int port_ = 0;
};

// Every event, in order; `onData` runs inside DataArrived (the receive loop of a caller). Each event posts
// an empty message, so a loop waiting in GetMessage looks at its condition again.
struct Recorder : NetEvents {
    std::vector<SHORT> results;
    std::vector<std::vector<BYTE>> data;
    std::function<void(const BYTE*, LONG)> onData;
    bool insideCall = false; // set by a test around its calls into the control
    int reentered = 0;

    void OnConnectResult(SHORT result) override {
        if (insideCall) ++reentered;
        results.push_back(result);
        PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
    }
    void OnDataArrived(const BYTE* bytes, LONG length) override {
        if (insideCall) ++reentered;
        data.emplace_back(bytes, bytes + length);
        if (onData) onData(bytes, length);
        PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
    }
};

using plat::test::PumpUntil;

inline std::vector<BYTE> Bytes(size_t n, BYTE first = 0) {
    std::vector<BYTE> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = BYTE(first + i * 7);
    return v;
}

} // namespace vynsock::test
