/*
 * Judges the four-player plays by overriding the tests that CLord::CanPlay and FollowByForce call,
 * so the order of judgement stays that of the three-player rules. A lead of several groups reaches
 * LeadSeveral. When following, rockets, bombs and the card count are settled first, and what is
 * left goes to FollowSeveral if the leading play has several groups. The received tests read
 * m_vRecvGroups and m_vRecvCards, which must describe the same play.
 */
#include "core/lord2.h"

namespace rules {

CLord2::CLord2() {
    m_nPlayerNum = 4;
}
CLord2::~CLord2() = default;

int CLord2::IsRocket(const GroupList& g) {
    return g.size() == 2 && g[0].m_nValue == kBigJoker && g[0].m_nCount == 2 &&
           g[1].m_nValue == kSmallJoker && g[1].m_nCount == 2;
}
int CLord2::IsRecvRocket() {
    return IsRocket(m_vRecvGroups);
}
int CLord2::IsBombGroups(const GroupList& g) {
    return g.size() == 1 && g[0].m_nCount >= 4;
}
int CLord2::IsRecvBomb() {
    return IsBombGroups(m_vRecvGroups);
}
int CLord2::IsBombCards(CardSpan cards) {
    return CLord::IsBombCards(cards);
}

int CLord2::IsSequence(short* kind, const GroupList& g) {
    int count = SequenceKind(g, false);
    if (count == 0) return 0;
    *kind = short(count);
    return 1;
}

bool CLord2::CompareGroups(const GroupList& candidate, const GroupList& received) {
    if (candidate.empty() || received.empty()) return false;
    bool candidateBomb = IsBombGroups(candidate), receivedBomb = IsBombGroups(received);
    if (candidateBomb != receivedBomb) return candidateBomb;
    // The larger bomb wins whatever its value: five threes beat four aces, as 5 > 4. Bombs of
    // equal count are decided by value below.
    if (candidateBomb && candidate[0].m_nCount != received[0].m_nCount)
        return candidate[0].m_nCount > received[0].m_nCount;
    return IsValueBigger(candidate[0], received[0]);
}

bool CLord2::LeadSeveral(GroupList& groups, CardSpan selection) {
    return IsThreeWithPair(groups, selection) || IsThreeWithPairSpanFirst(groups, selection) ||
           IsRocket(groups);
}

// The received list may be re-sorted span-first here, and later judgements of the trick read it so.
bool CLord2::FollowSeveral(GroupList& g, CardSpan cards) {
    if (!IsRecvThreeWithPair() && !IsRecvThreeWithPairSpanFirst()) return false;
    if (IsThreeWithPair(g, cards) && CompareGroups(g, m_vRecvGroups)) return true;
    return IsThreeWithPairSpanFirst(g, cards) && g[0].m_nSpan == m_vRecvGroups[0].m_nSpan &&
           CompareGroups(g, m_vRecvGroups);
}

} // namespace rules
