// The one-byte card code of every message body: 0 no card, 4 to 7 the aces of colours 0 to 3, 8 to 55
// value (byte >> 2) of colour (byte & 3), 56 the small joker, 57 the big joker. A card string holds at most
// 54 cards; its count travels beside it.
#pragma once

#include "platform/base.h"
#include "rules/card.h"

#include <functional>
#include <vector>

namespace vyn {

constexpr int kMaxCardString = 54;

// Shows a bad byte to the user; the default is a message box with an OK button.
using CardCodeNotice = std::function<void(const char* text)>;
void ShowCardCodeNotice(const char* text);

// The card of a byte; a byte outside the code gives colour -1, value -1, as 0 does.
card CardFromByte(BYTE b);
// Whether a byte is a card (4 to 57); 0 is in the code as no card.
bool IsCardByte(BYTE b);
// The byte of a card: colour 4 or value 17 gives 56, colour 5 or value 18 gives 57, else (value, 14 as 1)
// << 2 | colour in 8 bits, which may lie outside the code.
BYTE ByteFromCard(const card& c);
// Whether a card is one the code can carry (and so a card at all).
bool IsValidCard(const card& c);

// Appends one card per byte to out (not cleared first); nothing for count <= 0. Bad bytes still append a
// card; the first of them is shown once, "FromCharsToCards:无效字符：%d", after the whole string.
void FromCharsToCards(short count, const char* bytes, std::vector<card>& out,
                      const CardCodeNotice& notice = ShowCardCodeNotice);

// count := the number of cards. Writes their bytes (no terminator) unless that number is 0, above 54 or above
// capacity, in which case nothing is written. A byte outside the code is written all the same; the first of
// them is shown once, "FromCardsToChars:无效字符：%d".
void FromCardsToChars(short& count, char* bytes, size_t capacity, const std::vector<card>& cards,
                      const CardCodeNotice& notice = ShowCardCodeNotice);

} // namespace vyn
