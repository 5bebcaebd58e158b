// The receive and save paths of the table's data: a person list read through the body reader, a chat line
// packed at its cap, the card code both ways and a whole hand file loaded.
#include "framework/card_code.h"
#include "framework/chat_message.h"
#include "framework/hand_file.h"
#include "framework/table_messages.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// Measures dispatching a person list, packing a chat line, converting cards and loading a hand
// file. This target adds up list sizes and ignores the other events, so the handlers add almost no
// work to the dispatch being timed. Inputs are prepared before each timed loop, and the hand file
// is written once to the temporary folder, then read on every pass.
class CountingTarget : public vyn::TableMessageTarget {
public:
    size_t seen = 0;
    void OnPersonState(DWORD, short, short) override {}
    void OnStartFailure(short, short, DWORD) override {}
    void ExitCannotConnect() override {}
    void OnPlayerList(const std::vector<PlayerInfoRecord>& r) override { seen += r.size(); }
    void OnWatcherList(const std::vector<WatcherInfoRecord>& r) override { seen += r.size(); }
    void OnRefereeList(const std::vector<RefereeInfoRecord>& r) override { seen += r.size(); }
    void OnWatcherEntered(const PlayerInfoRecord&) override {}
    void OnWatcherEntered(const WatcherInfoRecord&) override {}
    void OnRefereeEntered(const RefereeInfoRecord&) override {}
    void OnLoginReply(const LoginReply&) override {}
    void OnPlayerOffline(DWORD) override {}
    void OnPlayerExit(DWORD, short) override {}
    void OnWatcherLeft(DWORD) override {}
    void OnExitVoteRequest(DWORD) override {}
    void OnExitVoteResult(DWORD, short) override {}
    void OnFinishHandFirst(DWORD) override {}
    void OnRefereeLeft(DWORD) override {}
};

void BM_PersonList(benchmark::State& state) {
    // Exactly the requested number of whole records, without a trailer, so no partial record is
    // left at the end.
    std::vector<BYTE> body(size_t(state.range(0)) * sizeof(PlayerInfoRecord));
    for (size_t i = 0; i < body.size(); ++i) body[i] = BYTE(i * 31);
    CountingTarget t;
    for (auto _ : state) benchmark::DoNotOptimize(vyn::DispatchCommonMessage(MSG_PERSON_LIST, body, t));
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PersonList)->Arg(4)->Arg(64);

void BM_ChatAtTheCap(benchmark::State& state) {
    vyn::SetCheckValues({{'B', 'e', 'n', 'c'}, 1, 2, 3});
    CVynChatMessage_InDesk m;
    m.m_strText = CString('x', 500);
    for (auto _ : state) {
        // Packing lowers this to 399 when it cuts the text to 400 bytes with its NUL, so it is set
        // again to make every pass take the capped path. The frame is then 48 + 400 + 49 = 497
        // bytes.
        m.m_record.m_nTextLength = 500;
        MessageBuffer frame = PackDeskChat(m);
        benchmark::DoNotOptimize(frame.GetFrame());
    }
}
BENCHMARK(BM_ChatAtTheCap);

void BM_CardCode(benchmark::State& state) {
    std::vector<card> cards;
    // Bytes 4 to 57 are every card in the code, 54 in all, which exactly fills the array below;
    // with less capacity nothing would be written.
    for (int b = 4; b < 58; ++b) cards.push_back(vyn::CardFromByte(BYTE(b)));
    char bytes[54];
    for (auto _ : state) {
        short n = 0;
        // Sets n to 54, which the reverse call then takes as its count. The empty notice replaces
        // the default message box, and no byte here is outside the code, so none is due.
        vyn::FromCardsToChars(n, bytes, sizeof bytes, cards, nullptr);
        // New on each pass because FromCharsToCards appends without clearing.
        std::vector<card> back;
        vyn::FromCharsToCards(n, bytes, back, nullptr);
        benchmark::DoNotOptimize(back.data());
    }
}
BENCHMARK(BM_CardCode);

void BM_LoadHand(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "orvane-bench.hand";
    {
        CHandStorage hand;
        hand.m_strHandTitle = "斗地主";
        hand.m_nHandSeatCount = 4;
        hand.m_vHandPersons.resize(4);
        // Loading refuses seats not below the seat count and trick numbers out of range, so both
        // are derived from i: play 199 is trick 49, seat 3, within 4 seats and the limit of 255.
        for (int i = 0; i < state.range(0); ++i)
            hand.m_vHandPlays.push_back({1, int16_t(i / 4), int16_t(i % 4), {{0, 3}, {1, 3}, {2, 3}}});
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        // Declared after f, so it is destroyed first and flushes into a file that is still open.
        // The enclosing block closes both before the first read.
        CArchive ar(&f, CArchive::store);
        hand.Serialize(ar);
    }
    for (auto _ : state) {
        CFile f(path.c_str(), CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        // Serialize appends the persons and plays it reads, so a reused object would grow with
        // every pass. Opening the file is part of the measured time.
        CHandStorage hand;
        hand.Serialize(ar);
        benchmark::DoNotOptimize(hand.m_vHandPlays.data());
    }
    // Each pass has closed its file by now, which matters because Windows does not normally delete
    // a file that is open.
    std::filesystem::remove(path);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LoadHand)->Arg(60)->Arg(200);

} // namespace

BENCHMARK_MAIN();
