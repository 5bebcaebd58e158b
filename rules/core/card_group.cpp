/*
 * Takes the first matching card out of a list, keeping the others in order.
 */
#include "core/card_group.h"

namespace rules {

bool RemoveFirstEqual(CardList& cards, const card& c) {
    for (auto it = cards.begin(); it != cards.end(); ++it) {
        if (SameCard(*it, c)) {
            cards.erase(it);
            return true;
        }
    }
    return false;
}

} // namespace rules
