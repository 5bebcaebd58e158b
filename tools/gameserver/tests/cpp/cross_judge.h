// The client's rules engine judging the server's robot plays: the engine is driven through the hands as the
// landlord play table drives it (landlord decided, one SetRecvCards per play or pass, the next trick on the
// server's trick-over flag), and before each play takes effect it is asked, as for the local player's
// selection, whether the play is legal against the trick and whether it is a bomb over another play.
#pragma once

#include "framework/card_code.h"
#include "robot_plays.h"

#include <rules/arithmetic_iface.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace gameserver::test {

// Card values as text: 3-9 T J Q K A 2, s the small joker, B the big joker; "pass" for none.
inline std::string CardText(const std::vector<uint8_t>& bytes) {
    static const char* names = "??23456789TJQKA??sB";
    std::string s;
    for (uint8_t b : bytes) {
        const card c = vyn::CardFromByte(b);
        s += c.m_nValue >= 0 && c.m_nValue <= 18 ? names[c.m_nValue] : '?';
    }
    return s.empty() ? "pass" : s;
}

inline std::vector<card> CardsOf(const std::vector<uint8_t>& bytes) {
    std::vector<card> cards;
    vyn::FromCharsToCards(short(bytes.size()), reinterpret_cast<const char*>(bytes.data()), cards,
                          [](const char*) {});
    return cards;
}

struct CrossResult {
    int hands = 0, plays = 0, judged = 0;
    std::vector<std::string> disagreements;
};

class CrossJudge {
public:
    // The engine sees the table from seat 0, so a seat is its own location.
    explicit CrossJudge(IArithmetic* engine) : a(engine) {}

    void Hand(const RobotHand& h, CrossResult& r) {
        if (h.isVoid) return;
        ++r.hands;
        const SHORT lord = SHORT(h.lord);
        a->StartOneHand(0, lord);
        a->DeleteAllFromMyHand();
        a->StartDeclare(lord);
        a->SetDeclareScore(lord, SHORT(h.bid));
        a->StartOneTrick(lord);
        int bombs = 0;
        Lead lead;
        for (const RobotPlay& p : h.plays) {
            ++r.plays;
            Check(h, p, lead, bombs, r);
            std::vector<card> cards = CardsOf(p.cards);
            if (!p.over || !cards.empty())
                a->SetRecvCards(SHORT(p.seat), SHORT(p.seat), SHORT(p.next), SHORT(cards.size()),
                                cards.empty() ? nullptr : cards.data());
            if (!cards.empty()) lead = {p.seat, p.cards};
            if (p.over) { // the closing pass at once, a trick-ending play when its timer fires
                a->StartOneTrick(SHORT(p.next));
                lead = {};
            }
        }
        if (h.multiple != 1 << bombs)
            r.disagreements.push_back("hand " + std::to_string(h.number) + ": the server's multiple is " +
                                      std::to_string(h.multiple) + ", the engine saw " +
                                      std::to_string(bombs) + " bombs over another play");
    }

private:
    // The play leading the trick as the client sees it from the plays echoed to it.
    struct Lead {
        int seat = -1;
        std::vector<uint8_t> cards;
    };

    void Check(const RobotHand& h, const RobotPlay& p, const Lead& lead, int& bombs, CrossResult& r) {
        const std::string where = "hand " + std::to_string(h.number) + " trick " + std::to_string(p.trick) +
                                  " seat " + std::to_string(p.seat) + ": " + CardText(p.cards) + " after " +
                                  (p.follows.empty() ? std::string("nothing (a lead)") : CardText(p.follows));
        SHORT trick = -1, last = -2;
        a->GetTrickNo(&trick);
        a->GetLastLocInOneTrick(&last);
        if (trick != p.trick)
            r.disagreements.push_back(where + ": the engine is at trick " + std::to_string(trick));
        if (p.follows != lead.cards)
            r.disagreements.push_back(where + ": the trick is led by " +
                                      (lead.cards.empty() ? std::string("nobody") : CardText(lead.cards)));
        else if (last != lead.seat)
            r.disagreements.push_back(where + ": the engine's trick was last played by " +
                                      std::to_string(last));
        if (p.cards.empty()) return;
        std::vector<card> cards = CardsOf(p.cards);
        SHORT yes = -1, shuai = -1, bomb = -1;
        a->IsChuPai(SHORT(cards.size()), cards.data(), &yes, &shuai);
        a->IsBomb(&bomb);
        ++r.judged;
        if (yes != 1) r.disagreements.push_back(where + ": the engine refuses it");
        if (bomb == 1) ++bombs;
    }

    IArithmetic* a;
};

// A selection and the play it is judged against (empty: a lead).
struct Candidate {
    std::vector<uint8_t> cards, follows;
};

// Selections near the robots' plays, for judging by both rule sets: one card fewer, one card more, one more
// of a value already played, one card changed, every value one rank higher, random cards as many as
// played, many cards of three neighbouring values, and a pattern of either rule set (also against another of
// its kind); each as a lead and against the play the robot followed. Every nth play is taken; no card byte
// appears more than twice, as with two decks.
class NearPlays {
public:
    explicit NearPlays(uint32_t seed) : rng(seed) {}

    std::vector<Candidate> Of(const std::vector<RobotHand>& hands, size_t every) {
        std::vector<Candidate> out;
        size_t n = 0;
        for (const RobotHand& h : hands)
            for (const RobotPlay& p : h.plays)
                if (!p.cards.empty() && n++ % every == 0) Around(p, out);
        return out;
    }

private:
    static constexpr int kValues[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 2, 17, 18};

    static uint8_t ByteOf(int value, int colour) {
        if (value == 17) return 56;
        if (value == 18) return 57;
        return uint8_t(((value == 14 ? 1 : value) << 2) | colour);
    }
    // Adds a card of the value in a colour still free in two decks; false when none is.
    static bool Add(std::vector<uint8_t>& cards, int value) {
        for (int colour = 0; colour < (value >= 17 ? 1 : 4); ++colour) {
            const uint8_t b = ByteOf(value, colour);
            if (std::count(cards.begin(), cards.end(), b) < 2) {
                cards.push_back(b);
                return true;
            }
        }
        return false;
    }
    int RandomValue() { return kValues[rng() % std::size(kValues)]; }
    static int Higher(int value) {
        if (value >= 3 && value < 14) return value + 1;
        return value == 14 ? 2 : -1;
    }

    std::vector<uint8_t> Dense(size_t size) {
        std::vector<uint8_t> cards;
        const size_t low = rng() % 10;
        for (size_t tries = 0; cards.size() < size && tries < 64; ++tries)
            Add(cards, kValues[low + rng() % 3]);
        return cards;
    }

    // Patterns of either rule set: a run of singles, three with one, a run of two or three triples with one
    // or two singles or pairs each, four with two singles or two pairs, the jokers with a card or two.
    static constexpr int kShapes = 6;
    std::vector<uint8_t> Shaped(int kind) {
        std::vector<uint8_t> cards;
        const int low = 3 + int(rng() % 8);
        auto kicker = [&](int count) {
            const int v = kValues[rng() % 13];
            for (int i = 0; i < count; ++i) Add(cards, v);
        };
        switch (kind) {
        case 0:
            for (int v = low, n = 5 + int(rng() % 6); v < low + n && v <= 14; ++v) Add(cards, v);
            break;
        case 1:
            for (int i = 0; i < 3; ++i) Add(cards, low);
            kicker(1);
            break;
        case 2:
        case 3: {
            const int triples = 2 + int(rng() % 2);
            for (int v = low; v < low + triples; ++v)
                for (int i = 0; i < 3; ++i) Add(cards, v);
            for (int i = 0; i < triples; ++i) kicker(kind == 2 ? 1 : 2);
            break;
        }
        case 4:
            for (int i = 0; i < 4; ++i) Add(cards, low);
            kicker(rng() % 2 ? 1 : 2);
            kicker(rng() % 2 ? 1 : 2);
            break;
        default:
            Add(cards, 17);
            Add(cards, 18);
            kicker(1 + int(rng() % 2));
        }
        return cards;
    }

    void Around(const RobotPlay& p, std::vector<Candidate>& out) {
        std::vector<std::vector<uint8_t>> near;
        const std::vector<uint8_t>& play = p.cards;
        if (play.size() > 1) {
            std::vector<uint8_t> fewer = play;
            fewer.erase(fewer.begin() + long(rng() % fewer.size()));
            near.push_back(fewer);
        }
        std::vector<uint8_t> more = play;
        if (Add(more, RandomValue())) near.push_back(more);
        more = play;
        if (Add(more, vyn::CardFromByte(play[rng() % play.size()]).m_nValue)) near.push_back(more);
        std::vector<uint8_t> changed = play;
        changed.erase(changed.begin() + long(rng() % changed.size()));
        if (Add(changed, RandomValue())) near.push_back(changed);
        std::vector<uint8_t> higher;
        bool ok = true;
        for (uint8_t b : play) {
            const int v = Higher(vyn::CardFromByte(b).m_nValue);
            ok = ok && v > 0 && Add(higher, v);
        }
        if (ok) near.push_back(higher);
        std::vector<uint8_t> random;
        while (random.size() < play.size()) Add(random, RandomValue());
        near.push_back(random);
        // Many cards of few neighbouring values: triples, pairs and fours mixed, where the span-first and
        // regrouping tests decide.
        std::vector<uint8_t> dense = Dense(4 + rng() % 12);
        near.push_back(dense);
        out.push_back({Dense(dense.size()), dense}); // and one of them against another
        const int kind = int(rng() % kShapes);
        std::vector<uint8_t> shaped = Shaped(kind);
        near.push_back(shaped);
        out.push_back({Shaped(kind), shaped});
        for (const auto& cards : near) {
            out.push_back({cards, {}});
            if (!p.follows.empty()) out.push_back({cards, p.follows});
        }
    }

    std::mt19937 rng;
};

// The engine's verdict on a selection against a play (none: a lead), in a trick of its own.
inline bool EngineAllows(IArithmetic* a, const Candidate& c) {
    a->StartOneHand(0, 0);
    a->StartOneTrick(0);
    if (!c.follows.empty()) {
        std::vector<card> follows = CardsOf(c.follows);
        a->SetRecvCards(1, 1, 2, SHORT(follows.size()), follows.data());
    }
    std::vector<card> cards = CardsOf(c.cards);
    SHORT yes = -1, shuai = -1;
    a->IsChuPai(SHORT(cards.size()), cards.data(), &yes, &shuai);
    return yes == 1;
}

} // namespace gameserver::test
