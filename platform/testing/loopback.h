// Sockets on the loopback interface for tests and benchmarks: a listener on a free port, a connection to a
// port, exact reads. Blocking calls; nothing here touches the message loop.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

namespace plat::test {

inline sockaddr_in LoopbackAddress(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<unsigned short>(port));
    return a;
}

// A listening socket on 127.0.0.1 and a free port of its own (written to *port).
inline int ListenOnLoopback(int* port, int backlog = 8) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = LoopbackAddress(0);
    socklen_t len = sizeof a;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, backlog) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    *port = ntohs(a.sin_port);
    return fd;
}

// A connection to 127.0.0.1:port; -1 when nobody listens there.
inline int DialLoopback(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = LoopbackAddress(port);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

// A port nobody listens on at the moment (another process may take it later).
inline int FreeLoopbackPort() {
    int port = 0;
    int fd = ListenOnLoopback(&port);
    if (fd >= 0) close(fd);
    return port;
}

// Exactly n bytes, or what came before the end of the stream.
inline std::vector<unsigned char> ReadExactly(int fd, size_t n) {
    std::vector<unsigned char> out(n);
    size_t got = 0;
    while (got < n) {
        ssize_t r = recv(fd, out.data() + got, n - got, 0);
        if (r <= 0) break;
        got += size_t(r);
    }
    out.resize(got);
    return out;
}

} // namespace plat::test
