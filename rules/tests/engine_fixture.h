// A control with the four-player engine and its events logged.
#pragma once

#include "card_text.h"
#include "core/arithmetic_control.h"
#include "core/lord.h"
#include "event_log.h"

#include <gtest/gtest.h>

namespace rules::test {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        control.SetEventSink(&log);
        control.SetSubType(4);
    }

    CLord& Lord() { return *static_cast<CLord*>(control.Engine()); }
    void Deal(const char* text) { control.AddCardsToMyHand(Cards(text)); }

    EventLog log;
    ArithmeticControl control;
};

} // namespace rules::test
