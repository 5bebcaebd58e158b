// The process's copy of the registry file: loaded on demand, reloaded when the file changed on disk,
// written back atomically after every change (or once per transaction).
#pragma once

#include "registry/store.h"

#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <time.h>

namespace plat::reg {

struct Stamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};
    bool operator==(const Stamp& o) const;
};

class State {
public:
    static State& Get();

    std::recursive_mutex& Mutex() { return mu_; }
    // Brings the tree in step with the file: ERROR_SUCCESS, ERROR_BADDB or ERROR_REGISTRY_IO_FAILED.
    LONG Sync();
    Tree& tree() { return tree_; }
    // Runs `fn` on a fresh tree under the file lock and writes the file when it reports a change.
    LONG Change(const std::function<LONG(Tree&, bool* changed)>& fn);

    void BeginTransaction();
    LONG CommitTransaction();
    void EndTransaction(bool committed);

    void SetHook(std::function<bool()> hook) { hook_ = std::move(hook); }

private:
    bool LockFile();
    void UnlockFile();
    LONG Save();
    LONG Load(const std::string& path);

    std::recursive_mutex mu_;
    Tree tree_;
    std::string path_;
    Stamp stamp_;
    bool loaded_ = false;
    bool damaged_ = false;
    int lock_fd_ = -1;
    int tx_depth_ = 0;
    bool tx_dirty_ = false;
    bool tx_failed_ = false;
    std::function<bool()> hook_;
};

} // namespace plat::reg
