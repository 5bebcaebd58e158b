// The fan of cards of one card-picture control: its cards with their selection, hand-order sorting, and the
// layout that places each card (the same layout draws the fan and answers clicks).
#pragma once

#include <platform/base.h>

#include <span>
#include <vector>

namespace felto {

struct FanCard {
    SHORT value;
    SHORT color;
    bool selected = false;
    bool operator==(const FanCard&) const = default;
};

struct SortOptions {
    SHORT trump = 0;         // a value ranked under the jokers, above every other; 0 none
    bool with_color = false; // suits kept together
    SHORT trump_color = -1;  // the suit that comes first when suits are kept together
};

struct LayoutOptions {
    int card_w = 71;
    int card_h = 96;
    int xspace = 16;
    int yspace = 16;
    int raise = 0;
    bool vertical = false;
    bool separate = false;
    int max_w = 0; // 0: no limit
    int max_h = 0;
};

// Every fan has at most this many cards (two decks); more are ignored.
inline constexpr int kMaxFanCards = 108;

class Fan {
public:
    int Count() const { return int(cards_.size()); }
    const FanCard* At(int i) const { return i >= 0 && i < Count() ? &cards_[size_t(i)] : nullptr; }
    std::span<const FanCard> Cards() const { return cards_; }

    void Clear() { cards_.clear(); }
    void Set(std::span<const FanCard> cards, bool sorted);
    void Add(FanCard c, bool sorted);
    bool Remove(SHORT value, SHORT color); // the first equal card
    void Sort();
    void SetSortOptions(const SortOptions& o) { sort_ = o; }
    const SortOptions& SortOpts() const { return sort_; }

    bool ToggleSelected(int i);
    int SelectedCount() const;
    std::vector<SHORT> SelectedPositions() const;

    // Position in hand order: a smaller key comes first.
    int Key(const FanCard& c) const;
    // The group a card belongs to for separators.
    int Group(const FanCard& c) const;

private:
    std::vector<FanCard> cards_;
    SortOptions sort_;
};

// Where each card of a fan lies, computed once per change.
class FanLayout {
public:
    void Compute(const Fan& fan, const LayoutOptions& o);
    const RECT& CardRect(int i) const { return rects_[size_t(i)]; }
    int Count() const { return int(rects_.size()); }
    SIZE Size() const { return size_; }
    // The card drawn on top at the point (the last one covering it); -1 for none.
    int HitTest(POINT p) const;
    bool operator==(const FanLayout& o) const;

private:
    std::vector<RECT> rects_;
    SIZE size_{};
};

} // namespace felto
