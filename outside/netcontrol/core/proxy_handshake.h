// The talk with a proxy before the game server's bytes flow: SOCKS4, SOCKS5 without and with a user name and
// password, and HTTP CONNECT (with basic authorisation when a user is given). Pure byte work, no sockets: the
// connection hands it what the proxy sent and sends what it answers.
#pragma once

#include "platform/base.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vynsock {

// Kind codes as the play table passes them.
enum ProxyKind : SHORT {
    kNoProxy = 0,
    kSocks4 = 1,
    kSocks5 = 2,
    kSocks5Login = 3,
    kHttpConnect = 4,
};

// Every copy wipes its user and password when it goes (copies, not moves: a moved-from short string keeps
// its bytes).
struct ProxySettings {
    SHORT kind = kNoProxy;
    std::string host;
    LONG port = 0;
    std::string user;
    std::string password; // goes to the proxy only; wiped once the handshake is over

    ProxySettings() = default;
    ProxySettings(const ProxySettings&) = default;
    ProxySettings& operator=(const ProxySettings&) = default;
    ~ProxySettings() { Wipe(); }
    void Wipe();
};

class ProxyHandshake {
public:
    enum class Step { More, Done, Failed };

    // target: the game server as the proxy should reach it; SOCKS4 needs it as an IPv4 address
    // (targetIpv4, network order, 0 when the host is no IPv4 address).
    ProxyHandshake(const ProxySettings& settings, std::string targetHost, uint16_t targetPort,
                   uint32_t targetIpv4);
    ~ProxyHandshake();
    ProxyHandshake(const ProxyHandshake&) = delete;
    ProxyHandshake& operator=(const ProxyHandshake&) = delete;

    // The first bytes to send; Failed when the settings cannot work (an unknown kind, a login without user).
    Step Start();
    // Takes what the proxy sent; *used says how much of it belonged to the handshake (what follows Done is
    // the game server's).
    Step Feed(const BYTE* data, size_t size, size_t* used);
    // Bytes to send now; empties the queue.
    std::vector<BYTE> TakeOutput();

private:
    enum class Phase { Greeting, Login, Request, Reply, Http, Over };
    Step Socks4Reply(const BYTE* data, size_t size, size_t* used);
    Step Socks5(const BYTE* data, size_t size, size_t* used);
    Step HttpReply(const BYTE* data, size_t size, size_t* used);
    void Socks5Request();
    Step Fail();

    ProxySettings settings_;
    std::string host_;
    uint16_t port_;
    uint32_t ipv4_;
    Phase phase_ = Phase::Greeting;
    std::vector<BYTE> out_;
    std::string http_; // the HTTP answer so far
};

// Wipes bytes that held a secret, the string's whole capacity included, in a way the compiler keeps.
void WipeSecret(std::string& s);
void WipeSecret(std::vector<BYTE>& v);

} // namespace vynsock
