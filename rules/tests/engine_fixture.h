// A control with the four-player engine, its events logged and its card arrays from an allocator that a test
// can make fail.
#pragma once

#include "card_text.h"
#include "core/arithmetic_control.h"
#include "core/lord.h"
#include "event_log.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace rules::test {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : control(&Allocate) {
        control.SetEventSink(&log);
        control.SetSubType(4);
    }
    ~EngineTest() override { failAllocation = false; }

    CLord& Lord() { return *static_cast<CLord*>(control.Engine()); }
    void Deal(const char* text) {
        CardList c = Cards(text);
        control.AddCardsToMyHand(short(c.size()), c.data());
    }

    static void* Allocate(std::size_t bytes) { return failAllocation ? nullptr : std::malloc(bytes); }
    static inline bool failAllocation = false;

    EventLog log;
    ArithmeticControl control;
};

} // namespace rules::test
