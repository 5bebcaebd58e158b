// Automatic move, pattern-sorted display order and the hand score.
#include "core/arithmetic_control.h"

#include "core/lord.h"

namespace rules {

HRESULT ArithmeticControl::AutoSendCards(short* count, LONG_PTR* cards) {
    CLord* lord = Lord();
    if (!lord) return S_OK;
    if (lord->m_bDeclaring) {
        *count = 0;
        if (m_pSink) m_pSink->AutoDeclare();
        return S_OK;
    }
    if (lord->m_nLastLoc == -1 && !lord->m_vMyCards.empty()) {
        lord->SortMyCards();
        auto* lowest = static_cast<card*>(m_pAllocate(sizeof(card)));
        if (!lowest) {
            *count = 0;
            return E_OUTOFMEMORY;
        }
        *lowest = lord->m_vMyCards.back();
        *count = 1;
        *cards = reinterpret_cast<LONG_PTR>(lowest);
        return S_OK;
    }
    *count = 0;
    if (m_pSink) m_pSink->AutoGuoPai();
    return S_OK;
}

HRESULT ArithmeticControl::ReturnSortedCards(short in_num, card* in_cards, short* num, card** cards) {
    CLord* lord = Lord();
    if (!lord || in_num == 0 || !in_cards) return S_OK;
    if (in_num < 0) {
        *num = 0;
        *cards = nullptr;
        return E_OUTOFMEMORY;
    }
    CardList work(in_cards, in_cards + in_num);
    GroupList groups;
    lord->AnalyseCards(work, groups);
    *num = short(groups.size());
    if (groups.size() == 1) return S_OK;
    auto* sorted = static_cast<card*>(m_pAllocate(sizeof(card) * size_t(in_num)));
    *cards = sorted;
    if (!sorted) return E_OUTOFMEMORY;
    size_t n = 0;
    CardList taken;
    for (const CardGroup& g : groups) {
        lord->TakeGroupCards(g, taken, work);
        for (const card& c : taken) sorted[n++] = c;
    }
    for (const card& c : work) sorted[n++] = c; // the groups cover every card; this finds none left
    return S_OK;
}

HRESULT ArithmeticControl::Calculate(short loc, LONG* score) {
    CLord* lord = Lord();
    if (lord) *score = lord->CalcScore(loc);
    return S_OK;
}

} // namespace rules
