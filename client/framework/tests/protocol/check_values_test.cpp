/*
 * Checks how the check values are parsed from text, read from a file and held for the whole
 * process. Parsing and file reading are tested on their own, with each fault recognised by a piece
 * of its SettingsError message. The process-wide tests go through ScopedSettingsPath, because the
 * environment variable and the held values are shared by all tests in the executable.
 * ORVANE_TEST_DIR must be set before the run, since the test files are written there.
 */
#include "framework/check_values.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

using vyn::CheckValues;
using vyn::SettingsError;

namespace {

// Returns an empty string when the text parses without an error. A case that wrongly parses
// therefore fails, because its expected fault cannot be found in an empty string.
std::string ErrorOf(const std::string& text) {
    try {
        vyn::ParseCheckValues(text, "test.conf");
    } catch (const SettingsError& e) {
        return e.what();
    }
    return "";
}

std::filesystem::path TestFile(const std::string& name, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(std::getenv("ORVANE_TEST_DIR")) / name;
    // Binary mode keeps the line ends as given. The temporary stream closes at the end of this
    // statement, so the text is written out before the path is handed back.
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

// Points ORVANE_PROTOCOL_CONF somewhere for one test.
class ScopedSettingsPath {
public:
    explicit ScopedSettingsPath(const char* path) {
        // The old value is copied before setenv runs, as that call may invalidate the pointer from
        // getenv. m_had tells an unset variable from one set to an empty string.
        if (const char* old = std::getenv("ORVANE_PROTOCOL_CONF")) m_old = old, m_had = true;
        path ? setenv("ORVANE_PROTOCOL_CONF", path, 1) : unsetenv("ORVANE_PROTOCOL_CONF");
        // Values already held would hide the new path, so they are dropped and the next
        // GetCheckValues has to load again.
        vyn::ClearCheckValues();
    }
    // Runs even when a failed ASSERT leaves the test early, so neither the path nor the values
    // reach the next test.
    ~ScopedSettingsPath() {
        m_had ? setenv("ORVANE_PROTOCOL_CONF", m_old.c_str(), 1) : unsetenv("ORVANE_PROTOCOL_CONF");
        vyn::ClearCheckValues();
    }

private:
    std::string m_old;
    bool m_had = false;
};

} // namespace

TEST(CheckValues, ParsesKeysCommentsAndNumberForms) {
    CheckValues v = vyn::ParseCheckValues("# check values\r\n"
                                          "\n"
                                          "  word_b=4294967295\r\n"
                                          "header_constant = \" x y\"\n"
                                          "word_a = 0x5a17C3E9\n"
                                          "\tword_c =\t0 ",
                                          "test.conf");
    // The quotes keep the leading space, which makes " x y" exactly 4 characters. The explicit
    // count means no terminator is needed.
    EXPECT_EQ(std::string(v.headerConstant, 4), " x y");
    EXPECT_EQ(v.wordA, 0x5A17C3E9u);
    EXPECT_EQ(v.wordB, 0xFFFFFFFFu);
    EXPECT_EQ(v.wordC, 0u);
}

TEST(CheckValues, MalformedSettingsNameTheirFault) {
    const std::string good = "header_constant = Abcd\nword_a = 1\nword_b = 2\nword_c = 3\n";
    struct Case {
        std::string text;
        const char* fault;
    } cases[] = {
        {"", "test.conf: \"header_constant\" is missing"},
        {"header_constant = Abcd\nword_a = 1\nword_c = 3\n", "\"word_b\" is missing"},
        {good + "word_d = 4\n", "test.conf:5: unknown key \"word_d\""},
        {good + "word_a = 1\n", "test.conf:5: \"word_a\" given twice"},
        {"word_a 1\n", "test.conf:1: expected \"key = value\""},
        {"header_constant = Abc\n", "exactly 4 characters"},
        {"header_constant = Abcde\n", "exactly 4 characters"},
        {"header_constant =\n", "exactly 4 characters"},
        {"word_a = 0x100000000\n", "word_a is not a 32-bit unsigned number"},
        {"word_a = -1\n", "not a 32-bit"},
        {"word_a = 12ab\n", "not a 32-bit"},
        {"word_a = 0x\n", "not a 32-bit"},
        {"word_a =\n", "not a 32-bit"},
    };
    // Many cases hold one bad line and lack the other keys too, yet the bad line is what gets
    // reported: missing keys are looked for only after the lines are parsed. 0x100000000 is one
    // above the largest 32-bit value.
    for (const auto& c : cases) EXPECT_NE(ErrorOf(c.text).find(c.fault), std::string::npos) << c.text;
}

TEST(CheckValues, ReadsAFileAndNamesAMissingOne) {
    auto p = TestFile("p.conf", "header_constant = Wxyz\nword_a = 7\nword_b = 8\nword_c = 9\n");
    EXPECT_EQ(vyn::ReadCheckValues(p).wordC, 9u);
    try {
        vyn::ReadCheckValues(p.parent_path() / "absent.conf");
        ADD_FAILURE() << "no error";
    } catch (const SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("absent.conf: cannot open"), std::string::npos);
    }
}

// A FIFO without a writer, an endless device or an outsized file is refused instead of read without end.
TEST(CheckValues, ReadsOnlyABoundedRegularFile) {
    auto dir = std::filesystem::path(std::getenv("ORVANE_TEST_DIR"));
    auto fifo = dir / "fifo.conf";
    // Fails if the name already exists, so the directory must not hold a FIFO from an earlier run.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The settings are valid and the padding is one long comment, so only the size can cause the
    // refusal.
    auto big = TestFile("big.conf", "header_constant = Wxyz\nword_a = 7\nword_b = 8\nword_c = 9\n" +
                                        std::string(64 * 1024, '#') + "\n");
    struct Case {
        std::filesystem::path file;
        const char* fault;
    } cases[] = {{fifo, "not a regular file"}, {"/dev/zero", "not a regular file"}, {big, "larger than any"}};
    for (const auto& c : cases) {
        try {
            vyn::ReadCheckValues(c.file);
            ADD_FAILURE() << c.file << ": no error";
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
}

TEST(CheckValues, ProcessValuesComeFromTheEnvironmentsFile) {
    auto p = TestFile("env.conf", "header_constant = Envy\nword_a = 1\nword_b = 2\nword_c = 3\n");
    ScopedSettingsPath env(p.c_str());
    EXPECT_EQ(vyn::DefaultCheckValuesPath(), p);
    EXPECT_EQ(std::string(vyn::GetCheckValues().headerConstant, 4), "Envy");
    // Replaces the held values without touching the file: word_a goes from 1 to 4.
    vyn::SetCheckValues({{'S', 'e', 't', '!'}, 4, 5, 6});
    EXPECT_EQ(vyn::GetCheckValues().wordA, 4u);
}

TEST(CheckValues, MissingProcessSettingsAreAnErrorNotZeros) {
    ScopedSettingsPath env("/nonexistent/protocol.conf");
    EXPECT_THROW(vyn::GetCheckValues(), SettingsError);
    // A failed load must not leave zeros behind that a second call would return as if they were
    // loaded.
    EXPECT_THROW(vyn::GetCheckValues(), SettingsError) << "still no values on the next use";
}

// The build copies the repository's settings next to the executables, where they are found by default.
TEST(CheckValues, RepositorySettingsAreFoundNextToTheExecutable) {
    ScopedSettingsPath env(nullptr);
    const auto p = vyn::DefaultCheckValuesPath();
    EXPECT_EQ(p.filename(), "protocol.conf");
    EXPECT_EQ(p.parent_path().parent_path().filename(), "share");
    const CheckValues v = vyn::GetCheckValues();
    // These literals repeat the repository's settings file, so a change there has to be made here
    // too.
    EXPECT_EQ(std::string(v.headerConstant, 4), "Vq7e");
    EXPECT_EQ(v.wordA, 0x5A17C3E9u);
}
