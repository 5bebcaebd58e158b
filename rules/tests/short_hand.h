// A short four-player hand played through the control's methods, and every event it must raise in order.
// Works on anything with the control's method names: the plain control or its COM interface.
#pragma once

#include "card_text.h"

#include <string>
#include <vector>

namespace rules::test {

struct ShortHandResult {
    short firstJudge = -1, lowJudge = -1, bombFlag = -1, autoCount = -1, trickNo = -1;
    LONG landlordScore = 0, otherScore = 0;
};

template <class Control> ShortHandResult PlayShortHand(Control* a, void (*freeCards)(void*)) {
    ShortHandResult r;
    auto play = [&](short loc, short nextloc, const char* text) {
        CardList c = Cards(text);
        a->SetRecvCards(loc, 0, nextloc, short(c.size()), c.data());
    };
    auto pass = [&](short loc, short nextloc) { a->SetRecvCards(loc, 0, nextloc, 0, nullptr); };
    short shuai = 0;

    a->StartOneHand(0, 1);
    a->DeleteAllFromMyHand();
    CardList hand = Cards("3 3 9 K K 8888");
    a->AddCardsToMyHand(short(hand.size()), hand.data());
    a->StartDeclare(1);
    a->SetRecvCards(1, 0, 2, 1, nullptr); // bids carry no cards
    a->SetRecvCards(2, 0, 3, 0, nullptr);
    a->SetRecvCards(3, 0, 0, 0, nullptr);
    a->SetRecvCards(0, 0, 1, 3, nullptr);
    a->SetDeclareScore(0, 3);
    CardList bottom = Cards("2 2");
    a->SetLastCards(0, short(bottom.size()), bottom.data());

    a->StartOneTrick(0);
    CardList low = Cards("33");
    a->IsChuPai(short(low.size()), low.data(), &r.firstJudge, &shuai);
    play(0, 1, "33");
    play(1, 2, "55");
    pass(2, 3);
    pass(3, 0);
    a->IsChuPai(short(low.size()), low.data(), &r.lowJudge, &shuai); // no longer held, and too low
    CardList bomb = Cards("8888");
    a->IsChuPai(short(bomb.size()), bomb.data(), &r.firstJudge, &shuai);
    a->IsBomb(&r.bombFlag);
    play(0, 1, "8888");
    pass(1, 2);
    pass(2, 3);
    pass(3, 0);

    a->StartOneTrick(0);
    LONG_PTR autoCard = 0;
    a->AutoSendCards(&r.autoCount, &autoCard);
    play(0, 1, "9");
    play(1, 2, "ssBB");
    a->GetTrickNo(&r.trickNo);
    a->Calculate(0, &r.landlordScore);
    a->Calculate(2, &r.otherScore);
    if (autoCard) freeCards(reinterpret_cast<void*>(autoCard));
    return r;
}

inline std::vector<std::string> ShortHandEvents() {
    return {
        "StartNewHand(1)",
        // first trick: the landlord leads 33, location 1 beats it, the others pass
        "LightSend(1)", "LightGuo(0)", "StartNewTrick(0)",    //
        "LightSend(0)", "LightGuo(0)", "OnReceiveCards(0,1)", //
        "LightSend(0)", "LightGuo(0)", "OnReceiveCards(1,2)", //
        "LightSend(0)", "LightGuo(0)", "OnReceiveCards(1,3)", //
        "LightSend(1)", "LightGuo(1)", "OnReceiveCards(1,0)", //
        "LightSend(0)", "LightGuo(0)", "OnReceiveCards(0,1)", // the bomb
        "LightSend(0)", "LightGuo(0)", "OnReceiveCards(0,2)", //
        "LightSend(0)", "LightGuo(0)", "OnReceiveCards(0,3)", //
        "ExitOneTrick(0,0,0,0,0)", "OnReceiveCards(0,0)",     // back to the landlord
        "LightSend(1)", "LightGuo(0)", "StartNewTrick(0)",    // second trick
        "LightSend(0)", "LightGuo(0)", "OnReceiveCards(0,1)", // the automatic 9
                                                              // the rocket: no events
    };
}

} // namespace rules::test
