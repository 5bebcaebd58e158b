// Whether a selection may be played under the three-player rules.
#include "core/lord.h"

namespace rules {

bool CLord::CanPlay(GroupList& groups, CardSpan selection) {
    if (groups.empty()) return false;
    if (Leading()) {
        short kind = 0;
        if (groups.size() == 1) return groups[0].m_nSpan == 0 || IsSequence(&kind, groups);
        return LeadSeveral(groups, selection);
    }
    // Any value ends the judgement, even false; an empty optional passes the play on to the
    // pattern tests, which can then rely on both plays having the same number of cards.
    if (auto forced = FollowByForce(groups, selection)) return *forced;
    if (m_vRecvGroups.size() == 1) return FollowOneGroup(groups);
    return FollowSeveral(groups, selection);
}

std::optional<bool> CLord::FollowByForce(const GroupList& groups, CardSpan selection) {
    // Nothing beats a rocket, so this comes before the candidate is looked at.
    if (IsRecvRocket()) return false;
    if (IsRocket(groups)) return true;
    // Bombs are tested before the card count, so four threes can beat a run of five singles.
    if (IsBombGroups(groups)) return !IsRecvBomb() || CompareGroups(groups, m_vRecvGroups);
    if (int16_t(selection.size()) != int16_t(m_vRecvCards.size())) return false;
    return std::nullopt;
}

bool CLord::LeadSeveral(GroupList& g, CardSpan cards) {
    return IsFourWithTwo(g, cards) || IsFourWithOne(g, cards) || IsThreeWithOne(g, cards) ||
           IsThreeWithPair(g, cards) || IsRocketWithOne(g) || IsRocketWithTwo(g) || IsRocket(g);
}

bool CLord::FollowOneGroup(GroupList& groups) {
    if (groups.size() > 1) return false;
    short recvKind = 0, kind = 0;
    if (IsRecvSequence(&recvKind)) {
        // With equal card counts, runs of one kind are also equally long: six cards of kind 2 are
        // three pairs on both sides.
        if (!IsSequence(&kind, groups) || kind != recvKind) return false;
    } else if (groups[0].m_nSpan > 0) {
        return false;
    }
    return CompareGroups(groups, m_vRecvGroups);
}

bool CLord::FollowSeveral(GroupList& g, CardSpan cards) {
    // Both lambdas read g when they are called, not here. They must stay to the right of a
    // span-first test, so that g[0] is the group which that test moved to the front.
    auto sameSpan = [&] { return g[0].m_nSpan == m_vRecvGroups[0].m_nSpan; };
    auto wins = [&] { return CompareGroups(g, m_vRecvGroups); };
    if (IsRecvFourWithTwo()) return IsFourWithTwo(g, cards) && wins();
    if (IsRecvFourWithOne()) return IsFourWithOne(g, cards) && wins();
    if (IsRecvThreeWithOne()) {
        if (IsThreeWithOne(g, cards) && sameSpan() && wins()) return true;
        return IsThreeWithOneSpanFirst(g, cards) && sameSpan() && wins();
    }
    if (IsRecvThreeWithPair()) {
        if (IsThreeWithPair(g, cards) && sameSpan() && wins()) return true;
        return IsThreeWithPairSpanFirst(g, cards) && sameSpan() && wins();
    }
    return false;
}

} // namespace rules
