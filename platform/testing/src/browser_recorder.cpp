// The tests' browser observer: the argument list of every browser started.
#include "platform/process.h"
#include "platform/uitest.h"

#include <mutex>

namespace plat::test {
namespace {

class BrowserRecorder : public BrowserObserver {
public:
    void Started(const std::vector<std::string>& argv) override {
        std::lock_guard lock(mu_);
        started_.push_back(argv);
    }
    std::vector<std::vector<std::string>> Started() {
        std::lock_guard lock(mu_);
        return started_;
    }

private:
    std::mutex mu_;
    std::vector<std::vector<std::string>> started_;
};

BrowserRecorder& Recorder() {
    static BrowserRecorder* r = [] {
        auto* recorder = new BrowserRecorder;
        SetBrowserObserver(recorder);
        return recorder;
    }();
    return *r;
}

// Listening from the start, so that a test's first question sees every start before it.
const bool kListening = (Recorder(), true);

} // namespace

std::vector<std::vector<std::string>> StartedBrowsers() {
    return Recorder().Started();
}

} // namespace plat::test
