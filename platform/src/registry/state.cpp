#include "registry/state.h"

#include "platform/registry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::reg {
namespace {

// A file of exactly 67108864 bytes is still read; a larger one is reported as damaged without
// being read.
constexpr off_t kMaxFileSize = 64 << 20;

Stamp StampOf(const struct stat& st) {
    Stamp s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    s.ctime = st.st_ctim;
    return s;
}

// A failed stat gives the default stamp, the same one Load stores for a missing file, so an absent
// file and its empty tree count as in step.
Stamp StatPath(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return Stamp{};
    return StampOf(st);
}

// "a/b" gives "a", "/x" gives "/" and "x" gives ".". The results "/" and "." map to themselves,
// which ends the recursion in MakeDirs.
std::string DirOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool MakeDirs(const std::string& dir) {
    struct stat st;
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string parent = DirOf(dir);
    if (parent != dir && !MakeDirs(parent)) return false;
    // EEXIST counts as success because another process may create the folder between the stat and
    // this call.
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

bool SyncDir(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

} // namespace

bool Stamp::operator==(const Stamp& o) const {
    if (exists != o.exists) return false;
    // Two missing files are equal whatever the other fields hold.
    if (!exists) return true;
    return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
           ctime.tv_nsec == o.ctime.tv_nsec;
}

State& State::Get() {
    static State* state = new State; // never destroyed: other statics may still use it at exit
    return *state;
}

LONG State::Load(const std::string& path) {
    path_ = path;
    // Stays false if reading fails, so the next Sync tries again instead of trusting an empty
    // tree.
    loaded_ = false;
    damaged_ = false;
    tree_.Clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) return ERROR_REGISTRY_IO_FAILED;
        stamp_ = Stamp{};
        loaded_ = true;
        return ERROR_SUCCESS;
    }
    struct stat st;
    std::string text;
    bool ok = fstat(fd, &st) == 0;
    if (ok && st.st_size <= kMaxFileSize) {
        text.resize(size_t(st.st_size));
        size_t done = 0;
        while (ok && done < text.size()) {
            ssize_t n = read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // A read of 0 bytes here means the file became shorter after fstat, which is reported
            // as an I/O failure, not as damage.
            ok = n > 0;
            if (ok) done += size_t(n);
        }
    }
    close(fd);
    if (!ok) return ERROR_REGISTRY_IO_FAILED;
    // Taken from the open descriptor, so the stamp describes the file that was read even if the
    // path has been replaced since.
    stamp_ = StampOf(st);
    loaded_ = true;
    std::string error = "larger than any registry file";
    if (st.st_size <= kMaxFileSize && Parse(text, &tree_, &error)) return ERROR_SUCCESS;
    tree_.Clear();
    // With loaded_ also true, Sync keeps answering ERROR_BADDB without parsing again until the
    // stamp changes. Change then never reaches its callback or Save, so the damaged file is not
    // overwritten.
    damaged_ = true;
    std::fprintf(stderr,
                 "registry: %s is damaged (%s); it is left as it is, and the registry is unavailable until "
                 "the file is repaired or removed\n",
                 path.c_str(), error.c_str());
    return ERROR_BADDB;
}

LONG State::Sync() {
    // Inside a transaction the disk is not checked: a reload would discard changes that are not
    // yet saved.
    if (tx_depth_ > 0 && loaded_) return damaged_ ? ERROR_BADDB : ERROR_SUCCESS;
    std::string path = RegistryPath();
    if (loaded_ && path == path_ && StatPath(path) == stamp_) return damaged_ ? ERROR_BADDB : ERROR_SUCCESS;
    return Load(path);
}

bool State::LockFile() {
    std::string path = RegistryPath();
    if (!MakeDirs(DirOf(path))) return false;
    // The lock sits on a separate file because Save renames a new file over the registry, and a
    // lock on the registry itself would stay with the replaced one.
    lock_fd_ = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_fd_ < 0) return false;
    while (flock(lock_fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            UnlockFile();
            return false;
        }
    }
    return true;
}

void State::UnlockFile() {
    // Closing the descriptor also releases the flock.
    if (lock_fd_ >= 0) close(lock_fd_);
    lock_fd_ = -1;
}

LONG State::Save() {
    std::string tmp = path_ + ".tmp";
    std::string bytes = Serialize(tree_);
    // Made afresh, never opened through what stands at its name: a link placed there would have the
    // registry written wherever it points. (Under the lock anything there is a crashed write's leftover.)
    unlink(tmp.c_str());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
    if (fd >= 0) ok = close(fd) == 0 && ok;
    const char* why = ok ? nullptr : std::strerror(errno);
    // The hook stands for a crash between the two steps: the old file must survive it, and a crash
    // leaves the temporary file where it is.
    bool crashed = ok && hook_ && !hook_();
    if (crashed) {
        ok = false;
        why = "stopped before replacing the file";
    }
    if (ok && rename(tmp.c_str(), path_.c_str()) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) {
        std::fprintf(stderr, "registry: cannot write %s: %s\n", path_.c_str(), why);
        if (!crashed) unlink(tmp.c_str());
        loaded_ = false; // drop the change: the next call reads the file as it is
        return ERROR_REGISTRY_IO_FAILED;
    }
    stamp_ = StatPath(path_);
    // The new file is in place, but the rename may not survive a power loss: say so.
    if (!SyncDir(DirOf(path_))) {
        std::fprintf(stderr, "registry: cannot sync the folder of %s: %s\n", path_.c_str(),
                     std::strerror(errno));
        return ERROR_REGISTRY_IO_FAILED;
    }
    return ERROR_SUCCESS;
}

LONG State::Change(const std::function<LONG(Tree&, bool*)>& fn) {
    std::lock_guard lock(mu_);
    bool own_lock = tx_depth_ == 0;
    if (own_lock && !LockFile()) return ERROR_REGISTRY_IO_FAILED;
    // Once a transaction has failed, its later changes are refused without running the callback.
    LONG r = tx_failed_ ? ERROR_REGISTRY_IO_FAILED : Sync();
    if (r == ERROR_SUCCESS) {
        bool changed = false;
        r = fn(tree_, &changed);
        if (changed && tx_depth_ > 0) tx_dirty_ = true;
        if (changed && tx_depth_ == 0) {
            LONG w = Save();
            // A save error replaces the callback's result. Otherwise that result is returned as it
            // is, even when it is an error and the change was written.
            if (w != ERROR_SUCCESS) r = w;
        }
    }
    if (own_lock) UnlockFile();
    return r;
}

void State::BeginTransaction() {
    mu_.lock();
    // A nested transaction shares the outer one's file lock, tree and flags.
    if (tx_depth_++ > 0) return;
    tx_dirty_ = false;
    tx_failed_ = !LockFile();
    // Read the file as it is now, under the lock: nobody else writes until the transaction ends.
    loaded_ = loaded_ && path_ == RegistryPath() && StatPath(path_) == stamp_;
    // The result need not be kept: after an I/O failure loaded_ is still false and Sync retries,
    // and damage is remembered in damaged_.
    if (!tx_failed_ && !loaded_) Load(RegistryPath());
}

LONG State::CommitTransaction() {
    if (tx_failed_) return ERROR_REGISTRY_IO_FAILED;
    // An inner commit writes nothing; its changes wait for the outermost one.
    if (tx_depth_ > 1 || !tx_dirty_) return ERROR_SUCCESS;
    tx_dirty_ = false;
    return Save();
}

void State::EndTransaction(bool committed) {
    if (!committed) {
        // Inner changes cannot be undone separately, so abandoning an inner transaction makes the
        // outer commit fail too.
        if (tx_depth_ > 1) tx_failed_ = true;
        if (tx_dirty_) loaded_ = false;
    }
    if (--tx_depth_ == 0) {
        if (tx_failed_ && tx_dirty_) loaded_ = false;
        tx_dirty_ = false;
        tx_failed_ = false;
        UnlockFile();
    }
    mu_.unlock();
}

} // namespace plat::reg

namespace plat {

std::string RegistryPath() {
    const char* env = std::getenv("ORVANE_REGISTRY");
    if (env && *env) return env;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, and the path then comes from HOME or, if that is
    // unset or empty, from the user's passwd entry.
    if (xdg && *xdg == '/') return std::string(xdg) + "/orvane/registry";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        struct passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : "/tmp";
    }
    return std::string(home) + "/.config/orvane/registry";
}

RegistryTransaction::RegistryTransaction() {
    reg::State::Get().BeginTransaction();
}

RegistryTransaction::~RegistryTransaction() {
    reg::State::Get().EndTransaction(done_);
}

LONG RegistryTransaction::Commit() {
    LONG r = reg::State::Get().CommitTransaction();
    // A failed commit leaves done_ false, so the destructor ends the transaction as a rollback.
    done_ = r == ERROR_SUCCESS;
    return r;
}

void SetRegistryWriteHook(std::function<bool()> hook) {
    auto& state = reg::State::Get();
    std::lock_guard lock(state.Mutex());
    state.SetHook(std::move(hook));
}

} // namespace plat
