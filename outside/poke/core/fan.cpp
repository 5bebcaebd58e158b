// Cards, selection and hand order of a fan, and its layout.
#include "core/fan.h"

#include <algorithm>

namespace felto {
namespace {

// Rank in hand order (larger first): 3..14 as they are, deuce 15, small joker 16, big joker 17.
int Rank(SHORT value) {
    if (value == 2) return 15;
    if (value == 17) return 16;
    if (value == 18) return 17;
    return value;
}

bool IsJoker(const FanCard& c) {
    return c.value >= 17 || c.color >= 4;
}

} // namespace

// Gives 0 to jokers, 1 to the trump value, 2 to the trump colour, then 3 to 6 for colours 3 down
// to 0. Key uses the number to order suits, and Compute compares it between neighbours to find
// separator gaps.
int Fan::Group(const FanCard& c) const {
    if (IsJoker(c)) return 0;
    if (sort_.trump > 0 && c.value == sort_.trump) return 1;
    if (c.color == sort_.trump_color) return 2;
    return 3 + (3 - std::clamp<int>(c.color, 0, 3)); // colours 3 to 0
}

// Builds separate bands: jokers under 100, trump cards from 100000, the rest from 200000. Rank is
// weighted by 16 because the colour order runs from 0 to 4. With no trump and suits mixed, a deuce
// of colour 3 gets 200000 + 85 * 16 + 1 = 201361, ahead of an ace of colour 2 at 201378.
int Fan::Key(const FanCard& c) const {
    int rank = Rank(c.value);
    int colour_order = c.color == sort_.trump_color ? 0 : 1 + (3 - std::clamp<int>(c.color, 0, 3));
    if (IsJoker(c)) return 100 - rank;
    if (sort_.trump > 0 && c.value == sort_.trump) return 100000 + colour_order;
    int suit = sort_.with_color ? Group(c) * 10000 : 0;
    return 200000 + suit + (100 - rank) * 16 + colour_order;
}

void Fan::Set(std::span<const FanCard> cards, bool sorted) {
    // The cut to kMaxFanCards comes before the sort, so the cards dropped are the last in the
    // caller's order, not the lowest.
    cards_.assign(cards.begin(), cards.begin() + std::min<size_t>(cards.size(), kMaxFanCards));
    for (FanCard& c : cards_) c.selected = false;
    if (sorted) Sort();
}

void Fan::Add(FanCard c, bool sorted) {
    if (Count() >= kMaxFanCards) return;
    c.selected = false;
    auto at = cards_.end();
    if (sorted) {
        int key = Key(c);
        // Inserting before the first larger key keeps a sorted fan sorted and puts an equal card
        // behind its twins.
        at = std::find_if(cards_.begin(), cards_.end(), [&](const FanCard& o) { return Key(o) > key; });
    }
    cards_.insert(at, c);
}

bool Fan::Remove(SHORT value, SHORT color) {
    auto it = std::find_if(cards_.begin(), cards_.end(),
                           [&](const FanCard& c) { return c.value == value && c.color == color; });
    if (it == cards_.end()) return false;
    cards_.erase(it);
    return true;
}

// Equal cards from two decks share a key; the stable sort keeps their order, so a selected one
// does not change places with its twin.
void Fan::Sort() {
    std::stable_sort(cards_.begin(), cards_.end(),
                     [&](const FanCard& a, const FanCard& b) { return Key(a) < Key(b); });
}

bool Fan::ToggleSelected(int i) {
    if (i < 0 || i >= Count()) return false;
    cards_[size_t(i)].selected = !cards_[size_t(i)].selected;
    return true;
}

int Fan::SelectedCount() const {
    return int(std::count_if(cards_.begin(), cards_.end(), [](const FanCard& c) { return c.selected; }));
}

std::vector<SHORT> Fan::SelectedPositions() const {
    std::vector<SHORT> out;
    for (size_t i = 0; i < cards_.size(); ++i)
        if (cards_[i].selected) out.push_back(SHORT(i));
    return out;
}

void FanLayout::Compute(const Fan& fan, const LayoutOptions& o) {
    int n = fan.Count();
    rects_.assign(size_t(n), RECT{});
    int w = std::max(o.card_w, 0), h = std::max(o.card_h, 0), raise = std::max(o.raise, 0);
    int step = std::max(o.vertical ? o.yspace : o.xspace, 0);
    int gaps = 0;
    for (int i = 1; i < n; ++i)
        if (o.separate && fan.Group(*fan.At(i)) != fan.Group(*fan.At(i - 1))) ++gaps;
    // Squeeze the spacing so the fan keeps within its limit.
    int limit = o.vertical ? o.max_h : o.max_w;
    int card_len = o.vertical ? h : w;
    // A separator takes one extra step: 8 cards with 4 group changes make 11 steps.
    int steps = (n > 0 ? n - 1 : 0) + gaps;
    // The division rounds down: 8 cards of length 96 with spacing 22 and limit 200 get 104 / 7 =
    // 14, for a length of 194. The floor of 2 wins over the limit, and max(step, 2) keeps the
    // clamp bounds in order.
    if (limit > 0 && steps > 0 && card_len + steps * step > limit)
        step = std::clamp((limit - card_len) / steps, 2, std::max(step, 2));
    int along = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0) along += step;
        if (i > 0 && o.separate && fan.Group(*fan.At(i)) != fan.Group(*fan.At(i - 1))) along += step;
        int across = fan.At(i)->selected ? 0 : raise;
        // A selected card stands up in a row, out to the left in a column.
        rects_[size_t(i)] = o.vertical ? RECT{across, along, across + w, along + h}
                                       : RECT{along, across, along + w, across + h};
    }
    int length = n > 0 ? along + card_len : 0;
    // The raise counts even when no card is selected, so a click leaves the fan's size unchanged.
    size_ = o.vertical ? SIZE{w + raise, length} : SIZE{length, h + raise};
}

bool FanLayout::operator==(const FanLayout& o) const {
    return size_.cx == o.size_.cx && size_.cy == o.size_.cy &&
           std::equal(rects_.begin(), rects_.end(), o.rects_.begin(), o.rects_.end(),
                      [](const RECT& a, const RECT& b) {
                          return a.left == b.left && a.top == b.top && a.right == b.right &&
                                 a.bottom == b.bottom;
                      });
}

int FanLayout::HitTest(POINT p) const {
    // Later cards lie over earlier ones, so the search runs from the end; right and bottom edges
    // are exclusive.
    for (int i = Count() - 1; i >= 0; --i) {
        const RECT& r = rects_[size_t(i)];
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return i;
    }
    return -1;
}

} // namespace felto
