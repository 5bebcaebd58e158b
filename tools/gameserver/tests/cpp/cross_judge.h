// The client's rules engine judging the server's robot plays: the engine is driven through the hands as the
// landlord play table drives it (landlord decided, one SetRecvCards per play or pass, the next trick on the
// server's trick-over flag), and before each play takes effect it is asked, as for the local player's
// selection, whether the play is legal against the trick and whether it is a bomb over another play.
#pragma once

#include "framework/card_code.h"
#include "robot_plays.h"

#include <rules/arithmetic_iface.h>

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

} // namespace gameserver::test
