// Frames with 48-byte bodies sent by a peer on loopback, read as the receive loop reads them: Receive(32)
// for the header, Receive(rest) for body and trailer, then the frame check. The control runs on this
// thread alone; the peer writes from another.
#include "core/net_connection.h"
#include "framework/message.h"

#include <platform/loop.h>
#include <platform/user.h>

#include <benchmark/benchmark.h>
#include <testing/loopback.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Both the frames in one send and the frames one benchmark iteration waits for.
constexpr size_t kBatch = 1000;

std::vector<BYTE> Frames() {
    vyn::SetCheckValues({{'B', 'e', 'n', 'c'}, 0x01020304, 0x05060708, 0x090A0B0C});
    vyn::SetLoginValue(0x11223344);
    vyn::SetSequenceCounter(0);
    std::vector<BYTE> all;
    BYTE body[48];
    for (size_t i = 0; i < kBatch; ++i) {
        // The pattern shifts by one per frame and wraps at 256: frame 300 starts with byte 44.
        for (size_t j = 0; j < sizeof body; ++j) body[j] = BYTE(i + j);
        MessageHeader h{};
        h.m_nType = 717;
        // Counts what follows the 32-byte header: 48 + 17 = 65, the count the reader asks for
        // next.
        h.m_nLength = sizeof body + 17;
        MessageBuffer copy;
        HeaderToNet(h, copy);
        MessageBuffer f(h, vyn::kHeaderBytes, body, sizeof body, vyn::TrailerKind::Keyed);
        all.insert(all.end(), f.GetFrame(), f.GetFrame() + f.GetFrameLength());
    }
    return all;
}

// Tells a header from a body by length alone, which works because a body with its trailer is 65
// bytes here, never 32.
struct Reader final : vynsock::NetEvents {
    vynsock::NetConnection net{*this};
    MessageHeader header{};
    size_t frames = 0, bad = 0, target = 0;
    short connected = -1;

    void OnConnectResult(SHORT result) override {
        connected = result;
        PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
    }
    void OnDataArrived(const BYTE* data, LONG length) override {
        if (length == 32) {
            std::memcpy(&header, data, 32);
            HeaderToHost(header);
            // Asked inside the event, this is met by the delivery loop already running if the
            // bytes are buffered.
            net.Receive(LONG(header.m_nLength));
            return;
        }
        if (!VerifyMessageCheck(header, DWORD(length), data)) ++bad;
        net.Receive(32);
        // One delivery run may carry frames past target, so the benchmark loop tests with >= and
        // sets each new target from the current count.
        if (++frames == target) PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
    }
};

void BM_ReceiveFrames(benchmark::State& state) {
    const std::vector<BYTE> frames = Frames();
    int port = 0;
    int listener = plat::test::ListenOnLoopback(&port, 1);
    Reader reader;
    reader.net.Connect("127.0.0.1", port);
    // Needs no turn of the loop: the kernel completes the connection in the listen backlog.
    int peer = accept(listener, nullptr, nullptr);
    std::thread writer([&] {
        while (send(peer, frames.data(), frames.size(), MSG_NOSIGNAL) == ssize_t(frames.size())) {}
    });
    plat::RunModalLoop([&] { return reader.connected >= 0; });
    // Refused before the connection is up; after this, each event asks for the next piece.
    reader.net.Receive(32);
    for (auto _ : state) {
        reader.target = reader.frames + kBatch;
        plat::RunModalLoop([&] { return reader.frames >= reader.target; });
    }
    state.SetItemsProcessed(int64_t(reader.frames));
    state.counters["bad"] = double(reader.bad);
    reader.net.Close();
    // Makes a send blocked on full buffers fail, so the join can return; peer is closed only once
    // the writer has stopped using it.
    shutdown(peer, SHUT_RDWR);
    writer.join();
    close(peer);
    close(listener);
}
BENCHMARK(BM_ReceiveFrames)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
