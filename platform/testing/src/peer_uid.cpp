// The peer's user id as another user's: the local servers read a peer's credentials with getsockopt, which
// this test library answers for the whole test process (the product asks the kernel itself).
#include "platform/uitest.h"

#include <atomic>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
std::atomic<long> g_pretend_uid{-1};
}

// Found before the C library's by every caller in the process, the platform library included.
extern "C" int getsockopt(int fd, int level, int name, void* value, socklen_t* length) {
    long r = syscall(SYS_getsockopt, fd, level, name, value, length);
    const long uid = g_pretend_uid;
    if (r == 0 && uid >= 0 && level == SOL_SOCKET && name == SO_PEERCRED && value && length &&
        *length >= sizeof(ucred))
        static_cast<ucred*>(value)->uid = uid_t(uid);
    return int(r);
}

namespace plat::test {

void PretendPeerUid(long uid) {
    g_pretend_uid = uid;
}

size_t RemoteReferences() {
    return plat::RemoteReferences();
}

} // namespace plat::test
