// Process services: addresses opened only for the web and never through a shell, named mutexes, events.
#include "platform/process.h"
#include "platform/uitest.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(Process, OnlyWebAddressesAreOpenedEachAsOneArgument) {
    // /bin/true stands in for the browser: it really starts, but exits at once and shows nothing.
    setenv("ORVANE_BROWSER", "/bin/true", 1);
    // Other schemes, a missing or incomplete scheme, an empty text, and a leading dash or space
    // that keeps the text from starting with the scheme.
    const char* refused[] = {
        "ftp://host/x", "file:///etc/passwd", "javascript:alert(1)", "www.example.test", "http:/", "",
        "-http://x",    " http://x"};
    // ShellExecute reports through a fake handle: values above 32 mean success, and 2 means not
    // found.
    for (const char* a : refused)
        EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", a, nullptr, nullptr, 1)), 2) << a;
    EXPECT_TRUE(plat::test::StartedBrowsers().empty());
    const char* opened[] = {"http://example.test/a b", "HTTPS://example.test/?q=1;rm -rf x&y=$(z)"};
    for (const char* a : opened)
        EXPECT_GT(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", a, nullptr, nullptr, 1)), 32)
            << a;
    auto started = plat::test::StartedBrowsers();
    ASSERT_EQ(started.size(), 2u);
    // The spaces, semicolon and $(z) arrive unchanged inside one argument, which shows that no
    // shell split or expanded them.
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(started[i], (std::vector<std::string>{"/bin/true", opened[i]}));
}

TEST(Process, ANamedMutexExistsWhileSomeoneHoldsIt) {
    setenv("ORVANE_RUNTIME_DIR", (std::string(std::getenv("ORVANE_TEST_DIR")) + "/run").c_str(), 1);
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "orvane"), nullptr);
    HANDLE first = CreateMutexA(nullptr, TRUE, "orvane");
    ASSERT_NE(first, nullptr);
    HANDLE second = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "orvane");
    EXPECT_NE(second, nullptr);
    // The name lives until its last handle is closed, so both must go before the open below fails.
    CloseHandle(first);
    CloseHandle(second);
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "orvane"), nullptr);
    EXPECT_EQ(CreateMutexA(nullptr, TRUE, "../escape"), nullptr);
}

TEST(Process, AnAutoResetEventWakesOneWaitAndIsClearedByIt) {
    // The two FALSE arguments make the event auto-reset and initially unsignalled. A timeout of 0
    // polls without blocking.
    HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    SetEvent(e);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    CloseHandle(e);
}

} // namespace
