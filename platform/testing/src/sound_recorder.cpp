// The tests' sound observer: a record of every call and of what became of each sound.
#include "platform/uitest.h"

// The clocks come with <mutex>: <chrono> itself does not compile under the GBK execution charset.
#include <condition_variable>
#include <deque>
#include <mutex>

namespace plat::test {
namespace {

constexpr size_t kMaxRecords = 256;

class SoundRecorder : public SoundObserver {
public:
    using Clock = std::chrono::steady_clock;

    void Called(const SoundEvent& e) override {
        std::lock_guard lock(mu_);
        const bool play = e.call == SoundCall::Play;
        Entry entry{e.id,
                    SoundRecord{e.call, e.flags, e.size, play ? SoundHash(e.file, e.size) : 0,
                                play ? SoundFate::Playing : SoundFate::Ended, e.audible, e.output_bytes, 0},
                    Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(e.seconds))};
        entries_.push_back(entry);
        if (entries_.size() > kMaxRecords) entries_.pop_front();
    }
    void Consumed(uint64_t id, size_t bytes) override {
        std::lock_guard lock(mu_);
        if (Entry* e = Find(id)) e->record.output_consumed = bytes;
    }
    void Finished(uint64_t id, SoundFate fate) override {
        std::lock_guard lock(mu_);
        if (Entry* e = Find(id)) e->record.fate = fate;
        cv_.notify_all();
    }

    std::vector<SoundRecord> Records() {
        std::lock_guard lock(mu_);
        std::vector<SoundRecord> out;
        for (Entry& e : entries_) {
            // A silent sound that nothing stopped is over once its length has passed.
            if (e.record.fate == SoundFate::Playing && !e.record.audible && Clock::now() >= e.ends)
                e.record.fate = SoundFate::Ended;
            out.push_back(e.record);
        }
        return out;
    }
    void Clear() {
        std::lock_guard lock(mu_);
        entries_.clear();
    }
    bool WaitIdle(DWORD timeout_ms) {
        std::unique_lock lock(mu_);
        return cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] {
            for (const Entry& e : entries_)
                if (e.record.fate == SoundFate::Playing && e.record.audible) return false;
            return true;
        });
    }

private:
    struct Entry {
        uint64_t id;
        SoundRecord record;
        Clock::time_point ends;
    };
    Entry* Find(uint64_t id) {
        for (Entry& e : entries_)
            if (e.id == id) return &e;
        return nullptr;
    }

    std::mutex mu_;
    std::condition_variable cv_;
    std::deque<Entry> entries_;
};

// Lives for the whole process: the engine may call it while the process winds down.
SoundRecorder& Recorder() {
    static SoundRecorder* r = [] {
        auto* recorder = new SoundRecorder;
        SetSoundObserver(recorder);
        return recorder;
    }();
    return *r;
}

} // namespace

std::vector<SoundRecord> RecordedSounds() {
    return Recorder().Records();
}

void ClearRecordedSounds() {
    Recorder().Clear();
}

bool WaitForSoundEnd(DWORD timeout_ms) {
    return Recorder().WaitIdle(timeout_ms);
}

uint64_t SoundHash(const void* data, size_t size) {
    // FNV-1a: enough to tell one recorded sound from another.
    const BYTE* p = static_cast<const BYTE*>(data);
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

} // namespace plat::test
