// Four-player, two-deck rules: bombs of four to eight cards, the rocket of all four jokers, no single runs.
#pragma once

#include "core/lord.h"

namespace rules {

class CLord2 : public CLord {
public:
    CLord2();

    bool CanPlay(GroupList& groups) override;
    bool CompareGroups(const GroupList& candidate, const GroupList& received) override;
    int IsRocket(const GroupList& groups) override;
    int IsRecvRocket() override;
    int IsBombCards(const CardList& cards) override;
    int IsBombGroups(const GroupList& groups) override;
    int IsRecvBomb() override;
    ~CLord2() override;
    virtual int IsRecvSequence(short* kind);
    virtual int IsSequence(short* kind, const GroupList& groups);

private:
    bool FollowOneGroup(GroupList& groups);
    bool FollowSeveral(GroupList& groups);
};

} // namespace rules
