// The person list without windows or COM: the persons (by address, not owned), the columns, the local
// player's item, the selection and the sort order, and where each column and row lies.
#pragma once

#include <records/person.h>

#include <cstdint>
#include <string>
#include <vector>

namespace seating {

enum class PersonKind { kPlayer, kWatcher, kMe };

struct Column {
    std::string title; // CP936
    int16_t id = 0;
    int width = 0;
};

class RosterList {
public:
    static constexpr int kHeaderHeight = 20;
    static constexpr int kRowHeight = 18;
    static constexpr int kIconsWidth = 36; // head icon and skin icon before the first column's text

    // False for null or a person already listed.
    bool Add(PersonRecord* person);
    // False for a person not listed; the selection and the local player's item let go of it.
    bool Remove(PersonRecord* person);
    void SetMe(PersonRecord* person) { me_ = person; }
    PersonRecord* Me() const { return me_; }

    void AddColumn(std::string title, int16_t id);
    void ClearColumns();
    const std::vector<Column>& Columns() const { return columns_; }

    // Sorts by the column at index; the same column again sorts the other way. False past the end.
    bool SortBy(size_t index);
    int SortColumnId() const { return sort_id_; }
    bool SortDescending() const { return descending_; }

    // The persons in the order drawn.
    std::vector<PersonRecord*> Rows() const;
    size_t Count() const { return persons_.size(); }

    // The first row drawn. ScrollTo keeps it between the first row and the one that fills the last page
    // of `fit` rows, so no blank row shows past the end while rows are out of sight.
    int Top() const { return top_; }
    void ScrollTo(int top, int fit);
    // Rows wholly shown in a list of that height, header included (at least one).
    static int RowsThatFit(int height);

    void Select(PersonRecord* person) { selected_ = person; }
    PersonRecord* Selected() const { return selected_; }

    PersonKind KindOf(const PersonRecord* person) const;

    // The column under x (-1 none) and the row under y below the header, scrolled rows counted (-1 none).
    int ColumnAt(int x) const;
    int RowAt(int y) const;
    // Left edge of the column at index.
    int ColumnLeft(size_t index) const;

    // What a column with that id shows for the person.
    static std::string CellText(const PersonRecord& person, int16_t id);

private:
    std::vector<PersonRecord*> persons_;
    std::vector<Column> columns_;
    PersonRecord* me_ = nullptr;
    PersonRecord* selected_ = nullptr;
    int sort_id_ = -1;
    size_t sort_index_ = SIZE_MAX;
    bool descending_ = false;
    int top_ = 0;
};

} // namespace seating
