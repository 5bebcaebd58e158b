// Robot-only hands played by the reference server without a network (--robot-hands), read back from the
// plays file it writes: every play with the play it follows, and each hand's result.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace gameserver::test {

struct RobotPlay {
    int hand = 0, trick = 0, seat = 0, next = 0;
    bool over = false;
    std::vector<uint8_t> cards, follows; // card bytes; cards empty for a pass, follows for a lead
};

struct RobotHand {
    int number = 0;
    bool isVoid = false;
    int lord = -1, bid = 0, multiple = 1;
    std::vector<RobotPlay> plays;
};

// The text after "key": in a line of one flat JSON object (the keys are unique on each line).
inline std::string JsonField(const std::string& line, const std::string& key) {
    const std::string tag = "\"" + key + "\": ";
    size_t at = line.find(tag);
    if (at == std::string::npos) return {};
    at += tag.size();
    if (line[at] == '"') return line.substr(at + 1, line.find('"', at + 1) - at - 1);
    return line.substr(at, line.find_first_of(",}", at) - at);
}

inline int JsonInt(const std::string& line, const std::string& key) {
    return std::atoi(JsonField(line, key).c_str());
}

inline std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (uint8_t b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// Hands in the order played; a hand's plays come before its result line.
inline std::vector<RobotHand> ReadRobotPlays(const std::string& path) {
    std::vector<RobotHand> hands;
    std::vector<RobotPlay> pending;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("\"result\"") != std::string::npos) {
            RobotHand h;
            h.number = JsonInt(line, "hand");
            h.isVoid = JsonField(line, "void") == "true";
            h.lord = JsonInt(line, "lord");
            h.bid = JsonInt(line, "bid");
            h.multiple = JsonInt(line, "multiple");
            h.plays.swap(pending);
            hands.push_back(std::move(h));
            continue;
        }
        RobotPlay p;
        p.hand = JsonInt(line, "hand");
        p.trick = JsonInt(line, "trick");
        p.seat = JsonInt(line, "seat");
        p.next = JsonInt(line, "next");
        p.over = JsonField(line, "over") == "true";
        p.cards = FromHex(JsonField(line, "cards"));
        p.follows = FromHex(JsonField(line, "follows"));
        pending.push_back(std::move(p));
    }
    return hands;
}

// Runs the server's robot-only hands into plays (its summary line into plays + ".out"); its exit code, or -1.
inline int RunRobotHands(const std::string& python, const std::string& main, int hands, int seats, int seed,
                         const std::string& plays) {
    std::vector<std::string> args = {python,          main,
                                     "--robot-hands", std::to_string(hands),
                                     "--seats",       std::to_string(seats),
                                     "--seed",        std::to_string(seed),
                                     "--plays",       plays};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("PYTHONDONTWRITEBYTECODE", "1", 1); // nothing written into the source tree
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const std::string out = plays + ".out";
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid;
    int rc = posix_spawn(&pid, python.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace gameserver::test
