// The card record of the table control's interfaces: card arrays are the address of `count` consecutive
// records. The rules engine declares the same record; whichever header comes first defines it.
#pragma once

#include <cstddef>
#include <cstdint>

#ifndef ORVANE_CARD_RECORD
#define ORVANE_CARD_RECORD
struct card {
    int32_t m_nColor; // 0 to 3 the suits, 4 small joker, 5 big joker
    int32_t m_nValue; // 3 to 13, 14 ace, 2 deuce, 17 small joker, 18 big joker
};
#endif

static_assert(sizeof(card) == 8 && offsetof(card, m_nValue) == 4, "card is two 32-bit integers");
