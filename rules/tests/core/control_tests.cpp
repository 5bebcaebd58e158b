/*
 * Drives ArithmeticControl as its host would and checks the events it logs and the engine state
 * behind Lord(). SetSubType has to come first, since it builds the engine; a hand then runs
 * through dealing, bidding, StartOneTrick and SetRecvCards, where an empty card list with count 0
 * is a pass. IsChuPai judges a selection before it is played. The recover methods rebuild the same
 * state with few or no events. Location 0 is the local player, and log.Take() drops set-up events
 * before the step under test.
 */
#include "engine_fixture.h"
#include "short_hand.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace rules::test {
namespace {

using Events = std::vector<std::string>;

class ControlTest : public EngineTest {
protected:
    // SetRecvCards records what it is given without judging it, so tests may play cards that could
    // not legally follow.
    void Play(short loc, short nextloc, const char* text) {
        CardList c = Cards(text);
        control.SetRecvCards(loc, 0, nextloc, short(c.size()), c);
    }
    void Pass(short loc, short nextloc) { control.SetRecvCards(loc, 0, nextloc, 0, {}); }
    // Judges the selection without playing it: 1 for playable, 0 for refused, -1 with a recorded
    // failure if the control gives no verdict.
    short Judge(const char* text) {
        auto verdict = control.IsChuPai(Cards(text));
        EXPECT_TRUE(verdict);
        if (!verdict) return -1;
        EXPECT_EQ(verdict->shuaipai, false);
        return verdict->playable ? 1 : 0;
    }
    // Takes no cards, so the answer is about the selection given to the Judge call just before it.
    short Bomb() {
        auto bomb = control.IsBomb();
        return bomb ? (*bomb ? 1 : 0) : -1;
    }
};

// Without an engine the setters are ignored and the queries return an empty optional; the attached
// sink shows that no event slips out.
TEST(ControlWithoutEngineTest, MethodsDoNothingUntilSubType) {
    EventLog log;
    ArithmeticControl control;
    control.SetEventSink(&log);
    CardList c = Cards("3334");
    EXPECT_FALSE(control.IsChuPai(c));
    control.StartOneHand(0, 1);
    control.AddCardsToMyHand(c);
    control.StartOneTrick(0);
    control.SetRecvCards(0, 0, 0, 4, c);
    control.SetRecvCardsInRecover_AboutMe(0, 0, 0, 4, c);
    control.ExitOneTrick();
    control.SetTrickNo(3, 0);
    EXPECT_FALSE(control.GetTrickNo());
    EXPECT_FALSE(control.GetNextPlayer());
    EXPECT_FALSE(control.GetPlayerScores());
    EXPECT_FALSE(control.AutoSendCards());
    EXPECT_FALSE(control.ReturnSortedCards(c));
    EXPECT_FALSE(control.Calculate(0));
    EXPECT_FALSE(control.IsBomb());
    control.SetLastCards(0, c);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(control.Engine(), nullptr);
}

// The argument 3 still gives the rules that refuse a single run, and the hand number 5 set before
// is back to 0 in the new engine.
TEST_F(ControlTest, SubTypeAlwaysBuildsFourPlayerRulesAfresh) {
    control.SetHandNo(5);
    control.SetSubType(3);
    EXPECT_EQ(control.GetNextPlayer(), 3);
    EXPECT_EQ(Lord().m_nHandNo, 0);
    EXPECT_EQ(Judge("34567"), 0); // no single runs
}

TEST_F(ControlTest, StartOneTrickLightsTheLeader) {
    control.StartOneTrick(0);
    EXPECT_EQ(log.Take(), (Events{"LightSend(1)", "LightGuo(0)", "StartNewTrick(0)"}));
    control.StartOneTrick(2);
    EXPECT_EQ(log.Take(), (Events{"LightSend(0)", "LightGuo(0)", "StartNewTrick(2)"}));
    EXPECT_EQ(control.GetTrickNo(), 2);
}

TEST_F(ControlTest, JokerFlagClearsOnlyOnTheFirstTrick) {
    control.StartOneTrick(1);
    Play(1, 2, "s");
    EXPECT_EQ(Lord().m_bJokerOut, 1);
    control.StartOneTrick(1);
    EXPECT_EQ(Lord().m_bJokerOut, 1);
    control.StartOneHand(0, 1);
    EXPECT_EQ(Lord().m_bJokerOut, 0);
}

TEST_F(ControlTest, StartOneHandKeepsLandlordBidMultipleAndHand) {
    Deal("345");
    control.SetDeclareScore(2, 3);
    control.SetDeclareScore_MultipleInRecover(0, 2, 3, 8);
    control.StartOneTrick(2);
    // The trick and this play leave the trick number and the landlord's played flag non-zero, so
    // the reset below is visible.
    Play(2, 3, "9");
    log.Take();
    control.StartOneHand(0, 3);
    EXPECT_EQ(log.Take(), Events{"StartNewHand(3)"});
    CLord& l = Lord();
    EXPECT_EQ(l.m_nFirstLoc, 3);
    EXPECT_EQ(l.m_nTrickNo, 0);
    EXPECT_EQ(l.m_nDealStatus + l.m_bLordSended + l.m_bOtherSended, 0);
    EXPECT_EQ(l.m_nLordLoc, 2);
    EXPECT_EQ(l.m_nDeclareScore, 3);
    EXPECT_EQ(l.m_nMultiple, 8);
    EXPECT_EQ(l.m_vMyCards.size(), 3u);
}

TEST_F(ControlTest, BidsOnlyRecordTheBidInForce) {
    control.StartDeclare(1);
    // While bidding, the count argument is the bid itself and the card list is empty; the later 0
    // is a pass and leaves 3 in force.
    control.SetRecvCards(1, 0, 2, 3, {});
    control.SetRecvCards(2, 0, 3, 0, {});
    EXPECT_EQ(Lord().m_nDeclareScore, 3);
    EXPECT_TRUE(log.events.empty());
    auto move = control.AutoSendCards();
    ASSERT_TRUE(move);
    EXPECT_FALSE(move->play);
    EXPECT_EQ(log.Take(), Events{"AutoDeclare()"});
    control.SetDeclareScore(1, 3);
    EXPECT_EQ(Lord().m_bDeclaring, 0);
    EXPECT_EQ(Lord().m_nLordLoc, 1);
}

// A bid that arrives once bidding is over carries no cards; it must neither be read nor counted.
TEST_F(ControlTest, PlayWithoutCardArrayIsDropped) {
    control.SetDeclareScore(1, 2);
    control.StartOneTrick(1);
    log.Take();
    // A count of 3 with no cards is neither a play nor a pass, which has count 0, so even the last
    // location stays -1.
    control.SetRecvCards(2, 0, 3, 3, {});
    control.SetRecvCardsInRecover(2, 0, 3, 3, {});
    control.SetRecvCardsInRecover_AboutMe(2, 0, 0, 3, {});
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(Lord().m_nSendCount, 0);
    EXPECT_EQ(Lord().m_nLastLoc, -1);
    EXPECT_EQ(Lord().m_bOtherSended, 0);
}

TEST_F(ControlTest, BombDoublesOnlyOverAnotherPlay) {
    control.StartOneTrick(0);
    EXPECT_EQ(Judge("9999"), 1);
    EXPECT_EQ(Bomb(), 0);
    Play(0, 1, "9999");
    EXPECT_EQ(Lord().m_nMultiple, 1);
    control.StartOneTrick(1);
    Play(1, 2, "5");
    EXPECT_EQ(Judge("8888"), 1);
    EXPECT_EQ(Bomb(), 1);
    // A bomb or rocket doubles only over another play: 8888 takes the multiple from 1 to 2 and the
    // rocket from 2 to 4, while the leading 9999 before and the leading rocket after change
    // nothing.
    Play(2, 3, "8888");
    EXPECT_EQ(Lord().m_nMultiple, 2);
    Play(3, 0, "ssBB");
    EXPECT_EQ(Lord().m_nMultiple, 4);
    control.StartOneTrick(3);
    Play(3, 0, "ssBB");
    EXPECT_EQ(Lord().m_nMultiple, 4);
}

// The rocket cannot be beaten, so no OnReceiveCards is raised. Next location 0 brings
// CloseAutoSend, and a play by 0 turns its own lights off; when both are 0, the lights come first.
TEST_F(ControlTest, RocketEndsTheTurnEvents) {
    struct {
        short loc, nextloc;
        Events events;
    } cases[] = {
        {2, 0, {"CloseAutoSend()"}},
        {2, 3, {}},
        {0, 1, {"LightSend(0)", "LightGuo(0)"}},
        {0, 0, {"LightSend(0)", "LightGuo(0)", "CloseAutoSend()"}},
    };
    for (const auto& c : cases) {
        control.StartOneTrick(1);
        Play(1, 2, "7");
        log.Take();
        Play(c.loc, c.nextloc, "s s B B");
        EXPECT_EQ(log.Take(), c.events) << c.loc << " then " << c.nextloc;
        EXPECT_EQ(Lord().m_nLastLoc, c.loc);
    }
}

TEST_F(ControlTest, TurnEventsAfterPlaysAndPasses) {
    Deal("3 4 5 6 7 8 9");
    control.StartOneTrick(1);
    log.Take();
    Play(1, 2, "T");
    EXPECT_EQ(log.Take(), (Events{"LightSend(0)", "LightGuo(0)", "OnReceiveCards(1,2)"}));
    // The first number stays 1 through the passes, the location of the last real play; only the
    // next player changes.
    Pass(2, 3);
    EXPECT_EQ(log.Take(), (Events{"LightSend(0)", "LightGuo(0)", "OnReceiveCards(1,3)"}));
    Pass(3, 0);
    EXPECT_EQ(log.Take(), (Events{"LightSend(1)", "LightGuo(1)", "OnReceiveCards(1,0)"}));
    // This 3 makes location 0 the last to play; three passes bring the turn back to it and close
    // the trick. The event then carries 0 as its first value, where a direct ExitOneTrick call
    // carries the trick number.
    Play(0, 1, "3");
    Pass(1, 2);
    Pass(2, 3);
    log.Take();
    Pass(3, 0); // everybody passed on the local player's play
    EXPECT_EQ(log.Take(), (Events{"ExitOneTrick(0,0,0,0,0)", "OnReceiveCards(0,0)"}));
}

// The hand's size matters here, not its ranks: a lone 5 still gets the event for a 9. Against
// 33344, three cards get it only while no joker has been out, while four get it even after one.
TEST_F(ControlTest, NoReceiveEventWhenTheHandCannotAnswer) {
    struct {
        const char* hand;
        bool jokerOut;
        const char* play;
        bool receive;
    } cases[] = {
        {"5", false, "99", false},       {"5", false, "9", true},          {"5 6 7", true, "33344", false},
        {"5 6 7", false, "33344", true}, {"5 6 7 8", true, "33344", true}, {"5 6", true, "7", true},
    };
    for (const auto& c : cases) {
        // Rebuilds the engine, so the joker flag and hand of the previous case cannot affect this
        // one.
        control.SetSubType(4);
        Deal(c.hand);
        control.StartOneTrick(2);
        if (c.jokerOut) Play(2, 3, "B");
        log.Take();
        Play(3, 0, c.play);
        Events expected{"LightSend(1)", "LightGuo(1)"};
        if (c.receive) expected.push_back("OnReceiveCards(3,0)");
        EXPECT_EQ(log.Take(), expected) << c.hand << " against " << c.play;
    }
}

TEST_F(ControlTest, OwnPlayLeavesTheHandAndMarksTheSides) {
    CardList hand{{0, 3}, {1, 3}, {0, 3}, {2, 9}};
    control.AddCardsToMyHand(hand);
    control.SetDeclareScore(2, 1);
    control.StartOneTrick(0);
    card three{0, 3};
    // Only the first card equal in colour and value goes; the second {0, 3} stays until the delete
    // below.
    control.SetRecvCards(0, 0, 1, 1, CardSpan(&three, 1));
    EXPECT_EQ(Lord().m_vMyCards.size(), 3u);
    EXPECT_EQ(Lord().m_vMyCards[0].m_nColor, 1);
    EXPECT_EQ(Lord().m_bOtherSended, 1);
    EXPECT_EQ(Lord().m_bLordSended, 0);
    Play(2, 3, "5");
    EXPECT_EQ(Lord().m_bLordSended, 1);
    EXPECT_EQ(Lord().m_vMyCards.size(), 3u);
    card missing[] = {{3, 14}, {0, 3}};
    control.DeleteCardsFromMyHand(missing);
    EXPECT_EQ(Text(Lord().m_vMyCards), "39");
}

TEST_F(ControlTest, SetTrickNoStartsATrickOnlyForANewNumber) {
    control.StartOneTrick(1);
    Play(1, 2, "5");
    log.Take();
    // Giving the current number again resets the send count but keeps the received cards and
    // raises nothing.
    control.SetTrickNo(1, 3);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(Lord().m_nSendCount, 0);
    EXPECT_EQ(Lord().m_vRecvCards.size(), 1u);
    control.SetTrickNo(7, 3);
    EXPECT_EQ(log.Take(), (Events{"LightSend(0)", "LightGuo(0)", "StartNewTrick(3)"}));
    EXPECT_EQ(Lord().m_nTrickNo, 7);
    EXPECT_TRUE(Lord().m_vRecvCards.empty());
}

TEST_F(ControlTest, ExitOneTrickReportsTheTrickNumber) {
    control.StartOneTrick(1);
    control.StartOneTrick(1);
    log.Take();
    control.ExitOneTrick();
    EXPECT_EQ(log.Take(), Events{"ExitOneTrick(2,0,0,0,-1)"});
}

TEST_F(ControlTest, PlayerScoresKeepSixteenBits) {
    control.SetPlayerScores(70000, -1, 40000, 12);
    auto s = control.GetPlayerScores();
    ASSERT_TRUE(s);
    // 70000 - 65536 is 4464, and in the same way 40000 - 65536 is -25536.
    EXPECT_EQ(s->gamescore, 4464);
    EXPECT_EQ(s->wins, -1);
    EXPECT_EQ(s->losts, -25536);
    EXPECT_EQ(s->equals, 12);
}

TEST_F(ControlTest, StateMethods) {
    EXPECT_EQ(control.IsShowChoice(2), 1);
    EXPECT_EQ(control.IsHasDeclareGuoPai(), 0);
    control.AddCardsToMyHand({});
    EXPECT_EQ(control.GetDealStatus(), 1);
    control.ExitOneHand(0, 0, 0);
    EXPECT_EQ(control.GetDealStatus(), 0);
    control.SetHandNo(9);
    EXPECT_EQ(control.GetHandNo(), 9);
    control.SetLastLocInOneTrick(2);
    EXPECT_EQ(control.GetLastLocInOneTrick(), 2);
    control.SetFirstLocInRecover(3);
    EXPECT_EQ(Lord().m_nFirstLoc, 3);
    CardList bottom = Cards("2 2 s");
    // These cards enter the hand only for location 0. They are appended to what is there, so a 2
    // followed by 2 2 s reads 222s below.
    control.SetLastCards(1, bottom);
    EXPECT_TRUE(Lord().m_vMyCards.empty());
    control.AddCardsToMyHandWithoutShow(CardSpan(bottom).first(1));
    control.SetLastCards(0, bottom);
    EXPECT_EQ(Text(Lord().m_vMyCards), "222s");
    control.SetDeclareScore_MultipleInRecover(0, 1, 2, 4);
    control.StartDeal(0, 0, 0);
    EXPECT_TRUE(Lord().m_vMyCards.empty());
    EXPECT_EQ(Lord().m_nLordLoc, -1);
    EXPECT_EQ(Lord().m_nDeclareScore, 0);
    EXPECT_EQ(Lord().m_nMultiple, 1);
    control.SetSendedStatus(-1, 1);
    EXPECT_EQ(Lord().m_bLordSended, -1);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(ControlTest, RecoveringBiddingAndMultiple) {
    // A known landlord ends bidding and keeps the multiple 4; with -1 bidding is still open and
    // the multiple goes back to 1.
    control.SetDeclareScore_MultipleInRecover(0, 2, 3, 4);
    EXPECT_EQ(Lord().m_nMultiple, 4);
    EXPECT_EQ(Lord().m_bDeclaring, 0);
    control.SetDeclareScore_MultipleInRecover(0, -1, 2, 4);
    EXPECT_EQ(Lord().m_nMultiple, 1);
    EXPECT_EQ(Lord().m_bDeclaring, 1);
    EXPECT_EQ(Lord().m_nDeclareScore, 2);
}

TEST_F(ControlTest, RecoveringPlaysOfTheTrick) {
    Deal("9999");
    control.SetTrickNo(4, 1);
    log.Take();
    control.StartOneTrickInRecover(1);
    CardList c = Cards("5");
    // Recovering records plays without their effects: the bomb over the 5 leaves the multiple at
    // 1, and its four cards stay in the hand although location 0 played them.
    control.SetRecvCardsInRecover(1, 0, 2, 1, c);
    CardList bomb = Cards("9999");
    control.SetRecvCardsInRecover(0, 0, 1, 4, bomb);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(Lord().m_nTrickNo, 4);
    EXPECT_EQ(Lord().m_nSendCount, 2);
    EXPECT_EQ(Lord().m_nLastLoc, 0);
    EXPECT_EQ(Lord().m_nMultiple, 1);
    EXPECT_EQ(Lord().m_vMyCards.size(), 4u);
    EXPECT_EQ(Judge("8888"), 0);
    struct {
        short loc, nextloc;
        Events events;
    } cases[] = {
        {0, 0, {"ExitOneTrick(0,0,0,0,0)"}},
        {2, 0, {"LightSend(1)", "LightGuo(1)"}},
        {2, 3, {"LightSend(0)", "LightGuo(0)"}},
    };
    for (const auto& k : cases) {
        // This variant also brings the lights up to date: a turn at 0 lights them, unless location
        // 0 made the last play itself, which closes the trick.
        control.SetRecvCardsInRecover_AboutMe(k.loc, 0, k.nextloc, 1, c);
        EXPECT_EQ(log.Take(), k.events) << k.loc << " then " << k.nextloc;
    }
    control.SetRecvCardsInRecover_AboutMe(2, 0, 0, 0, {}); // a pass
    EXPECT_EQ(log.Take(), (Events{"LightSend(1)", "LightGuo(1)"}));
}

TEST_F(ControlTest, JudgementReadsTheResortedLeadingPlay) {
    control.StartOneTrick(1);
    Play(1, 2, "333 444 9999");
    EXPECT_EQ(Judge("555 666 77 88"), 1);
    // Judged twice because the first call re-sorts the leading play's groups in place; the verdict
    // must not change.
    EXPECT_EQ(Judge("555 666 77 88"), 1);
    EXPECT_EQ(Judge(""), 0);
    EXPECT_EQ(Judge("KKK AAA 33 44"), 1);
    EXPECT_EQ(Judge("222 AAA 33 44"), 0); // deuces never join a run
    EXPECT_EQ(Judge("333 444 55 66"), 0);
}

// The plain control in the shape the short hand plays through (the COM interface's).
struct CoreShape {
    ArithmeticControl& c;
    // A null array becomes an empty span whatever the count, so bids and passes reach the control
    // in the form it expects.
    static CardSpan Span(short num, const card* cards) {
        return cards ? CardSpan(cards, size_t(num)) : CardSpan();
    }
    void StartOneHand(short trump, short head) { c.StartOneHand(trump, head); }
    void DeleteAllFromMyHand() { c.DeleteAllFromMyHand(); }
    void AddCardsToMyHand(short num, card* cards) { c.AddCardsToMyHand(Span(num, cards)); }
    void StartDeclare(short loc) { c.StartDeclare(loc); }
    void SetRecvCards(short loc, short maxloc, short nextloc, short num, card* cards) {
        c.SetRecvCards(loc, maxloc, nextloc, num, Span(num, cards));
    }
    void SetDeclareScore(short loc, short score) { c.SetDeclareScore(loc, score); }
    void SetLastCards(short loc, short num, card* cards) { c.SetLastCards(loc, Span(num, cards)); }
    void StartOneTrick(short loc) { c.StartOneTrick(loc); }
    // Reads the optional directly, so the control must already have its engine.
    void IsChuPai(short num, card* cards, short* yes, short* shuai) {
        auto v = c.IsChuPai(Span(num, cards));
        *yes = v->playable;
        *shuai = v->shuaipai;
    }
    void IsBomb(short* bomb) { *bomb = *c.IsBomb(); }
    // The count is 1 for a lead and 0 for a pass; no card array is handed out through the second
    // parameter.
    void AutoSendCards(short* count, LONG_PTR*) { *count = c.AutoSendCards()->play ? 1 : 0; }
    void GetTrickNo(short* trickno) { *trickno = *c.GetTrickNo(); }
    void Calculate(short loc, LONG* score) { *score = *c.Calculate(loc); }
};

TEST_F(ControlTest, ShortHandRaisesEveryEventInOrder) {
    CoreShape shape{control};
    ShortHandResult r = PlayShortHand(&shape, &std::free);
    EXPECT_EQ(log.events, ShortHandEvents());
    EXPECT_EQ(r.firstJudge, 1);
    EXPECT_EQ(r.lowJudge, 0);
    EXPECT_EQ(r.bombFlag, 1);
    EXPECT_EQ(r.autoCount, 1);
    EXPECT_EQ(r.trickNo, 2);
    EXPECT_EQ(r.landlordScore, 24);
    EXPECT_EQ(r.otherScore, -24);
}

} // namespace
} // namespace rules::test
