// Judgements, automatic moves and display sorting of the rules-engine control on random two-deck cards;
// judgements of both rule sets on one deck.
#include "core/arithmetic_control.h"
#include "core/lord2.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

using rules::ArithmeticControl;
using rules::CardList;

CardList Decks(int decks) {
    CardList deck;
    for (int d = 0; d < decks; ++d) {
        for (int v = 2; v <= 14; ++v)
            for (int c = 0; c < 4; ++c) deck.push_back(card{c, v});
        deck.push_back(card{4, 17});
        deck.push_back(card{5, 18});
    }
    return deck;
}

CardList Draw(std::mt19937& rng, int n, int decks = 2) {
    CardList deck = Decks(decks);
    std::shuffle(deck.begin(), deck.end(), rng);
    deck.resize(size_t(n));
    return deck;
}

std::unique_ptr<ArithmeticControl> NewControl() {
    auto control = std::make_unique<ArithmeticControl>();
    control->SetSubType(4);
    control->StartOneHand(0, 0);
    return control;
}

int Pick(std::mt19937& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// `per` cards of each value from lo up to lo + len - 1, suits cycling.
void AddValues(CardList& out, int lo, int len, int per) {
    for (int v = lo; v < lo + len; ++v)
        for (int i = 0; i < per; ++i) out.push_back(card{v >= 17 ? v - 13 : i % 4, v});
}

// A random play of one of the patterns that may lead a trick.
CardList RandomLead(std::mt19937& rng) {
    static const int kSingles[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 2, 17, 18};
    CardList lead;
    int len = 1;
    switch (Pick(rng, 0, 6)) {
    case 0: AddValues(lead, kSingles[Pick(rng, 0, 14)], 1, 1); break;
    case 1: AddValues(lead, kSingles[Pick(rng, 0, 12)], 1, 2); break;               // pair
    case 2: AddValues(lead, kSingles[Pick(rng, 0, 12)], 1, 3); break;               // triple
    case 3: AddValues(lead, kSingles[Pick(rng, 0, 12)], 1, Pick(rng, 4, 8)); break; // bomb
    case 4:                                                                         // run of pairs
        len = Pick(rng, 3, 5);
        AddValues(lead, Pick(rng, 3, 15 - len), len, 2);
        break;
    case 5: { // run of triples with a pair each
        len = Pick(rng, 1, 2);
        int lo = Pick(rng, 3, 9);
        AddValues(lead, lo, len, 3);
        AddValues(lead, lo + len + 1, len, 2);
        break;
    }
    default: // rocket
        AddValues(lead, 17, 2, 2);
    }
    return lead;
}

// A control whose trick is led by a random legal play, or not led at all.
std::unique_ptr<ArithmeticControl> LedControl(std::mt19937& rng, bool led) {
    auto control = NewControl();
    control->StartOneTrick(1);
    if (!led) return control;
    CardList lead = RandomLead(rng);
    if (!control->IsChuPai(lead)->playable) std::abort(); // the patterns above must all be legal leads
    control->SetRecvCards(1, 1, 2, short(lead.size()), lead);
    return control;
}

void BM_IsChuPai(benchmark::State& state) {
    std::mt19937 rng(7);
    std::vector<std::unique_ptr<ArithmeticControl>> controls;
    for (int i = 0; i < 64; ++i) controls.push_back(LedControl(rng, i % 8 != 0));
    std::uniform_int_distribution<int> size(1, 10);
    std::vector<CardList> selections;
    for (int i = 0; i < 4096; ++i) selections.push_back(Draw(rng, size(rng)));
    // As at a table, one control judges a run of selections against its lead before the next takes over.
    // Both counts are powers of two, so the loop picks its next pair without a division.
    size_t i = 0;
    for (auto _ : state) {
        auto verdict = controls[(i >> 6) & 63]->IsChuPai(selections[i & 4095]);
        benchmark::DoNotOptimize(verdict);
        ++i;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_IsChuPai);

// A one-deck play of a pattern both rule sets know: a single, pair, triple or four of a kind, a run of
// pairs or of triples, a triple with a pair, two triples with two pairs.
CardList CommonLead(std::mt19937& rng) {
    static const int kSingles[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 2, 17, 18};
    CardList lead;
    int len = 1, lo = 3;
    switch (Pick(rng, 0, 7)) {
    case 0: AddValues(lead, kSingles[Pick(rng, 0, 14)], 1, 1); break;
    case 1: AddValues(lead, kSingles[Pick(rng, 0, 12)], 1, 2); break;
    case 2: AddValues(lead, kSingles[Pick(rng, 0, 12)], 1, 3); break;
    case 3: AddValues(lead, kSingles[Pick(rng, 0, 12)], 1, 4); break;
    case 4:
        len = Pick(rng, 3, 5);
        AddValues(lead, Pick(rng, 3, 15 - len), len, 2);
        break;
    case 5:
        len = Pick(rng, 2, 3);
        AddValues(lead, Pick(rng, 3, 15 - len), len, 3);
        break;
    default: // one or two triples with as many pairs
        len = Pick(rng, 1, 2);
        lo = Pick(rng, 3, 9);
        AddValues(lead, lo, len, 3);
        AddValues(lead, lo + len + 1, len, 2);
    }
    return lead;
}

// The trick led by a play, and a judgement against it, as the control makes them.
template <class Engine> void PutLead(Engine& engine, const CardList& lead) {
    engine.m_nSendCount = 1;
    engine.RecordRecvCards(lead);
}
template <class Engine> bool Judge(Engine& engine, const CardList& selection) {
    return engine.JudgeSelection(selection);
}

// 8,192 one-deck selections of 1 to 10 cards against 512 leads; each lead judges a run of 16 selections,
// and every pass over the selections pairs them with other leads.
template <class Engine> void BM_JudgeOneDeck(benchmark::State& state) {
    std::mt19937 rng(19);
    std::vector<std::unique_ptr<Engine>> engines;
    for (int i = 0; i < 512; ++i) {
        engines.push_back(std::make_unique<Engine>());
        CardList lead = CommonLead(rng);
        if (!Judge(*engines.back(), lead)) std::abort(); // each may lead a trick under either rule set
        PutLead(*engines.back(), lead);
    }
    std::vector<CardList> selections;
    for (int i = 0; i < 8192; ++i) selections.push_back(Draw(rng, Pick(rng, 1, 10), 1));
    size_t i = 0;
    for (auto _ : state) {
        bool verdict = Judge(*engines[((i >> 4) + (i >> 13)) & 511], selections[i & 8191]);
        benchmark::DoNotOptimize(verdict);
        ++i;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK_TEMPLATE(BM_JudgeOneDeck, rules::CLord);
BENCHMARK_TEMPLATE(BM_JudgeOneDeck, rules::CLord2);

void BM_AutoSendCards(benchmark::State& state) {
    std::mt19937 rng(11);
    auto control = NewControl();
    CardList hand = Draw(rng, 25);
    control->AddCardsToMyHand(hand);
    control->StartOneTrick(0);
    for (auto _ : state) {
        auto move = control->AutoSendCards();
        benchmark::DoNotOptimize(move);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_AutoSendCards);

// The same with a freshly dealt, unsorted hand before every move.
void BM_AutoSendCardsNewHand(benchmark::State& state) {
    std::mt19937 rng(13);
    auto control = NewControl();
    std::vector<CardList> hands;
    for (int i = 0; i < 256; ++i) hands.push_back(Draw(rng, 25));
    control->StartOneTrick(0);
    size_t i = 0;
    for (auto _ : state) {
        control->DeleteAllFromMyHand();
        control->AddCardsToMyHand(hands[i++ & 255]);
        auto move = control->AutoSendCards();
        benchmark::DoNotOptimize(move);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_AutoSendCardsNewHand);

void BM_ReturnSortedCards(benchmark::State& state) {
    std::mt19937 rng(17);
    auto control = NewControl();
    std::uniform_int_distribution<int> size(1, 20);
    std::vector<CardList> plays;
    for (int i = 0; i < 4096; ++i) plays.push_back(Draw(rng, size(rng)));
    size_t i = 0;
    for (auto _ : state) {
        auto sorted = control->ReturnSortedCards(plays[i++ & 4095]);
        benchmark::DoNotOptimize(sorted);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_ReturnSortedCards);

} // namespace

BENCHMARK_MAIN();
