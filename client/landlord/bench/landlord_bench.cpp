// The lobby's side of the local server: creating StartGame when the client is not running yet (the client
// started, up to its class object answering), and one marshalled IStartGame call to a running client.
#include "bench_folder.h"
#include "child_process.h"
#include "landlord/startgame_itf.h"
#include "platform/comutil.h"
#include "platform/process.h"
#include "testing/process.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The client ends about a second after its last object went; killed if it does not within 10 s.
void WaitForEnd(pid_t pid) {
    landlord_test::Watched(pid).Ended(10000);
}

void BM_CreateWithClientNotRunning(benchmark::State& state) {
    for (auto _ : state) {
        plat::ComPtr<IClassFactory> factory;
        HRESULT hr = CoGetClassObject(CLSID_StartGame, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                                      factory.PutVoid());
        state.PauseTiming();
        if (FAILED(hr)) {
            state.SkipWithError("no class object");
            break;
        }
        // An object made and dropped lets the client end after its idle second.
        pid_t pid = plat::ServerProcessOf(factory);
        plat::ComPtr<IDispatch> game;
        factory->CreateInstance(nullptr, IID_IDispatch, game.PutVoid());
        game.Reset();
        factory.Reset();
        WaitForEnd(pid);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateWithClientNotRunning)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_MarshalledCall(benchmark::State& state) {
    plat::ComPtr<IDispatch> game;
    if (FAILED(game.CreateInstance(CLSID_StartGame, nullptr, CLSCTX_LOCAL_SERVER))) {
        state.SkipWithError("no StartGame");
        return;
    }
    PERSON person{};
    std::snprintf(person.username, sizeof person.username, "alice");
    for (auto _ : state) {
        if (state.range(0) == 0)
            plat::DispatchMethod(game, StartGameDisp::SetSeatNum, SHORT(3));
        else
            plat::DispatchMethod(game, StartGameDisp::AddPerson, &person); // 284 bytes by value
    }
    pid_t pid = plat::ServerProcessOf(game);
    game.Reset();
    WaitForEnd(pid);
}
BENCHMARK(BM_MarshalledCall)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    const std::string d = PrepareBenchFolder();
    if (d.empty()) return 1;
    if (plat::test::RunProgram(LANDLORD_PROGRAM, {"-RegServer"}) != 0) return 1;
    RunBenchmarks(argc, argv);
    std::error_code ec;
    std::filesystem::remove_all(d, ec);
    return 0;
}
