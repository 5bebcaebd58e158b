// Three-player, one-deck rules and the engine state the control keeps in step with the hand.
#pragma once

#include "core/poke_arithmetic.h"

#include <cstdint>
#include <optional>

namespace rules {

// The patterns of several groups a lead may have, as the three-player rules try them in turn.
enum class LeadPattern : uint8_t { kNone, kFourWithTwo, kFourWithOne, kThreeWithOne, kThreeWithPair };

// What the judgements read of the play that leads the trick, noted once when it is recorded.
struct LeadNote {
    bool known = false; // a lead of legal values is noted
    bool rocket = false, bomb = false, oneGroup = false;
    int16_t cards = 0;
    short sequenceKind = 0;                   // of a lead of one group; 0: not a run
    LeadPattern pattern = LeadPattern::kNone; // of a lead of several groups
    int count = 0, span = 0, top = 0;         // its first group as the comparisons read it; top is a rank
};

class CLord : public CPokeArithmetic {
public:
    CLord();

    void AddToSameValue(CardGroup g, GroupList& list) override;
    void AnalyseCards(CardSpan cards, GroupList& out) override;
    void AddToSequence(CardGroup g, GroupList& list) override;
    void DoNothing() override {}
    bool AnswerFalse() override { return false; }
    bool CanPlay(GroupList& groups, CardSpan selection) override;
    bool AnswerTrue(int, int) override { return true; }
    bool IsValueBigger(const CardGroup& a, const CardGroup& b) override;
    bool CanJoin(const CardGroup& a, const CardGroup& b) override;
    void Join(CardGroup& a, const CardGroup& b) override;
    bool CompareGroups(const GroupList& candidate, const GroupList& received) override;
    int IsRocket(const GroupList& groups) override;
    int IsRecvRocket() override;
    int IsRocketWithOne(const GroupList& groups) override;
    int IsRecvRocketWithOne() override;
    int IsRocketWithTwo(const GroupList& groups) override;
    int IsRecvRocketWithTwo() override;
    int IsBombCards(CardSpan cards) override;
    int IsBombGroups(const GroupList& groups) override;
    int IsRecvBomb() override;
    ~CLord() override;

    // The analysis as a sequence of AddToSameValue and AddToSequence steps; AnalyseCards gives the same
    // groups by counting when every card has a legal value.
    void AnalyseCardsStepByStep(CardSpan cards, GroupList& out);
    // Second analysis: caps groups at three cards and joins only equal counts into runs.
    void RegroupCards(CardSpan cards, GroupList& out);

    // Candidate forms read the given groups and cards, the groups being the analysis of the cards; received
    // forms read the leading play.
    bool IsFourWithTwo(const GroupList& groups, CardSpan cards);
    bool IsFourWithOne(const GroupList& groups, CardSpan cards);
    bool IsThreeWithOne(const GroupList& groups, CardSpan cards);
    bool IsThreeWithPair(const GroupList& groups, CardSpan cards);
    bool IsThreeWithOneSpanFirst(GroupList& groups, CardSpan cards);
    bool IsThreeWithPairSpanFirst(GroupList& groups, CardSpan cards);
    bool IsRecvFourWithTwo() { return IsFourWithTwo(m_vRecvGroups, m_vRecvCards); }
    bool IsRecvFourWithOne() { return IsFourWithOne(m_vRecvGroups, m_vRecvCards); }
    bool IsRecvThreeWithOne() { return IsThreeWithOne(m_vRecvGroups, m_vRecvCards); }
    bool IsRecvThreeWithPair() { return IsThreeWithPair(m_vRecvGroups, m_vRecvCards); }
    bool IsRecvThreeWithPairSpanFirst() { return IsThreeWithPairSpanFirst(m_vRecvGroups, m_vRecvCards); }
    // A run of one group: kind receives its cards per value. The four-player rules have no single runs.
    virtual int IsSequence(short* kind, const GroupList& groups);
    int IsRecvSequence(short* kind) { return IsSequence(kind, m_vRecvGroups); }
    // The kind of a run of one group with these cards per value and span; 0 when it is no run.
    static int SequenceKind(int count, int span, bool singleRuns);

    // The leading play of the trick: its cards, their groups and the note the judgements read.
    void RecordRecvCards(CardSpan cards);
    void ClearRecvCards();

    // Whether the selection may be played: the verdict of CanPlay on its analysis, read off its per-value
    // counts; CanPlay itself decides what the counts leave open. Notes what IsBomb needs.
    bool JudgeSelection(CardSpan selection);
    // The verdict on the counts alone, empty when they leave it open: a value no card has or one held
    // more than fifteen times, a lead not recorded through RecordRecvCards, or three with pairs asked of
    // a selection holding a value six times or more. Notes what IsBomb needs whenever it answers.
    virtual std::optional<bool> JudgeByCounts(CardSpan selection);

    // Notes of the selection last judged, from its analysis: whether it is a bomb or a rocket; and whether
    // it is one played over another play.
    void NoteJudged(const GroupList& analysis) {
        m_bJudgedBomb = IsRocket(analysis) || IsBombGroups(analysis);
    }
    int IsJudgedBomb() const { return !Leading() && m_bJudgedBomb; }

    void TakeGroupCards(const CardGroup& group, CardList& out, CardList& from);
    int32_t CalcScore(short loc) const;
    void SortMyCards();

    int16_t m_nPlayerNum = 3;
    int16_t m_nFirstLoc = -1;
    int16_t m_nSendCount = 0;
    int16_t m_nLastLoc = -1;
    int16_t m_nGameScore = 0;
    int16_t m_nWins = 0;
    int16_t m_nLosts = 0;
    int16_t m_nEquals = 0;
    int16_t m_nDeclareGuo = 0;
    int16_t m_nHandNo = 0;
    int16_t m_nTrickNo = 0;
    int16_t m_nLordLoc = -1;
    int16_t m_nDeclareScore = 0;
    int16_t m_nMultiple = 1;
    int32_t m_bDeclaring = 0;
    int32_t m_bLordSended = 0;
    int32_t m_bOtherSended = 0;
    int32_t m_nDealStatus = 0;
    int32_t m_bJokerOut = 0;
    bool m_bJudgedBomb = false;
    // Written through RecordRecvCards and ClearRecvCards, which keep m_lead in step; the pattern tests
    // may re-sort the groups in place.
    CardList m_vRecvCards;
    GroupList m_vRecvGroups;
    CardList m_vMyCards;

protected:
    bool Leading() const { return m_nSendCount == 0; }
    // Rockets, bombs and the card count, which both rule sets test first when following; empty when the
    // pattern of the leading play has to decide.
    std::optional<bool> FollowByForce(const GroupList& groups, CardSpan selection);
    // The patterns of several groups that may lead, and that may follow a play of several groups.
    virtual bool LeadSeveral(GroupList& groups, CardSpan selection);
    virtual bool FollowSeveral(GroupList& groups, CardSpan selection);
    static int SequenceKind(const GroupList& groups, bool singleRuns);
    static bool ThreeWithPairRule(const GroupList& groups);
    // The first pattern of several groups the lead shows; the span-first tests may re-sort groups.
    virtual LeadPattern PatternOfLead(GroupList& groups);

    LeadNote m_lead;

private:
    bool FollowOneGroup(GroupList& groups);

    void NoteLead();

    // Scratch lists of the analyses, kept to spare allocations on every judgement.
    GroupList m_vWork;
    GroupList m_vRegrouped;
    GroupList m_vChecked;
};

} // namespace rules
