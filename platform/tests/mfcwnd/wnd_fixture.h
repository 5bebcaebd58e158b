// Shared fixture of the window-class tests: the manual clock and a clean window system per test.
#pragma once

#include "platform/clock.h"
#include "platform/mfc/ui.h"
#include "platform/uitest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class WndTest : public ::testing::Test {
protected:
    void SetUp() override { plat::SetClock(&clock); }
    void TearDown() override {
        plat::test::ResetWindowSystem();
        plat::SetClock(nullptr);
    }
    plat::ManualClock clock;
};
