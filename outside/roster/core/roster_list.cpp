/*
 * Keeps the persons in the order added and works out the rest on request: Rows() sorts a copy by
 * the stored column id and direction, and the hit tests turn pixels into columns and rows from the
 * widths, fixed heights and scroll position. CellText and NumberOf read the record fields for both
 * display and sorting. Adding or removing a person leaves the scroll position alone, so the owner
 * calls ScrollTo afterwards.
 */
#include "core/roster_list.h"

#include <algorithm>
#include <cstring>

namespace seating {
namespace {

constexpr int16_t kWatcherStatus = 5;

std::string Text(const char* field, size_t size) {
    // The scan stops at size, so a field that fills its whole array without a terminator is still
    // read within bounds.
    return std::string(field, strnlen(field, size));
}

// A numeric column's value, or nothing for a column of text.
bool NumberOf(const PersonRecord& p, int16_t id, int64_t* out) {
    switch (id) {
    case 2: *out = p.sex; return true;
    case 3: *out = p.ismember; return true;
    case 4: *out = p.gamescore; return true;
    case 5: *out = p.winnum; return true;
    case 6: *out = p.losenum; return true;
    case 7: *out = p.equalnum; return true;
    default: return false;
    }
}

} // namespace

bool RosterList::Add(PersonRecord* person) {
    if (!person || std::find(persons_.begin(), persons_.end(), person) != persons_.end()) return false;
    persons_.push_back(person);
    return true;
}

bool RosterList::Remove(PersonRecord* person) {
    auto it = std::find(persons_.begin(), persons_.end(), person);
    if (it == persons_.end()) return false;
    persons_.erase(it);
    if (selected_ == person) selected_ = nullptr;
    if (me_ == person) me_ = nullptr;
    return true;
}

void RosterList::AddColumn(std::string title, int16_t id) {
    // Wide enough for the title at 6 pixels a byte; the first column also holds the icons.
    int width = std::max(48, int(title.size()) * 6 + 16);
    // A 4-byte title gives max(48, 40) = 48, or 84 as the first column.
    if (columns_.empty()) width += kIconsWidth;
    columns_.push_back({std::move(title), id, width});
}

void RosterList::ClearColumns() {
    columns_.clear();
    sort_id_ = -1;
    sort_index_ = SIZE_MAX;
    descending_ = false;
}

bool RosterList::SortBy(size_t index) {
    if (index >= columns_.size()) return false;
    // sort_index_ starts as SIZE_MAX, which matches no column, so the first sort is ascending.
    descending_ = sort_index_ == index ? !descending_ : false;
    sort_index_ = index;
    sort_id_ = columns_[index].id;
    return true;
}

std::vector<PersonRecord*> RosterList::Rows() const {
    std::vector<PersonRecord*> rows = persons_;
    if (sort_id_ < 0) return rows;
    const auto id = int16_t(sort_id_);
    std::stable_sort(rows.begin(), rows.end(), [&](const PersonRecord* a, const PersonRecord* b) {
        // Descending swaps the operands instead of reversing the result, so equal persons keep the
        // order added in both directions.
        const PersonRecord* x = descending_ ? b : a;
        const PersonRecord* y = descending_ ? a : b;
        int64_t nx = 0, ny = 0;
        // Numbers are compared as numbers, putting 9 before 10; as text, 10 would come first.
        if (NumberOf(*x, id, &nx) && NumberOf(*y, id, &ny)) return nx < ny;
        return CellText(*x, id) < CellText(*y, id);
    });
    return rows;
}

PersonKind RosterList::KindOf(const PersonRecord* person) const {
    // Tested first, so the local player stays kMe even with a watcher's status.
    if (person && person == me_) return PersonKind::kMe;
    return person && person->status == kWatcherStatus ? PersonKind::kWatcher : PersonKind::kPlayer;
}

int RosterList::ColumnAt(int x) const {
    int left = 0;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (x >= left && x < left + columns_[i].width) return int(i);
        left += columns_[i].width;
    }
    return -1;
}

void RosterList::ScrollTo(int top, int fit) {
    // With 30 persons and 10 that fit, top is held between 0 and 20; with 5 persons the upper
    // limit is 0. The outer max keeps that limit from falling below 0, as std::clamp requires.
    top_ = std::clamp(top, 0, std::max(0, int(persons_.size()) - std::max(1, fit)));
}

int RosterList::RowsThatFit(int height) {
    return std::max(1, (height - kHeaderHeight) / kRowHeight);
}

int RosterList::RowAt(int y) const {
    if (y < kHeaderHeight) return -1;
    // With top_ at 3, a y of 57 gives 3 + 37 / 18 = 5.
    int row = top_ + (y - kHeaderHeight) / kRowHeight;
    return row < int(persons_.size()) ? row : -1;
}

int RosterList::ColumnLeft(size_t index) const {
    int left = 0;
    for (size_t i = 0; i < index && i < columns_.size(); ++i) left += columns_[i].width;
    return left;
}

std::string RosterList::CellText(const PersonRecord& p, int16_t id) {
    switch (id) {
    case 0: return Text(p.username, sizeof p.username);
    case 1: return Text(p.nickname, sizeof p.nickname);
    case 2: return p.sex == 1 ? "男" : p.sex == 0 ? "女" : "";
    case 3: return p.ismember == 1 ? "会员" : "";
    case 8: return Text(p.level_name, sizeof p.level_name);
    default: break;
    }
    // Ids 4 to 7 get their decimal text here, and an unknown id gives an empty string.
    int64_t n = 0;
    return NumberOf(p, id, &n) ? std::to_string(n) : std::string();
}

} // namespace seating
