/*
 * Loads four protocol check values from a text file of "key = value" lines and keeps one set for
 * the process. GetCheckValues returns the stored set or, when there is none, finds the path, reads
 * the file and has Parser take it line by line. Each key must be given exactly once, and failures
 * are thrown as SettingsError. SetCheckValues stores a set without any file; after
 * ClearCheckValues the next GetCheckValues reads the file again.
 */
#include "framework/check_values.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vyn {
namespace {

// The order matters: index 0 goes to Constant, and indexes 1 to 3 select wordA to wordC as words[k
// - 1].
const char* const kKeys[4] = {"header_constant", "word_a", "word_b", "word_c"};

std::string_view Trim(std::string_view s) {
    // The carriage return is included so that files with CRLF line ends parse the same.
    const char* space = " \t\r";
    size_t b = s.find_first_not_of(space);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(space) - b + 1);
}

std::optional<DWORD> ParseWord(std::string_view v) {
    int base = 10;
    // "0x1F" gives 31 and "010" gives decimal 10. A bare "0x" keeps base 10, stops at the x and is
    // refused.
    if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) v.remove_prefix(2), base = 16;
    unsigned long long n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n, base);
    // The end test refuses trailing characters, as in "12ab". Parsing in 64 bits lets 4294967296
    // be seen as too large instead of wrapping to 0.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || n > 0xFFFFFFFFull)
        return std::nullopt;
    return DWORD(n);
}

struct Parser {
    const std::string& origin;
    CheckValues values{};
    bool seen[4] = {};
    int line = 0;

    [[noreturn]] void Fail(const std::string& what) const {
        throw SettingsError(origin + ":" + std::to_string(line) + ": " + what);
    }

    void Constant(std::string_view v) {
        // Quotes let the constant begin or end with a space, which Trim would otherwise remove.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.size() != 4) Fail("header_constant must be exactly 4 characters");
        for (int i = 0; i < 4; ++i) values.headerConstant[i] = v[i];
    }

    void Line(std::string_view text) {
        text = Trim(text);
        // A comment must have its own line: "word_a = 5 # x" fails as a number.
        if (text.empty() || text.front() == '#') return;
        // The split is at the first equals sign, so the constant may contain one itself.
        size_t eq = text.find('=');
        if (eq == std::string_view::npos) Fail("expected \"key = value\"");
        std::string key(Trim(text.substr(0, eq)));
        std::string_view value = Trim(text.substr(eq + 1));
        int k = 0;
        while (k < 4 && key != kKeys[k]) ++k;
        if (k == 4) Fail("unknown key \"" + key + "\"");
        if (seen[k]) Fail("\"" + key + "\" given twice");
        seen[k] = true;
        if (k == 0) return Constant(value);
        std::optional<DWORD> word = ParseWord(value);
        if (!word) Fail(key + " is not a 32-bit unsigned number");
        DWORD* words[3] = {&values.wordA, &values.wordB, &values.wordC};
        *words[k - 1] = *word;
    }
};

} // namespace

CheckValues ParseCheckValues(std::string_view text, const std::string& origin) {
    Parser p{origin};
    while (!text.empty()) {
        size_t nl = text.find('\n');
        ++p.line;
        p.Line(text.substr(0, nl));
        // A last line without a newline is still parsed; the empty view then ends the loop.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    }
    for (int k = 0; k < 4; ++k)
        if (!p.seen[k]) throw SettingsError(origin + ": \"" + kKeys[k] + "\" is missing");
    return p.values;
}

// Far more than four keys and their comments need.
constexpr size_t kMaxSettingsBytes = 64 * 1024;

CheckValues ReadCheckValues(const std::filesystem::path& file) {
    const std::string name = file.string();
    // Not blocking on open: a FIFO without a writer would wait forever.
    int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw SettingsError(name + ": cannot open the protocol settings");
    struct stat st;
    // Checking the open descriptor means the file tested is the file read. A directory can be
    // opened for reading and is refused here.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        throw SettingsError(name + ": the protocol settings are not a regular file");
    }
    // The extra byte reveals an oversized file: 65536 bytes pass, while a longer file fills the
    // buffer with 65537 and is refused.
    std::string text(kMaxSettingsBytes + 1, '\0');
    size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        ssize_t n = read(fd, text.data() + done, text.size() - done);
        // A read interrupted by a signal is repeated; a short read just continues from done.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        done += size_t(n);
    }
    close(fd);
    if (!ok) throw SettingsError(name + ": cannot read the protocol settings");
    if (done > kMaxSettingsBytes) throw SettingsError(name + ": larger than any protocol settings file");
    text.resize(done);
    return ParseCheckValues(text, name);
}

std::filesystem::path DefaultCheckValuesPath() {
    // A non-empty variable wins. Otherwise the path follows the executable: /a/bin/x gives
    // /a/share/orvane/protocol.conf. Whether the file exists is left to ReadCheckValues.
    if (const char* env = std::getenv("ORVANE_PROTOCOL_CONF"); env && *env) return env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw SettingsError("protocol settings: cannot find the executable's folder: " + ec.message());
    return (exe.parent_path() / ".." / "share" / "orvane" / "protocol.conf").lexically_normal();
}

namespace {
std::optional<CheckValues>& ProcessValues() {
    // Being local, the value is built on first use, so code running during static initialisation
    // can reach it too.
    static std::optional<CheckValues> values;
    return values;
}
} // namespace

void SetCheckValues(const CheckValues& values) {
    ProcessValues() = values;
}

const CheckValues& GetCheckValues() {
    auto& values = ProcessValues();
    // If reading throws, nothing is stored and the next call tries again. The returned reference
    // shows later SetCheckValues changes and must not be used after ClearCheckValues.
    if (!values) values = ReadCheckValues(DefaultCheckValuesPath());
    return *values;
}

void ClearCheckValues() {
    ProcessValues().reset();
}

} // namespace vyn
