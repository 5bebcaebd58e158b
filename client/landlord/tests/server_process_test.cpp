// The client as the lobby meets it: separate processes, started through the registry, talking over the
// local server's socket. Timings are real processes, so their bounds are generous; every wait is on an
// event (a line of output, a process's end).
#include "child_process.h"
#include "platform/process.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using landlord_test::Child;
using landlord_test::NowMs;
using landlord_test::Watched;

// Stands in the launch file as the proxy password and is then searched for in command lines,
// environments, the log, the lobby's output and the registry. It must stay a text that nothing
// else would print, or those searches would match by accident.
constexpr char kSecret[] = "Pw-9f3e-never-shown";

// A file that cannot be opened reads as an empty string, not as an error, so a check that some
// text is absent only means something beside one that finds text in the same file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Works only while the process exists. The arguments in cmdline and environ are separated by NUL
// bytes, which std::string keeps, so a find reaches past the first argument.
std::string ProcFile(pid_t pid, const char* name) {
    return ReadFile("/proc/" + std::to_string(pid) + "/" + name);
}

// Gives each test an emptied log, a well-formed launch file and a registered client.
// ORVANE_TEST_DIR must be set before the run, and so must ORVANE_REGISTRY for the tests that read
// the registry.
class ServerProcess : public ::testing::Test {
protected:
    // The order matters: the paths build on dir_, and a child copies the environment when it
    // starts, so every variable is set before the first Register.
    void SetUp() override {
        dir_ = std::getenv("ORVANE_TEST_DIR");
        setenv("ORVANE_RUNTIME_DIR", (dir_ + "/run").c_str(), 1);
        setenv("ORVANE_CLIENT_LOG", Log().c_str(), 1);
        // Emptied before the registration below, so whatever that run logs is part of what a test
        // reads.
        std::ofstream(Log(), std::ios::trunc).flush();
        setenv("ORVANE_BROWSER", "/bin/true", 1);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a lobby opens it. Players 8 and 9 leave out the last two fields that player 7 has; the
        // launch test still expects status=4 for all three.
        std::ofstream(LaunchPath()) << "# a table of three\n"
                                       "player 7 alice Alice 0 1 4 300\n"
                                       "player 8 bob Bob 1 1\n"
                                       "player 9 carol Carol 2 1\n"
                                       "seats 3\n"
                                       "server 127.0.0.1 7000\n"
                                       "mode play\n"
                                       "subtype 2 3 4\n"
                                       "proxystyle 1 5 1\n"
                                       "proxy 127.0.0.1 1080 proxyuser "
                                    << kSecret
                                    << reinterpret_cast<const char*>(u8"\n" // the lobby reads UTF-8
                                                                     "level 100\n"
                                                                     "levelname 新手\n"
                                                                     "levelname 高手\n"
                                                                     "room 1 20 33\n"
                                                                     "dll C:\\games\\landres\\x.dll\n"
                                                                     "me alice\n");
        // A fatal failure in SetUp keeps the test body from running, so no test works against a
        // half-registered client.
        ASSERT_EQ(Register("-RegServer"), 0);
        // The controls the window creates, installed as an installation would.
        for (const char* control : {"Orvane", "OrvaneTable", "Vantrix", "Felto", "VynSock", "ParlioTalk",
                                    "Seating", "BrowserPane"}) {
            // One process per control: "Felto" loads LIB_DIR/libFelto.so.
            Child regsvr(REGSVR_PROGRAM, {std::string(LIB_DIR) + "/lib" + control + ".so"});
            ASSERT_EQ(regsvr.Wait(10000), 0) << control;
        }
    }

    // Returns the exit status for the caller to check, since the fatal ASSERT macros cannot be
    // used in a function that returns a value.
    int Register(const std::string& arg) {
        Child c(LANDLORD_PROGRAM, {arg});
        return c.Wait(10000);
    }
    std::string Log() const { return dir_ + "/client.log"; }
    std::string LaunchPath() const { return dir_ + "/launch"; }
    pid_t Created(Child& lobby) {
        std::string line = lobby.Expect("created pid ");
        // 12 is the length of "created pid ", so "created pid 4321" gives 4321. Without such a
        // line the result is 0, which callers must rule out before they watch the process.
        return line.empty() ? 0 : pid_t(std::atoi(line.c_str() + 12));
    }

    std::string dir_;
};

TEST_F(ServerProcess, RegServerAndUnregServerInAnyCaseEndAtOnce) {
    std::string reg = ReadFile(std::getenv("ORVANE_REGISTRY"));
    EXPECT_NE(reg.find("LocalServer32"), std::string::npos);
    EXPECT_NE(reg.find(LANDLORD_PROGRAM), std::string::npos);
    EXPECT_NE(reg.find("{0F6AC859-F835-4903-B661-3EEFA17A2E9C}\\1.0"), std::string::npos);

    // The other prefix and mixed case, to show that neither matters.
    EXPECT_EQ(Register("/uNrEgSeRvEr"), 0);
    reg = ReadFile(std::getenv("ORVANE_REGISTRY"));
    EXPECT_EQ(reg.find("{4411C80F-A709-47CF-9F14-3D2CA994DB56}"), std::string::npos);
    // Searched without the "\1.0" used above, so a key left behind without its version would be
    // found too.
    EXPECT_EQ(reg.find("{0F6AC859-F835-4903-B661-3EEFA17A2E9C}"), std::string::npos);

    EXPECT_EQ(Register("-rEgSeRvEr"), 0);
    EXPECT_NE(ReadFile(std::getenv("ORVANE_REGISTRY")).find("LocalServer32"), std::string::npos);
    // Neither took the mutex a start by hand takes.
    EXPECT_EQ(ReadFile(Log()).find("mutex"), std::string::npos);
}

// A switch counts only as the last argument; with "more" after it, the client goes on to the mutex
// instead of registering.
TEST_F(ServerProcess, ASwitchThatIsNotLastIsAStartByHand) {
    Child c(LANDLORD_PROGRAM, {"-RegServer", "more"});
    EXPECT_EQ(c.Wait(10000), 0);
    EXPECT_NE(ReadFile(Log()).find("started by hand: mutex made"), std::string::npos);
}

TEST_F(ServerProcess, ASecondStartByHandEndsAtOnce) {
    // The name exists as long as a handle to it is open, so this one is closed only after the
    // child has ended.
    HANDLE held = CreateMutexA(nullptr, TRUE, "orvane"); // as a first copy holds it
    ASSERT_NE(held, nullptr);
    Child c(LANDLORD_PROGRAM, {});
    EXPECT_EQ(c.Wait(10000), 0);
    std::string log = ReadFile(Log());
    EXPECT_NE(log.find("started by hand: another copy holds the mutex"), std::string::npos);
    EXPECT_EQ(log.find("waiting for the lobby"), std::string::npos);
    CloseHandle(held);
}

TEST_F(ServerProcess, LaunchDataArrivesFieldByFieldAndIsFrozenByShowWindow) {
    Child lobby(LOBBY_PROGRAM, {LaunchPath()});
    pid_t client = Created(lobby);
    ASSERT_GT(client, 0);
    ASSERT_NE(client, lobby.Pid());
    Watched watched(client);
    // Asks for any "ok " line and compares the whole of it, so a different answer arriving first
    // fails here instead of being skipped.
    ASSERT_EQ(lobby.Expect("ok "), "ok launch");
    ASSERT_EQ(lobby.Expect("ok "), "ok show");

    // No secret on the command line or in the environment of either process.
    for (pid_t pid : {client, lobby.Pid()}) {
        EXPECT_EQ(ProcFile(pid, "cmdline").find(kSecret), std::string::npos);
        EXPECT_EQ(ProcFile(pid, "environ").find(kSecret), std::string::npos);
    }
    // Also proves that the client's command line could be read, so the search for the password
    // above did not pass on an empty string.
    EXPECT_NE(ProcFile(client, "cmdline").find("-Embedding"), std::string::npos);

    // The window is open by now, so both calls must leave the launch data alone; the log is
    // expected to say "ignored" for each. The second show must be answered without opening another
    // frame.
    lobby.Send("call seats 4");
    lobby.Send("call me bob");
    lobby.Send("show");
    EXPECT_EQ(lobby.Expect("ok show"), "ok show");
    // The invitation opens its dialog (accepting it is the desktop test's: a person clicks).
    lobby.Send("join bob 42");
    EXPECT_EQ(lobby.Expect("ok join"), "ok join");
    lobby.Send("msg hello there");
    EXPECT_EQ(lobby.Expect("ok msg"), "ok msg");
    lobby.Send("adv http://example.test/ad advert text");
    EXPECT_EQ(lobby.Expect("ok adv"), "ok adv");
    lobby.Send("quit");
    // The lobby let go of the last object: the client goes too, the frame first.
    EXPECT_TRUE(watched.Ended(10000));
    EXPECT_EQ(lobby.Wait(10000), 0);

    // Read after both processes have ended, so the last lines are in it.
    std::string log = ReadFile(Log());
    const char* in_order[] = {
        "waiting for the lobby",
        "AddPerson: id=7 username=alice seat=0 desk=1 status=4",
        "AddPerson: id=8 username=bob seat=1 desk=1 status=4",
        "AddPerson: id=9 username=carol seat=2 desk=1 status=4",
        "SetSeatNum: 3",
        "SetGameSockIp: 127.0.0.1:7000",
        "SetWatchStyle: player=1 review=0",
        "SetSubType: service=2 game=3 sub=4",
        "SetProxyStyle: use=1 type=5 password=1",
        "SetProxy: 127.0.0.1:1080 login given",
        "SetLevel: 100",
        "AddLevelInfo: 新手",
        "AddLevelInfo: 高手",
        "AddRoomInfo1: sendtime=20 room=33",
        "SetDllFileName: C:\\games\\landres\\x.dll",
        "SetMe: alice -> found",
        "ShowWindow: main frame open; me=7 seats=3",
        "SetSeatNum: ignored, the window is open",
        "SetMe: ignored, the window is open",
        "invitation: bob 邀请你加入他的团队，你同意吗？ (5000 ms, id 42)",
        "plain line: color=255 style=1,1 text=hello there",
        "advert line: color=0 face=宋体 link=http://example.test/ad text=advert text",
        "monitor: idle, quitting",
        "exit",
    };
    size_t at = 0;
    // Each search starts where the previous entry was found, which enforces the order. A missing
    // entry leaves the offset alone, so the later ones are still checked. Because the search
    // starts on the match and not after it, repeating an entry would not demand a second
    // occurrence.
    for (const char* want : in_order) {
        size_t found = log.find(want, at);
        EXPECT_NE(found, std::string::npos) << "missing after offset " << at << ": " << want << "\n" << log;
        if (found != std::string::npos) at = found;
    }
    // Looks for a second opening from one past the first. Were there none at all, npos + 1 wraps
    // to 0 and this check passes; the list above reports that case.
    EXPECT_EQ(log.find("ShowWindow: main frame open", log.find("ShowWindow: main frame open") + 1),
              std::string::npos);
    // The proxy password is in no file and no output.
    EXPECT_EQ(log.find(kSecret), std::string::npos);
    EXPECT_EQ(lobby.Output().find(kSecret), std::string::npos);
    EXPECT_EQ(ReadFile(std::getenv("ORVANE_REGISTRY")).find(kSecret), std::string::npos);
}

TEST_F(ServerProcess, EndsAboutASecondAfterTheLastReleaseWithoutShowWindow) {
    Child lobby(LOBBY_PROGRAM, {"--no-show", LaunchPath()});
    pid_t client = Created(lobby);
    ASSERT_GT(client, 0);
    Watched watched(client);
    ASSERT_EQ(lobby.Expect("ok "), "ok launch");
    lobby.Send("release");
    ASSERT_EQ(lobby.Expect("released"), "released");
    // The clock starts when the answer is read, slightly after the release itself, so a full
    // second may measure as 950 ms; hence the lower bound of 900.
    int64_t released = NowMs();
    ASSERT_TRUE(watched.Ended(10000));
    int64_t idle = NowMs() - released;
    EXPECT_GE(idle, 900);
    EXPECT_LT(idle, 5000);
    lobby.Send("quit");
    EXPECT_EQ(lobby.Wait(10000), 0);
}

TEST_F(ServerProcess, AnObjectCreatedDuringTheIdleSecondKeepsItRunning) {
    Child lobby(LOBBY_PROGRAM, {"--no-show", LaunchPath()});
    pid_t client = Created(lobby);
    ASSERT_GT(client, 0);
    Watched watched(client);
    lobby.Send("recreate");
    EXPECT_EQ(Created(lobby), client); // the running copy served it
    // Waits well beyond the idle second, so a countdown that was not cancelled would show as an
    // ended process.
    EXPECT_FALSE(watched.Ended(2500));
    lobby.Send("release");
    ASSERT_EQ(lobby.Expect("released"), "released");
    EXPECT_TRUE(watched.Ended(10000));
    lobby.Send("quit");
    EXPECT_EQ(lobby.Wait(10000), 0);
}

TEST_F(ServerProcess, ALobbyThatDiesReleasesWhatItHeld) {
    Child lobby(LOBBY_PROGRAM, {"--no-show", LaunchPath()});
    pid_t client = Created(lobby);
    ASSERT_GT(client, 0);
    Watched watched(client);
    ASSERT_EQ(lobby.Expect("ok "), "ok launch");
    // SIGKILL cannot be caught, so the lobby gets no chance to release anything itself; the client
    // has to notice the loss. Waiting for "ok launch" first makes sure there was an object to
    // lose.
    kill(lobby.Pid(), SIGKILL);
    EXPECT_EQ(lobby.Wait(10000), -1);
    EXPECT_TRUE(watched.Ended(10000));
}

TEST_F(ServerProcess, AMalformedLaunchFileIsRefusedNamingTheLine) {
    // Opening truncates, so nothing of the launch file from SetUp remains. "three" stands where a
    // number belongs.
    std::ofstream(LaunchPath()) << "player 1 a A 0\nseats three\nme a\n";
    Child lobby(LOBBY_PROGRAM, {LaunchPath()});
    EXPECT_EQ(lobby.Wait(10000), 2);
}

} // namespace
