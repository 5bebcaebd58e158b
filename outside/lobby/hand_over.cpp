// The launch data handed to a StartGame object through its dispatch interface, as the lobby hands it.
#include "launch_file.h"

#include "platform/comutil.h"

namespace lobby {
namespace {

// Keeps a plain pointer and a reference without owning either, so the game and the callback must
// outlive it. HandOver creates it on its own stack for that reason.
class Caller {
public:
    Caller(IDispatch* game, const CallFailed& failed) : game_(game), failed_(failed) {}

    // The catch sits around a single call, which is what lets HandOver go on to the next setter
    // after a failure.
    template <class... A> void operator()(DISPID id, const A&... args) {
        try {
            plat::DispatchMethod(game_, id, args...);
        } catch (const _com_error& e) {
            if (failed_) failed_(id, e.Error());
        }
    }

private:
    IDispatch* game_;
    const CallFailed& failed_;
};

// Indexes and converts the arguments without checking them, because ReadLaunchLine has already
// checked their number and kind. A LaunchCall built by other means must keep to the same shapes.
void Setter(Caller& call, const LaunchCall& c) {
    const auto& a = c.args;
    // The reader accepts values up to 65535, so a port of 40000 arrives here and becomes the SHORT
    // -25536, which has the same 16 bits.
    auto n = [&](size_t i) { return SHORT(std::stol(a[i])); };
    if (c.key == "seats") {
        call(StartGameDisp::SetSeatNum, n(0));
    } else if (c.key == "server" || c.key == "chat") {
        GAMESTR ip = Game(a[0]);
        call(c.key == "server" ? StartGameDisp::SetGameSockIp : StartGameDisp::SetChatSockIp, &ip, n(1));
    } else if (c.key == "mode") {
        call(StartGameDisp::SetWatchStyle, SHORT(a[0] == "review" ? 2 : a[0] == "watch" ? 1 : 0));
    } else if (c.key == "subtype") {
        call(StartGameDisp::SetSubType, n(0), n(1), n(2), SHORT(a.size() > 3 ? n(3) : 0));
    } else if (c.key == "adv" || c.key == "page") {
        GAMESTR x = Game(a[0]), y = Game(a[1]);
        call(c.key == "adv" ? StartGameDisp::SetAdvUrl : StartGameDisp::SetPageUrl, &x, &y);
    } else if (c.key == "proxystyle") {
        call(StartGameDisp::SetProxyStyle, n(0), n(1), n(2));
    } else if (c.key == "proxy") {
        GAMESTR ip = Game(a[0]);
        // The reader refuses three values, so there are two or four here. The casts in the short
        // form keep the argument type GAMESTR*, which a bare nullptr would lose in the template.
        if (a.size() == 4) {
            GAMESTR user = Game(a[2]), password = Game(a[3]);
            call(StartGameDisp::SetProxy, &ip, n(1), &user, &password);
        } else {
            call(StartGameDisp::SetProxy, &ip, n(1), static_cast<GAMESTR*>(nullptr),
                 static_cast<GAMESTR*>(nullptr));
        }
    } else if (c.key == "double") {
        call(StartGameDisp::SetDoubleStyle, n(0));
    } else if (c.key == "level") {
        call(StartGameDisp::SetLevel, LONG(std::stol(a[0])));
    } else if (c.key == "room") {
        call(StartGameDisp::AddRoomInfo1, n(0), n(1), n(2));
    } else {
        GAMESTR text = Game(a[0]);
        // The remaining keys take a single text, and "levelname" is the one that reaches the last
        // alternative. A key added to Shapes() needs its own case here, or it would be sent as
        // AddLevelInfo.
        DISPID id = c.key == "cominfo"     ? StartGameDisp::SetComInfo
                    : c.key == "review"    ? StartGameDisp::SetReviewFileName
                    : c.key == "dll"       ? StartGameDisp::SetDllFileName
                    : c.key == "directory" ? StartGameDisp::SetCurrentDirectory
                                           : StartGameDisp::AddLevelInfo;
        call(id, &text);
    }
}

} // namespace

void HandOver(IDispatch* game, const LaunchFile& f, const CallFailed& failed) {
    Caller call(game, failed);
    for (const PERSON& p : f.players) call(StartGameDisp::AddPerson, &p);
    for (const LaunchCall& c : f.calls) Setter(call, c);
    if (f.me) {
        GAMESTR me = Game(*f.me);
        call(StartGameDisp::SetMe, &me);
    }
    // Name and id may both be given, and then the name goes first. With a single setter line from
    // the lobby's call command, both may be absent.
    if (f.my_id) call(StartGameDisp::SetMyID, LONG(*f.my_id));
}

} // namespace lobby
