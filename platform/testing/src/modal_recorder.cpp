// The tests' observer of modal loops: it records every modal shown and answers each with the next queued
// script. The shared test main installs it, and so does every call below.
#include "platform/uitest_modal.h"

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/text.h"
#include "platform/user.h"

#include <cstdio>
#include <cstring>
#include <deque>

namespace plat::test {
namespace {

class Recorder : public ModalObserver {
public:
    void Shown(const ShownModal& shown) override { shown_.push_back(shown); }

    bool Idle(HWND modal) override {
        if (scripts_.empty()) {
            NoteWaiting(modal);
            return false;
        }
        ModalScript script = std::move(scripts_.front());
        scripts_.pop_front();
        if (script) script(modal);
        return true;
    }

    std::deque<ModalScript> scripts_;
    std::vector<ShownModal> shown_;

private:
    // On a test's manual clock nothing will come: say which modal waits, as the test will hang.
    void NoteWaiting(HWND modal) {
        auto* manual = dynamic_cast<ManualClock*>(&GetClock());
        if (modal == noted_ || !manual || manual->auto_advance() ||
            strcmp(GetDisplayBackend().Name(), "headless") != 0)
            return;
        noted_ = modal;
        std::string caption(256, '\0');
        caption.resize(size_t(std::max(0, GetWindowText(modal, caption.data(), 256))));
        fprintf(stderr, "modal loop of \"%s\" waits with no test script queued\n",
                Cp936ToUtf8(caption).c_str());
    }

    HWND noted_{};
};

Recorder& Instance() {
    static Recorder r;
    return r;
}

Recorder& TheRecorder() {
    InstallModalRecorder();
    return Instance();
}

} // namespace

void InstallModalRecorder() {
    SetModalObserver(&Instance());
}

void ScriptModal(ModalScript script) {
    TheRecorder().scripts_.push_back(std::move(script));
}

size_t PendingModalScripts() {
    return TheRecorder().scripts_.size();
}

const std::vector<ShownModal>& ShownModals() {
    return TheRecorder().shown_;
}

void ResetModals() {
    TheRecorder().scripts_.clear();
    TheRecorder().shown_.clear();
}

} // namespace plat::test
