// Engine operations on the hand: display order of a play, hand order and the hand score.
#include "core/lord.h"

namespace rules {

void CLord::TakeGroupCards(const CardGroup& group, CardList& out, CardList& from) {
    out.clear();
    for (int v = group.m_nValue; v >= group.m_nValue - group.m_nSpan; --v) {
        for (int n = 0; n < group.m_nCount; ++n) {
            auto it = from.begin();
            while (it != from.end() && it->m_nValue != v) ++it;
            if (it == from.end()) break;
            out.push_back(*it);
            from.erase(it);
        }
    }
}

int32_t CLord::CalcScore(short loc) const {
    // 32-bit arithmetic that wraps rather than overflowing.
    uint32_t base = uint32_t(int32_t(m_nMultiple) * int32_t(m_nDeclareScore));
    if (loc != 0 && (m_nLordLoc == 0 || loc == m_nLordLoc)) base = 0u - base;
    if (!m_bLordSended || !m_bOtherSended) base *= 3u;
    if (m_nLordLoc == 0) base *= 2u;
    return int32_t(base);
}

void CLord::SortMyCards() {
    SortSmall(m_vMyCards, HandOrder);
}

} // namespace rules
