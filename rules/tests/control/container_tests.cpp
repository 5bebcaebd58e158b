// The control as a container meets it, and the argument rule over every method of its interfaces.
#include "com_fixture.h"
#include "testing/control_checks.h"

#include <platform/clock.h>
#include <platform/uitest.h>

namespace rules::test {
namespace {

class ArithmeticContainerTest : public ArithmeticComTest {
protected:
    void SetUp() override {
        plat::SetClock(&clock);
        ArithmeticComTest::SetUp();
    }
    void TearDown() override {
        plat::test::ResetWindowSystem();
        ArithmeticComTest::TearDown();
        plat::SetClock(nullptr);
    }
    plat::ManualClock clock;
};

TEST_F(ArithmeticContainerTest, SitedSavedLoadedDrawnAndEnumerated) {
    plat::test::ContainerCase c{CLSID_Arithmetic};
    c.points = {IID_IPropertyNotifySink, DIID__IArithmeticEvents};
    plat::test::ExpectContainerParts(c);
}

#define ARITHMETIC_NULL_CALL(kind, id, name, params) PLAT_NULL_CALL_(IArithmetic, name),
const plat::test::NullCall<IArithmetic> kCalls[] = {ICOMMARITHMETIC_METHODS(ARITHMETIC_NULL_CALL)
                                                        IARITHMETIC_METHODS(ARITHMETIC_NULL_CALL)};

TEST_F(ArithmeticContainerTest, NullPointersAreRefusedByEveryMethod) {
    plat::ComPtr<IArithmetic> a = MakeControl();
    // A play's count with no cards is a bid; sorting nothing sorts nothing.
    plat::test::ExpectNullPointersRefused<IArithmetic>(
        a.Get(), kCalls, {},
        {"SetRecvCards", "SetRecvCardsInRecover", "SetRecvCardsInRecover_AboutMe", "ReturnSortedCards"});
    plat::test::ExpectInvokeRefusesBadArguments(a.Get());
}

} // namespace
} // namespace rules::test
