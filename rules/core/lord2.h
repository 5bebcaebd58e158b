// Four-player, two-deck rules: bombs of four to eight cards, the rocket of all four jokers, no single runs.
#pragma once

#include "core/lord.h"

namespace rules {

class CLord2 : public CLord {
public:
    CLord2();

    bool CompareGroups(const GroupList& candidate, const GroupList& received) override;
    int IsRocket(const GroupList& groups) override;
    int IsRecvRocket() override;
    int IsBombCards(CardSpan cards) override;
    int IsBombGroups(const GroupList& groups) override;
    int IsRecvBomb() override;
    int IsSequence(short* kind, const GroupList& groups) override;
    ~CLord2() override;

    std::optional<bool> JudgeByCounts(CardSpan selection) override;

protected:
    LeadPattern PatternOfLead(GroupList& groups) override;
    bool LeadSeveral(GroupList& groups, CardSpan selection) override;
    bool FollowSeveral(GroupList& groups, CardSpan selection) override;
};

} // namespace rules
