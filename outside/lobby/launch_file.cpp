/*
 * Turns launch file text into a LaunchFile, checking it line by line so that an error can name its
 * line. ReadLaunchFile converts each line to CP936 and passes it to ReadLaunchLine, which splits
 * it into words and stores a player, the local player or a setter call. Setter keys are checked
 * against the table in Shapes(), and their arguments stay text until HandOver converts them.
 * HandOver relies on these checks, so a rule loosened here has to be matched there. The helpers
 * report failure by filling the error text and returning false, which their callers pass straight
 * up.
 */
#include "launch_file.h"

#include "platform/text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

namespace lobby {

namespace {

// Describes what may follow a key; the key itself is not counted in min and max.
struct Shape {
    size_t min, max; // numbers of arguments; the last may be the rest of the line when rest is set
    bool rest;
    const char* numbers; // per argument: 'n' a 16-bit number, 'l' a 32-bit number, 's' a text
};

// The setter keys, each with the shape of its arguments.
const std::map<std::string, Shape>& Shapes() {
    // The last string of an entry needs one letter for each argument up to max, because
    // ReadLaunchLine indexes it by argument position. "proxy" allows four values and so has
    // "snss": address, port, user, password.
    static const std::map<std::string, Shape> shapes{
        {"seats", {1, 1, false, "n"}},        {"server", {2, 2, false, "sn"}},
        {"chat", {2, 2, false, "sn"}},        {"mode", {1, 1, false, "s"}},
        {"subtype", {3, 4, false, "nnnn"}},   {"adv", {2, 2, false, "ss"}},
        {"proxystyle", {3, 3, false, "nnn"}}, {"proxy", {2, 4, false, "snss"}},
        {"cominfo", {1, 1, true, "s"}},       {"review", {1, 1, true, "s"}},
        {"double", {1, 1, false, "n"}},       {"dll", {1, 1, true, "s"}},
        {"directory", {1, 1, true, "s"}},     {"level", {1, 1, false, "l"}},
        {"levelname", {1, 1, true, "s"}},     {"room", {3, 3, false, "nnn"}},
        {"page", {2, 2, false, "ss"}},
    };
    return shapes;
}

// Accepts a whole decimal number within lo and hi, and leaves *out alone otherwise.
bool Number(const std::string& s, long lo, long hi, long* out) {
    if (s.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure. The test of *end below refuses trailing characters, as in "12x".
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno || *end || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// What separates words, and what a blank line holds only of: one rule for both.
constexpr char kBlanks[] = " \t\v\f\r";

// The words of a line; with rest, the last of max_words takes the rest of the line as it stands.
std::vector<std::string> Words(const std::string& line, size_t max_words, bool rest) {
    std::vector<std::string> words;
    for (size_t at = line.find_first_not_of(kBlanks); at != std::string::npos;) {
        // With max_words 2 and rest set, "cominfo  a b  c" gives "cominfo" and "a b  c": the
        // blanks inside the text are kept. Without rest there is no limit, so the caller sees
        // surplus words and can refuse the line.
        if (rest && words.size() + 1 == max_words) {
            words.push_back(line.substr(at));
            break;
        }
        size_t end = line.find_first_of(kBlanks, at);
        words.push_back(line.substr(at, end == std::string::npos ? end : end - at));
        at = end == std::string::npos ? end : line.find_first_not_of(kBlanks, end);
    }
    return words;
}

// Returns false so that a check can report and leave in one statement.
bool Fail(int line, const std::string& why, std::string* error) {
    *error = "launch file line " + std::to_string(line) + ": " + why;
    return false;
}

// N is taken from the field itself, so the limit follows the size of the array in PERSON.
template <size_t N>
bool Copy(char (&field)[N], const std::string& s, int line, const char* what, std::string* e) {
    // Equal length is refused too, because one byte must remain for the terminating zero: a field
    // of 100 bytes takes at most 99.
    if (s.size() >= N)
        return Fail(line, std::string(what) + " longer than " + std::to_string(N - 1) + " bytes", e);
    std::memset(field, 0, N);
    std::memcpy(field, s.data(), s.size());
    return true;
}

// w[0] is the key, so five words are the required four values and eight add desk, status and
// score. "player 7 ann Ann 0" gets desk 0, status 4, score 0 and watchno -1.
bool Player(const std::vector<std::string>& w, int line, PERSON* p, std::string* e) {
    if (w.size() < 5 || w.size() > 8)
        return Fail(line, "player needs: id username nickname seat [desk [status [score]]]", e);
    *p = PERSON{};
    long id, seat, desk = 0, status = 4, score = 0;
    if (!Number(w[1], 0, LONG_MAX, &id)) return Fail(line, "player id is not a number", e);
    if (!Number(w[4], -1, 32767, &seat)) return Fail(line, "seat is not a number", e);
    if (w.size() > 5 && !Number(w[5], -1, 32767, &desk)) return Fail(line, "desk is not a number", e);
    if (w.size() > 6 && !Number(w[6], -32768, 32767, &status)) return Fail(line, "status is not a number", e);
    if (w.size() > 7 && !Number(w[7], INT32_MIN, INT32_MAX, &score))
        return Fail(line, "score is not a number", e);
    if (!Copy(p->username, w[2], line, "user name", e) || !Copy(p->nickname, w[3], line, "nickname", e))
        return false;
    p->id = uint32_t(id);
    // The ranges checked above fit the types of this cast and the three after it, so no value
    // changes; -1 passes for seat and desk.
    p->seatno = int16_t(seat);
    p->deskno = int16_t(desk);
    p->status = int16_t(status);
    p->gamescore = int32_t(score);
    // A seated player watches nobody (-1); a watcher (status 5) takes the first watch number.
    p->watchno = status == 5 ? 0 : -1;
    p->is_permit_watch = 1;
    return true;
}

} // namespace

// Adds to *out without clearing it, so lines can be read one after another into the same
// LaunchFile. A refused line leaves *out as it was.
bool ReadLaunchLine(const std::string& raw, int number, LaunchFile* out, std::string* error) {
    std::string line = raw;
    // A line ending in CR LF still carries its CR here. In a key that takes the rest of the line,
    // such as "directory", it would become part of the text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> first = Words(line, 0, false);
    // Blank lines and comments count as read. A # marks a comment only at the start of the first
    // word; further on it belongs to a value.
    if (first.empty() || first[0][0] == '#') return true;
    const std::string& key = first[0];
    if (key == "player") {
        PERSON p;
        if (!Player(first, number, &p, error)) return false;
        for (const PERSON& q : out->players)
            if (q.id == p.id) return Fail(number, "player id " + first[1] + " given twice", error);
        out->players.push_back(p);
        return true;
    }
    if (key == "me") {
        if (first.size() != 2) return Fail(number, "me needs one user name", error);
        if (first[1].size() > 99) return Fail(number, "user name longer than 99 bytes", error);
        // A later "me" line replaces an earlier one, unlike a repeated player id, which is an
        // error.
        out->me = first[1];
        return true;
    }
    if (key == "myid") {
        long id;
        if (first.size() != 2 || !Number(first[1], INT32_MIN, INT32_MAX, &id))
            return Fail(number, "myid needs one number", error);
        out->my_id = int32_t(id);
        return true;
    }
    auto shape = Shapes().find(key);
    if (shape == Shapes().end()) return Fail(number, "unknown key '" + key + "'", error);
    const Shape& s = shape->second;
    // The line is split again now that the shape is known, with one word more than max to make
    // room for the key. "seats 4 5" gives three words, so n is 2 and the line is refused.
    std::vector<std::string> w = Words(line, s.max + 1, s.rest);
    size_t n = w.size() - 1;
    if (n < s.min || n > s.max)
        return Fail(number,
                    key + " needs " + std::to_string(s.min) +
                        (s.max > s.min ? " to " + std::to_string(s.max) : "") + " values",
                    error);
    LaunchCall call{number, key, {w.begin() + 1, w.end()}};
    for (size_t i = 0; i < n; ++i) {
        long v;
        char kind = s.numbers[i];
        // The range joins signed and unsigned 16-bit values, so both -1 and a port such as 40000
        // pass.
        if (kind == 'n' && !Number(call.args[i], -32768, 65535, &v))
            return Fail(number, key + " value " + std::to_string(i + 1) + " is not a 16-bit number", error);
        if (kind == 'l' && !Number(call.args[i], INT32_MIN, INT32_MAX, &v))
            return Fail(number, key + " value " + std::to_string(i + 1) + " is not a number", error);
        // Game() shortens a long text without notice, so the length is checked here, where the
        // message can name the line. It counts CP936 bytes, and a Chinese character takes two.
        if (kind == 's' && call.args[i].size() > 99)
            return Fail(number, key + " value " + std::to_string(i + 1) + " longer than 99 bytes", error);
    }
    if (key == "mode" && call.args[0] != "play" && call.args[0] != "watch" && call.args[0] != "review")
        return Fail(number, "mode is play, watch or review", error);
    if (key == "proxy" && n == 3) return Fail(number, "proxy login needs both user and password", error);
    out->calls.push_back(std::move(call));
    return true;
}

// *cp936 is overwritten even when the result is false.
bool FromUtf8(const std::string& utf8, std::string* cp936) {
    // The conversions replace what they cannot carry, so a text that comes back unchanged was whole.
    *cp936 = plat::Utf8ToCp936(utf8);
    return plat::Cp936ToUtf8(*cp936) == utf8;
}

// Starts from an empty LaunchFile, but after a failure *out keeps the lines read before the bad
// one.
bool ReadLaunchFile(const std::string& utf8, LaunchFile* out, std::string* error) {
    *out = LaunchFile{};
    std::istringstream in(utf8);
    std::string line, cp936;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!FromUtf8(line, &cp936)) return Fail(number, "not UTF-8 text that CP936 can hold", error);
        if (!ReadLaunchLine(cp936, number, out, error)) return false;
    }
    // These two checks concern the file as a whole, so their message carries the number of the
    // last line, or 0 for an empty file. Either me or myid is enough.
    if (out->players.empty()) return Fail(number, "no player given", error);
    if (!out->me && !out->my_id) return Fail(number, "no local player (me or myid) given", error);
    return true;
}

// Copies at most one byte less than the field holds, so the zero fill always leaves a terminator.
GAMESTR Game(const std::string& s) {
    GAMESTR g{};
    std::memcpy(g.str, s.data(), std::min(s.size(), sizeof g.str - 1));
    return g;
}

BIG_GAMESTR BigGame(const std::string& s) {
    BIG_GAMESTR g{};
    std::memcpy(g.str, s.data(), std::min(s.size(), sizeof g.str - 1));
    return g;
}

} // namespace lobby
