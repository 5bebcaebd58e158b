// Cards written as text for test tables: 3-9, T J Q K A, 2, s (small joker), B (big joker); spaces are
// ignored. Suits cycle so that equal values differ in colour where a single deck allows it.
#pragma once

#include "core/card_group.h"

#include <string>

namespace rules::test {

inline int ValueOf(char ch) {
    switch (ch) {
    case 'T': return 10;
    case 'J': return 11;
    case 'Q': return 12;
    case 'K': return 13;
    case 'A': return 14;
    case '2': return 2;
    case 's': return kSmallJoker;
    case 'B': return kBigJoker;
    default: return ch - '0';
    }
}

inline CardList Cards(const std::string& text) {
    CardList cards;
    int suit = 0;
    for (char ch : text) {
        if (ch == ' ') continue;
        int v = ValueOf(ch);
        int colour = v == kSmallJoker ? 4 : v == kBigJoker ? 5 : suit++ % 4;
        cards.push_back(card{colour, v});
    }
    return cards;
}

// Card text as part of a test's name: spaces dropped, "none" for no cards.
inline std::string NameOf(const std::string& text) {
    std::string name;
    for (char ch : text)
        if (ch != ' ') name += ch;
    return name.empty() ? "none" : name;
}

inline char CharOf(int v) {
    static const char* names = "??23456789TJQKA??sB";
    return v >= 0 && v <= 18 ? names[v] : '?';
}

// Values of the cards as text, in their order.
inline std::string Text(const card* cards, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += CharOf(cards[i].m_nValue);
    return s;
}
inline std::string Text(const CardList& cards) {
    return Text(cards.data(), cards.size());
}

// Groups as "value x count ~ span" words, e.g. "7x2~2 9x1".
inline std::string Text(const GroupList& groups) {
    std::string s;
    for (const CardGroup& g : groups) {
        if (!s.empty()) s += ' ';
        s += CharOf(g.m_nValue);
        s += 'x' + std::to_string(g.m_nCount);
        if (g.m_nSpan) s += '~' + std::to_string(g.m_nSpan);
    }
    return s;
}

} // namespace rules::test
