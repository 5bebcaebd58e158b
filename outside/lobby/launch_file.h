// The lobby's launch file: who plays, where the game server is, and what the client is told before its
// window opens. Format: README, "Lobby".
#pragma once

#include "landlord/startgame_itf.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lobby {

// One IStartGame setter, in the order the launch file gives them.
struct LaunchCall {
    int line = 0;
    std::string key;
    std::vector<std::string> args; // as written; numbers are checked while reading
};

struct LaunchFile {
    std::vector<PERSON> players;
    std::vector<LaunchCall> calls; // everything but players and the local player
    std::optional<std::string> me; // SetMe
    std::optional<int32_t> my_id;  // SetMyID
};

// The file read (UTF-8 text, handed on in CP936); false with a message naming the line when it is
// malformed or holds text that is not UTF-8 or that CP936 cannot hold.
bool ReadLaunchFile(const std::string& utf8, LaunchFile* out, std::string* error);
// One setter line alone (the lobby's `call` command, already in CP936), checked as in a file.
bool ReadLaunchLine(const std::string& cp936, int number, LaunchFile* out, std::string* error);
// UTF-8 text in CP936; false when it is not UTF-8 or holds a character CP936 has not.
bool FromUtf8(const std::string& utf8, std::string* cp936);

// Hands the launch data to a StartGame object in the order the client expects them: the players first, then
// the other setters in file order, the local player last. A call that fails is told to `failed` (its
// dispatch id and error), and the rest are still made.
using CallFailed = std::function<void(DISPID id, HRESULT error)>;
void HandOver(IDispatch* game, const LaunchFile& f, const CallFailed& failed);

// The text as a GAMESTR or BIG_GAMESTR (zero-filled, terminated).
GAMESTR Game(const std::string& s);
BIG_GAMESTR BigGame(const std::string& s);

} // namespace lobby
