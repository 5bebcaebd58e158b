// The abstract rules class. The control reaches its engine only through these slots, in this order.
#pragma once

#include "core/card_group.h"

namespace rules {

class CPokeArithmetic {
public:
    virtual void AddToSameValue(CardGroup g, GroupList& list) = 0;
    virtual void AnalyseCards(CardSpan cards, GroupList& out) = 0;
    virtual void AddToSequence(CardGroup g, GroupList& list) = 0;
    virtual void DoNothing() = 0;
    virtual bool AnswerFalse() = 0;
    // Whether the selection, whose analysis is groups, may be played; span-first tests inside may re-sort
    // groups in place.
    virtual bool CanPlay(GroupList& groups, CardSpan selection) = 0;
    virtual bool AnswerTrue(int first, int second) = 0;
    virtual bool IsValueBigger(const CardGroup& a, const CardGroup& b) = 0;
    virtual bool CanJoin(const CardGroup& a, const CardGroup& b) = 0;
    virtual void Join(CardGroup& a, const CardGroup& b) = 0;
    virtual bool CompareGroups(const GroupList& candidate, const GroupList& received) = 0;
    virtual int IsRocket(const GroupList& groups) = 0;
    virtual int IsRecvRocket() = 0;
    virtual int IsRocketWithOne(const GroupList& groups) = 0;
    virtual int IsRecvRocketWithOne() = 0;
    virtual int IsRocketWithTwo(const GroupList& groups) = 0;
    virtual int IsRecvRocketWithTwo() = 0;
    virtual int IsBombCards(CardSpan cards) = 0;
    virtual int IsBombGroups(const GroupList& groups) = 0;
    virtual int IsRecvBomb() = 0;
    virtual ~CPokeArithmetic() = default;
};

} // namespace rules
