/*
 * Speaks the client's side of SOCKS4, SOCKS5 and HTTP CONNECT without touching a socket. Start
 * puts the first message into out_; the owner sends what TakeOutput gives and passes the answers
 * to Feed, which moves phase_ on until Done or Failed. Feed reports how many bytes it used, and
 * the owner must offer the others again together with what comes later. Credentials are wiped once
 * they are written into a message, or when the exchange fails.
 */
#include "core/proxy_handshake.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <strings.h>

namespace vynsock {
namespace {

constexpr size_t kMaxHttpAnswer = 8192; // a proxy's answer head; anything longer is no proxy we know

// Three bytes become four digits of six bits, and a short last group is filled up with '='. So
// "a:" gives the values 24, 19 and 40 and then one '=', which is "YTo=".
std::string Base64(const std::string& in) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4); // one buffer: no stale copy of the secret is left by growing
    for (size_t i = 0; i < in.size(); i += 3) {
        // The cast to BYTE keeps a char above 127 from being extended with its sign into the
        // higher bits.
        uint32_t v = uint32_t(BYTE(in[i])) << 16;
        if (i + 1 < in.size()) v |= uint32_t(BYTE(in[i + 1])) << 8;
        if (i + 2 < in.size()) v |= BYTE(in[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < in.size() ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? kDigits[v & 63] : '=';
    }
    return out;
}

void Append(std::vector<BYTE>& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
}

// High byte first, as both SOCKS versions want it: 7000 becomes 27, 88.
void AppendPort(std::vector<BYTE>& out, uint16_t port) {
    out.push_back(BYTE(port >> 8));
    out.push_back(BYTE(port));
}

} // namespace

void WipeSecret(std::string& s) {
    s.resize(s.capacity()); // zeroes what lies past the end too
    // Unlike a plain memset, this may not be optimised away although the string is cleared right
    // after.
    if (!s.empty()) explicit_bzero(s.data(), s.size());
    s.clear();
}

void WipeSecret(std::vector<BYTE>& v) {
    if (!v.empty()) explicit_bzero(v.data(), v.size());
    v.clear();
}

void ProxySettings::Wipe() {
    WipeSecret(password);
    WipeSecret(user);
}

ProxyHandshake::ProxyHandshake(const ProxySettings& settings, std::string targetHost, uint16_t targetPort,
                               uint32_t targetIpv4)
    : settings_(settings), host_(std::move(targetHost)), port_(targetPort), ipv4_(targetIpv4) {}

ProxyHandshake::~ProxyHandshake() {
    settings_.Wipe();
    WipeSecret(out_);
}

// The swap hands over the buffer itself, leaving no second copy here; wiping it is then the
// caller's task.
std::vector<BYTE> ProxyHandshake::TakeOutput() {
    std::vector<BYTE> out;
    out.swap(out_);
    return out;
}

ProxyHandshake::Step ProxyHandshake::Fail() {
    // Over makes any later Feed fail as well.
    phase_ = Phase::Over;
    settings_.Wipe();
    WipeSecret(out_);
    return Step::Failed;
}

ProxyHandshake::Step ProxyHandshake::Start() {
    switch (settings_.kind) {
    case kSocks4:
        // Version 4, connect, port, address, the user id (the user name, when one was given) and a NUL.
        if (!ipv4_) return Fail();
        out_ = {4, 1};
        AppendPort(out_, port_);
        out_.resize(out_.size() + 4);
        // Goes behind the version, command and two port bytes. The address is already in network
        // order, so it is copied unchanged.
        std::memcpy(out_.data() + 4, &ipv4_, 4);
        Append(out_, settings_.user);
        out_.push_back(0);
        phase_ = Phase::Reply;
        return Step::More;
    case kSocks5:
    case kSocks5Login:
        // Offer exactly the method the kind names: no authentication, or user name and password.
        if (settings_.kind == kSocks5Login &&
            (settings_.user.empty() || settings_.user.size() > 255 || settings_.password.size() > 255))
            return Fail();
        // The name's length travels in one byte of the later request, so a longer one is refused
        // before anything is sent.
        if (host_.size() > 255) return Fail();
        out_ = {5, 1, BYTE(settings_.kind == kSocks5Login ? 2 : 0)};
        phase_ = Phase::Greeting;
        return Step::More;
    case kHttpConnect: {
        std::string target = host_ + ":" + std::to_string(port_);
        Append(out_, "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n");
        if (!settings_.user.empty()) {
            // Built by appending, so no temporary holds the password.
            std::string credentials;
            credentials.reserve(settings_.user.size() + 1 + settings_.password.size());
            credentials.append(settings_.user).append(1, ':').append(settings_.password);
            std::string encoded = Base64(credentials);
            Append(out_, "Proxy-Authorization: Basic ");
            Append(out_, encoded);
            Append(out_, "\r\n");
            WipeSecret(credentials);
            WipeSecret(encoded);
        }
        Append(out_, "\r\n");
        // The request in out_ is complete, and no later phase of this kind needs the credentials.
        settings_.Wipe();
        phase_ = Phase::Http;
        return Step::More;
    }
    default: return Fail();
    }
}

ProxyHandshake::Step ProxyHandshake::Feed(const BYTE* data, size_t size, size_t* used) {
    *used = 0;
    switch (phase_) {
    case Phase::Reply:
        if (settings_.kind == kSocks4) return Socks4Reply(data, size, used);
        return Socks5(data, size, used);
    case Phase::Greeting:
    case Phase::Login:
    case Phase::Request: return Socks5(data, size, used);
    case Phase::Http: return HttpReply(data, size, used);
    case Phase::Over: break;
    }
    return Step::Failed;
}

ProxyHandshake::Step ProxyHandshake::Socks4Reply(const BYTE* data, size_t size, size_t* used) {
    // Nothing is used yet, so the same bytes come back once the answer has all 8.
    if (size < 8) return Step::More;
    *used = 8;
    // Version 0, then 90 for granted.
    if (data[0] != 0 || data[1] != 90) return Fail();
    phase_ = Phase::Over;
    settings_.Wipe();
    return Step::Done;
}

void ProxyHandshake::Socks5Request() {
    out_ = {5, 1, 0};
    in_addr a;
    if (inet_pton(AF_INET, host_.c_str(), &a) == 1) {
        out_.push_back(1);
        out_.resize(out_.size() + 4);
        std::memcpy(out_.data() + 4, &a, 4);
    } else {
        out_.push_back(3);
        out_.push_back(BYTE(host_.size()));
        Append(out_, host_);
    }
    AppendPort(out_, port_);
    phase_ = Phase::Request;
}

ProxyHandshake::Step ProxyHandshake::Socks5(const BYTE* data, size_t size, size_t* used) {
    switch (phase_) {
    case Phase::Greeting: {
        if (size < 2) return Step::More;
        *used = 2;
        BYTE wanted = settings_.kind == kSocks5Login ? 2 : 0;
        // One method was offered, so an answer naming another one, or none, ends the attempt.
        if (data[0] != 5 || data[1] != wanted) return Fail();
        if (wanted == 2) {
            // Version 1 of the user name and password exchange.
            out_ = {1, BYTE(settings_.user.size())};
            Append(out_, settings_.user);
            out_.push_back(BYTE(settings_.password.size()));
            Append(out_, settings_.password);
            settings_.Wipe();
            phase_ = Phase::Login;
        } else {
            Socks5Request();
        }
        return Step::More;
    }
    case Phase::Login:
        if (size < 2) return Step::More;
        *used = 2;
        if (data[1] != 0) return Fail();
        Socks5Request();
        return Step::More;
    case Phase::Request: {
        // Version, reply 0 for success, reserved, address type, the bound address and port.
        if (size < 5) return Step::More;
        if (data[0] != 5 || data[1] != 0) return Fail();
        // Type 1 has 4 address bytes and type 4 has 16; type 3 has a length byte and the name,
        // which is why five bytes were needed first. Type 1 makes 4 + 4 + 2 = 10 bytes in total, a
        // name of 9 makes 4 + 10 + 2 = 16.
        size_t address = data[3] == 1 ? 4 : data[3] == 4 ? 16 : data[3] == 3 ? size_t(1) + data[4] : 0;
        if (!address) return Fail();
        size_t total = 4 + address + 2;
        // Waits for the whole answer, or its tail would later be taken for the game server's data.
        if (size < total) return Step::More;
        *used = total;
        phase_ = Phase::Over;
        return Step::Done;
    }
    default: return Fail();
    }
}

ProxyHandshake::Step ProxyHandshake::HttpReply(const BYTE* data, size_t size, size_t* used) {
    // Byte by byte up to the blank line, so nothing of the game server's is taken.
    for (size_t i = 0; i < size; ++i) {
        // Kept between calls, so the blank line is found even when it arrives split over two
        // reads.
        http_ += char(data[i]);
        if (http_.size() >= 4 && http_.compare(http_.size() - 4, 4, "\r\n\r\n") == 0) {
            *used = i + 1;
            // "HTTP/1.x 2xx ..."
            bool ok = http_.size() > 12 && strncasecmp(http_.c_str(), "HTTP/1.", 7) == 0 && http_[8] == ' ' &&
                      http_[9] == '2';
            // In "HTTP/1.1 200" position 8 is the space and position 9 the '2' that counts as
            // success; a 407 fails here.
            http_.clear();
            if (!ok) return Fail();
            phase_ = Phase::Over;
            return Step::Done;
        }
        if (http_.size() > kMaxHttpAnswer) return Fail();
    }
    *used = size;
    // Unlike the SOCKS phases, this one has stored the partial answer, so all of it is reported as
    // used and must not be offered again.
    return Step::More;
}

} // namespace vynsock
