// Snapshots of the card table in fixed states, compared with goldens that a person looked at.
#include "table_harness.h"

#include "testing/golden.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One picture to compare: the number of seats, which of the harness's two fixed states to build,
// and the name of the golden file that belongs to them.
struct Snapshot {
    short seats;
    bool bidding;
    const char* golden;
};

void PrintTo(const Snapshot& s, std::ostream* os) {
    *os << s.seats << " seats, " << (s.bidding ? "bidding" : "mid trick");
}

class TableSnapshot : public ::testing::TestWithParam<Snapshot> {};

TEST_P(TableSnapshot, MatchesGolden) {
    const Snapshot& s = GetParam();
    HarnessOptions o;
    o.seats = s.seats;
    // The harness options are read at construction, so the seat count has to be set before.
    TableHarness t(o);
    if (s.bidding)
        t.Bidding();
    else
        t.MidTrick();
    // The top-level frame is compared, not the view alone, so the control window and the card
    // windows inside it count as well.
    EXPECT_TRUE(plat::test::WindowMatchesGolden(t.frame.m_hWnd, ORVANE_GOLDEN(s.golden)));
}

INSTANTIATE_TEST_SUITE_P(Tables, TableSnapshot,
                         ::testing::Values(Snapshot{4, false, "table4_mid_trick.png"},
                                           Snapshot{3, false, "table3_mid_trick.png"},
                                           Snapshot{4, true, "table4_bidding.png"},
                                           Snapshot{3, true, "table3_bidding.png"}));

} // namespace
