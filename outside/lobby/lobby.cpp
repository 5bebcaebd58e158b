// The lobby stand-in: starts the landlord client through the local server, hands it the launch data of a
// launch file, opens its window, and then takes commands on standard input:
//   show                          ShowWindow
//   call <launch-file line>       that setter once more
//   join <username> <id>          Join_Team
//   adv <link> <text...>          SetAdvMessage (link "-" for none)
//   msg <text...>                 ShowInstantMessage
//   create                        another StartGame
//   recreate                      release every StartGame and create one at once
//   release                       release every StartGame
//   quit (or end of input)        release and end
// Its input, file and commands, is UTF-8; the client is handed CP936. It prints what happens, one line each:
// "created pid N", "AgreeOrNot roomno=R isagree=A joined_id=J", "ok <command>", "error ...".
#include "launch_file.h"
#include "platform/comobj.h"
#include "platform/loop.h"
#include "platform/process.h"
#include "platform/user.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

// Flushes after each line, because output to a pipe is otherwise held back in a buffer and a
// program waiting for "created pid" would not see it.
void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Owns the StartGame objects and the one event sink. Commands and events concern the newest
// object; the earlier ones are just kept alive.
class Lobby {
public:
    bool Create() {
        plat::ComPtr<IDispatch> game;
        HRESULT hr = game.CreateInstance(CLSID_StartGame, nullptr, CLSCTX_LOCAL_SERVER);
        if (FAILED(hr)) {
            char text[64];
            std::snprintf(text, sizeof text, "error creating StartGame: 0x%08X", unsigned(hr));
            Say(text);
            return false;
        }
        games_.push_back(game);
        // The single sink moves from the previous object to the new one, so AgreeOrNot is heard
        // from the newest alone. A failed creation returns before this and leaves the old
        // connection in place.
        sink_.Unadvise();
        sink_.Advise(game);
        Say("created pid " + std::to_string(plat::ServerProcessOf(game)));
        return true;
    }
    // Disconnects the sink first, while the object it is attached to is still referenced.
    void Release() {
        sink_.Unadvise();
        games_.clear();
        Say("released");
    }
    // The pointer is borrowed from games_ and must not be kept across Release.
    IDispatch* Game() { return games_.empty() ? nullptr : games_.back().Get(); }

    // The launch data, each failed call reported.
    void HandOver(const lobby::LaunchFile& f) {
        if (!Game()) {
            Say("error: no StartGame");
            return;
        }
        lobby::HandOver(Game(), f, [](DISPID id, HRESULT hr) {
            char text[80];
            std::snprintf(text, sizeof text, "error in call %d: 0x%08X", int(id), unsigned(hr));
            Say(text);
        });
    }

    // Either failure prints its own error line and returns false, which tells Command to leave out
    // the "ok" line.
    template <class... A> bool Call(DISPID id, const A&... args) {
        if (!Game()) {
            Say("error: no StartGame");
            return false;
        }
        try {
            plat::DispatchMethod(Game(), id, args...);
            return true;
        } catch (const _com_error& e) {
            char text[80];
            std::snprintf(text, sizeof text, "error in call %d: 0x%08X", int(id), unsigned(e.Error()));
            Say(text);
            return false;
        }
    }

    void AgreeOrNot(SHORT roomno, SHORT isagree, LONG joined_id) {
        Say("AgreeOrNot roomno=" + std::to_string(roomno) + " isagree=" + std::to_string(isagree) +
            " joined_id=" + std::to_string(joined_id));
    }

private:
    // The table is static because the sink is handed a view of it, not a copy.
    static std::span<const plat::DispEntry<Lobby>> Events() {
        static constexpr plat::DispEntry<Lobby> map[] = {
            plat::EventSink<Lobby>::Method<StartGameEvent::AgreeOrNot, &Lobby::AgreeOrNot>};
        return map;
    }
    std::vector<plat::ComPtr<IDispatch>> games_;
    // Declared after games_ and so destroyed before it, while the objects are still held.
    plat::EventSink<Lobby> sink_{this, StartGameEvents::iid, Events()};
};

// OnInput receives just a descriptor and its events, so Command finds the Lobby through this
// pointer. main sets it for as long as its Lobby exists.
Lobby* g_lobby = nullptr;
// Input bytes that do not yet make up a full line, kept from one OnInput to the next.
std::string g_input;

void Command(const std::string& utf8) {
    std::string line;
    if (!lobby::FromUtf8(utf8, &line)) {
        Say("error: not UTF-8 text that CP936 can hold");
        return;
    }
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    std::string rest;
    std::getline(in, rest);
    // Removes just the one blank that separates command and text, so "msg  hi" with two blanks
    // sends " hi".
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    Lobby& l = *g_lobby;
    bool ok = true;
    if (cmd.empty()) {
        return;
    } else if (cmd == "show") {
        ok = l.Call(StartGameDisp::ShowWindow);
    } else if (cmd == "call") {
        lobby::LaunchFile f;
        std::string error;
        // The setter is read into a fresh LaunchFile, so HandOver sends this line and nothing from
        // the launch file again. A player, me or myid line works as well, since HandOver sends
        // whichever parts are filled.
        if (!lobby::ReadLaunchLine(rest, 1, &f, &error)) {
            Say("error: " + error);
            return;
        }
        l.HandOver(f);
    } else if (cmd == "join") {
        std::istringstream a(rest);
        std::string user;
        long id = 0;
        // A missing id leaves 0.
        a >> user >> id;
        GAMESTR name = lobby::Game(user);
        ok = l.Call(StartGameDisp::Join_Team, &name, LONG(id));
    } else if (cmd == "adv") {
        std::istringstream a(rest);
        std::string link, text;
        a >> link;
        std::getline(a, text);
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        BIG_GAMESTR format{}, chat = lobby::BigGame(text);
        GAMESTR l2 = lobby::Game(link == "-" ? "" : link);
        ok = l.Call(StartGameDisp::SetAdvMessage, &format, SHORT(0), &l2, &chat);
    } else if (cmd == "msg") {
        BIG_GAMESTR text = lobby::BigGame(rest);
        ok = l.Call(StartGameDisp::ShowInstantMessage, LONG(0), LONG(0), &text, SHORT(rest.size()));
    } else if (cmd == "create") {
        ok = l.Create();
    } else if (cmd == "recreate") {
        l.Release();
        ok = l.Create();
    } else if (cmd == "release") {
        l.Release();
    } else if (cmd == "quit") {
        // Ends the message loop, after which main does the release; there is no "ok quit" line.
        PostQuitMessage(0);
        return;
    } else {
        Say("error: unknown command '" + cmd + "'");
        return;
    }
    if (ok) Say("ok " + cmd);
}

void OnInput(int fd, short) {
    char buf[1024];
    ssize_t n = read(fd, buf, sizeof buf);
    // Nothing to read yet, or a signal came in between: the descriptor stays watched and the next
    // event tries again.
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    // End of input or a real error. The descriptor is no longer watched, since at end of input it
    // stays readable and would call back without pause.
    if (n <= 0) {
        plat::UnwatchFd(fd);
        PostQuitMessage(0);
        return;
    }
    g_input.append(buf, size_t(n));
    // One read may bring several commands or part of one: "show\nqu" runs "show" and keeps "qu"
    // for later. Converting whole lines also means that a UTF-8 character split between two reads
    // is complete again before Command sees it.
    for (size_t nl; (nl = g_input.find('\n')) != std::string::npos;) {
        std::string line = g_input.substr(0, nl);
        g_input.erase(0, nl + 1);
        Command(line);
    }
}

} // namespace

// Exits with 2 for a bad command line or launch file, 1 when the first StartGame cannot be
// created, and 0 otherwise. The file is read and checked before COM starts, so a faulty one
// launches no client.
int main(int argc, char** argv) {
    plat::SetCommandLine(argc, argv);
    bool show = true;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-show") == 0)
            show = false;
        else
            path = argv[i];
    }
    if (!path) {
        std::fprintf(stderr, "usage: lobby [--no-show] launch-file\n");
        return 2;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "lobby: cannot read %s\n", path);
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();
    lobby::LaunchFile launch;
    std::string error;
    if (!lobby::ReadLaunchFile(text.str(), &launch, &error)) {
        std::fprintf(stderr, "lobby: %s: %s\n", path, error.c_str());
        return 2;
    }
    CoInitialize(nullptr);
    int code = 0;
    {
        // The inner block makes the Lobby's destructor run before CoUninitialize, as its COM
        // references must be given up while COM is still running.
        Lobby l;
        g_lobby = &l;
        if (!l.Create()) {
            code = 1;
        } else {
            // The launch data goes in before ShowWindow, because the client is to have it when its
            // window opens. Calls that fail are reported one by one and do not stop the launch.
            l.HandOver(launch);
            Say("ok launch");
            if (show && l.Call(StartGameDisp::ShowWindow)) Say("ok show");
            // Standard input is watched only now, so commands that were sent early wait unread
            // until the launch data has been handed over.
            plat::WatchFd(STDIN_FILENO, POLLIN, OnInput);
            plat::RunMessageLoop();
            plat::UnwatchFd(STDIN_FILENO);
            l.Release();
        }
        g_lobby = nullptr;
    }
    CoUninitialize();
    return code;
}
