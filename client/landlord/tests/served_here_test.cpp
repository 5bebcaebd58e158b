// This process offers StartGame itself and a lobby process connects to it: the launch data can then be
// read straight off the application object, and the peer check can be made to see another user.
#include "app/app.h"
#include "app/server_module.h"
#include "child_process.h"
#include "platform/comserver.h"
#include "platform/loop.h"
#include "platform/uitest.h"
#include "platform/user.h"

#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace {

using landlord_test::Child;
using landlord_test::Watched;

class ServedHere : public ::testing::Test {
protected:
    void SetUp() override {
        std::string dir = std::getenv("ORVANE_TEST_DIR");
        setenv("ORVANE_RUNTIME_DIR", (dir + "/run").c_str(), 1);
        launch_ = dir + "/launch";
        // The lobby reads UTF-8.
        std::ofstream(launch_) << reinterpret_cast<const char*>(u8"player 7 alice Alice 0 1 4 300\n"
                                                                "player 8 bob Bob 1 1 5\n"
                                                                "seats 4\n"
                                                                "server 127.0.0.1 7000\n"
                                                                "proxystyle 1 5 1\n"
                                                                "proxy 10.0.0.1 1080 proxyuser pass-word\n"
                                                                "mode review\n"
                                                                "review hand.dat\n"
                                                                "levelname 新手\n"
                                                                "page http://page.test/ http://help.test/\n"
                                                                "myid 8\n");
        CoInitialize(nullptr);
        ASSERT_EQ(AtlModuleRegisterClassObjects(&_Module, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE), S_OK);
    }
    void TearDown() override {
        plat::test::PretendPeerUid(-1);
        AtlModuleRevokeClassObjects(&_Module);
        theApp.m_vPersons.DeleteAll();
        theApp.m_pMe = nullptr;
        CoUninitialize();
    }

    // Serves the lobby until it has ended and every object it held is released.
    void Serve(Child& lobby) {
        Watched watched(lobby.Pid());
        ASSERT_TRUE(watched.Valid());
        bool ended = false;
        // The callback holds a reference to the local variable ended, so the watch must not
        // outlive this call.
        plat::WatchFd(watched.Fd(), POLLIN, [&](int fd, short) {
            ended = true;
            plat::UnwatchFd(fd);
            PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0); // the loop looks at `ended` again
        });
        plat::RunModalLoop([&] { return ended; });
        // Covers a loop that ended for another reason than the callback; the watch would otherwise
        // keep its reference to a dead local.
        plat::UnwatchFd(watched.Fd());
        // What the lobby sent before it ended is all here: served without waiting.
        MSG m;
        // The peek takes no message out; it is there for the pending remote calls that are served
        // along the way. The limit lets a reference that is never released end in a failed check
        // instead of a hang.
        for (int i = 0; i < 100000 && plat::test::RemoteReferences() > 0; ++i)
            PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
    }

    std::string launch_;
};

TEST_F(ServedHere, TheLaunchDataArrivesFieldByField) {
    // Without a window the launch data stays as it arrived, and the lobby needs no control to be
    // installed.
    Child lobby(LOBBY_PROGRAM, {"--no-show", launch_});
    lobby.CloseInput(); // the lobby ends once the launch data is sent
    // Must come before Wait: the lobby's calls are answered by this thread, so waiting for its end
    // first would leave both sides waiting until the time ran out.
    Serve(lobby);
    EXPECT_EQ(lobby.Wait(10000), 0);
    EXPECT_NE(lobby.ReadAll().find("ok launch"), std::string::npos) << lobby.Output();

    ASSERT_EQ(theApp.m_vPersons.List().size(), 2u);
    const PersonRecord& alice = *theApp.m_vPersons.List()[0];
    EXPECT_EQ(alice.id, 7u);
    EXPECT_STREQ(alice.username, "alice");
    EXPECT_STREQ(alice.nickname, "Alice");
    EXPECT_EQ(alice.deskno, 1);
    EXPECT_EQ(alice.gamescore, 300);
    EXPECT_EQ(alice.status, 4);
    // Bob's line says 5, a watcher, and that is kept.
    EXPECT_EQ(theApp.m_vPersons.List()[1]->status, 5);
    // "myid 8" picks bob, the second in the list.
    EXPECT_EQ(theApp.m_pMe, theApp.m_vPersons.List()[1]);
    EXPECT_EQ(theApp.m_nSeatNum, 4);
    const ConnectionSettings& c = theApp.m_Connection;
    EXPECT_STREQ(c.m_strServerAddress, "127.0.0.1");
    EXPECT_EQ(c.m_nServerPort, 7000);
    EXPECT_STREQ(c.m_strProxyAddress, "10.0.0.1");
    EXPECT_EQ(c.m_nProxyPort, 1080);
    // The line "proxystyle 1 5 1" is split into use, socket type and password needed, in that
    // order.
    EXPECT_EQ(c.m_nUseProxy, 1);
    EXPECT_EQ(c.m_nSocketType, 5);
    EXPECT_EQ(c.m_nProxyNeedsPassword, 1);
    EXPECT_STREQ(c.m_strProxyUser, "proxyuser");
    EXPECT_STREQ(c.m_strProxyPassword, "pass-word");
    // "mode review" sets the review flag and also clears the player flag.
    EXPECT_EQ(theApp.m_bReview, 1);
    EXPECT_EQ(theApp.m_bPlayer, 0);
    EXPECT_STREQ(theApp.m_strReviewFileName, "hand.dat");
    ASSERT_EQ(theApp.m_vLevelNames.size(), 1u);
    EXPECT_STREQ(theApp.m_vLevelNames[0], "新手");
    EXPECT_STREQ(theApp.m_strPageUrl, "http://page.test/");
    EXPECT_STREQ(theApp.m_strHelpUrl, "http://help.test/");
    EXPECT_EQ(_Module.LockCount(), 0); // the lobby's object went with it
}

TEST_F(ServedHere, AProcessOfAnotherUserCannotConnect) {
    // One more than this process's own uid, so the peer is seen as somebody else although the
    // lobby really runs as the same user.
    plat::test::PretendPeerUid(long(getuid()) + 1);
    Child lobby(LOBBY_PROGRAM, {"--no-show", launch_});
    lobby.CloseInput();
    Serve(lobby);
    EXPECT_EQ(lobby.Wait(10000), 1);
    // The code is RPC_E_DISCONNECTED: the lobby sees a dropped connection, ends with 1, and no
    // launch data gets through.
    EXPECT_NE(lobby.ReadAll().find("error creating StartGame: 0x80010108"), std::string::npos)
        << lobby.Output();
    EXPECT_TRUE(theApp.m_vPersons.List().empty());
}

// A creator written from the frame layout alone, so a lying frame can be sent.
class RawCreator {
public:
    explicit RawCreator(const std::string& path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawCreator() { close(fd_); }
    bool Connected() const { return connected_; }

    // Sends one request and serves this process's loop until the reply is here; its HRESULT and value.
    std::pair<uint32_t, uint32_t> Request(uint8_t op, uint32_t handle, const std::string& payload) {
        std::string f;
        // The length counts what follows it: one byte of operation, four of serial, four of
        // handle, which makes 9, and the payload. An empty payload thus gives 9 in a frame of 13
        // bytes.
        Put32(f, uint32_t(9 + payload.size()));
        f.push_back(char(op));
        Put32(f, ++serial_);
        Put32(f, handle);
        f += payload;
        EXPECT_EQ(send(fd_, f.data(), f.size(), 0), ssize_t(f.size()));
        bool ready = false;
        // The server runs on this same thread, so blocking in recv right away would wait for ever.
        // The loop runs until the reply makes the socket readable.
        plat::WatchFd(fd_, POLLIN, [&](int fd, short) {
            ready = true;
            plat::UnwatchFd(fd);
            PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
        });
        plat::RunModalLoop([&] { return ready; });
        // 13 bytes of frame head and 24 of body. The HRESULT is at offset 13 and the value at 17;
        // the rest of the body is read but not used.
        char reply[13 + 24];
        size_t got = 0;
        while (got < sizeof reply) {
            ssize_t n = recv(fd_, reply + got, sizeof reply - got, 0);
            // A closed or failed connection gives a code that none of the checks expects, so it
            // cannot pass for an answer.
            if (n <= 0) return {0xFFFFFFFFu, 0};
            got += size_t(n);
        }
        EXPECT_EQ(uint8_t(reply[4]), 8); // a reply
        return {Get32(reply + 13), Get32(reply + 17)};
    }
    // Lowest byte first: 284, which is 0x011C, becomes 1C 01 00 00.
    static void Put32(std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(char(v >> (8 * i)));
    }
    // Each char goes through uint8_t first; where char is signed, a byte of 0x80 or more would
    // otherwise widen with all its upper bits set and spoil the sum.
    static uint32_t Get32(const char* p) {
        return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16 |
               uint32_t(uint8_t(p[3])) << 24;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    uint32_t serial_ = 0;
};

TEST_F(ServedHere, ACallWhoseRecordLiesAboutItsLengthIsRefused) {
    RawCreator raw(std::string(std::getenv("ORVANE_RUNTIME_DIR")) +
                   "/{4411C80F-A709-47CF-9F14-3D2CA994DB56}");
    ASSERT_TRUE(raw.Connected());
    // The value returned by the create request is the handle of the new object, which the later
    // calls are addressed to.
    auto [hr, handle] = raw.Request(2, 1, {}); // create
    ASSERT_EQ(hr, 0u);
    // Declared length and bytes sent are separate, so the two can disagree. The result is the
    // HRESULT alone.
    auto add_person = [&](uint32_t declared, size_t sent) {
        std::string p;
        RawCreator::Put32(p, 2); // AddPerson
        // Built with an explicit length because the second byte is zero and would otherwise end
        // the text.
        p += std::string("\x01\x00", 2);
        p.push_back(1); // one argument
        p.push_back(4); // a record
        RawCreator::Put32(p, declared);
        std::string person(sent, '\0');
        if (sent >= 4) person[0] = 9; // id 9
        p += person;
        return raw.Request(4, handle, p).first;
    };
    // Only 284 declared and 284 sent is a valid person. One byte less, one byte more, a right
    // length with just 200 bytes behind it, and a length far beyond the frame are all refused.
    EXPECT_EQ(add_person(283, 283), 0x8001010Fu);
    EXPECT_EQ(add_person(284, 200), 0x8001010Fu);
    EXPECT_EQ(add_person(0xFFFFFFFFu, 284), 0x8001010Fu);
    EXPECT_EQ(add_person(285, 285), 0x8001010Fu);
    EXPECT_TRUE(theApp.m_vPersons.List().empty());
    // The same connection and object still work after four refusals, and the one person in the
    // list comes from this call.
    EXPECT_EQ(add_person(284, 284), 0u);
    ASSERT_EQ(theApp.m_vPersons.List().size(), 1u);
    EXPECT_EQ(theApp.m_vPersons.List()[0]->id, 9u);
}

} // namespace
