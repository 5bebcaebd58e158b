// The screen as presented, and the rule every drawing test can hold it to: what is shown equals a full
// repaint of the same windows from scratch.
#pragma once

#include "platform/base.h"
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace plat::test {

// What a screen shows of each top-level window, kept from the presentations the window system makes while
// the recorder lives. Pixels never presented since then read kUnshown.
class ScreenRecorder {
public:
    static constexpr uint32_t kUnshown = 0xFF00FF00u;
    ScreenRecorder();
    ~ScreenRecorder();
    ScreenRecorder(const ScreenRecorder&) = delete;
    ScreenRecorder& operator=(const ScreenRecorder&) = delete;

    // The screen's picture of a top-level window (frame included); null when nothing of it was presented.
    const Surface* Shown(HWND top) const;
    long presents = 0;

private:
    std::map<HWND, Surface> shown_;
};

// Repaints the top-level window and everything in it from scratch, into a surface first cleared to
// kCleared: every window invalidated with erase and frame, then painted until nothing is left to paint
// (posted messages, input, sockets and timers are not served). What the surface held before is lost.
// False when painting never settles.
constexpr uint32_t kCleared = 0xFFFF00FFu;
bool RepaintFromScratch(HWND top);

// The window as presented on the screen against a full repaint of it from scratch, pixel for pixel. On a
// mismatch both images and their difference are written to the test's folder, named after `name`.
::testing::AssertionResult ShowsFullRepaint(const ScreenRecorder& screen, HWND top, const std::string& name);

// The rule held at every presentation: each time the loop goes to sleep showing something new of the
// watched window, what is shown must equal a full repaint of it from scratch. Every mismatch is counted; the
// first few write their images (named after the watch and a number).
class ScreenInvariant {
public:
    explicit ScreenInvariant(std::string name);
    ~ScreenInvariant();
    ScreenInvariant(const ScreenInvariant&) = delete;
    ScreenInvariant& operator=(const ScreenInvariant&) = delete;

    void Watch(HWND top) { top_ = top; }
    // A look now, after something the test did and served (a click).
    void Check();
    long checks() const { return checks_; }
    long failures() const { return failures_; }
    // The first mismatch, for a failure message; empty while there is none.
    const std::string& first_failure() const { return first_; }

private:
    void AtIdle();
    std::string name_;
    ScreenRecorder screen_;
    HWND top_{};
    Surface last_;       // the window as the last look repainted it
    Surface shown_copy_; // what the look compares (painting it changes the screen's record)
    long checks_ = 0, failures_ = 0;
    std::string first_;
    bool looking_ = false;
};

} // namespace plat::test
