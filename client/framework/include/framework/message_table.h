// The table of received message types, one for the common table messages and one for each game's: an entry
// per type, sorted by type, with the sizes of its body and the handler that reads it through a BodyReader,
// so no handler sees a byte the body does not hold.
#pragma once

#include <records/body_reader.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <span>
#include <utility>

namespace vyn {

template <typename Result, typename... Args> struct MessageEntry {
    WORD type;
    size_t fixedSize;  // the record at the start of the body (0: none)
    size_t recordSize; // each of the records that follow it (0: none)
    Result (*handle)(BodyReader& body, Args... args);
};

template <typename Entry, size_t N> constexpr bool SortedByType(const Entry (&entries)[N]) {
    return std::is_sorted(std::begin(entries), std::end(entries),
                          [](const Entry& a, const Entry& b) { return a.type < b.type; });
}

template <typename Entry> class MessageTable {
public:
    template <size_t N> constexpr MessageTable(const Entry (&entries)[N]) : m_entries(entries) {}

    constexpr std::span<const Entry> Entries() const { return m_entries; }

    const Entry* Find(WORD type) const {
        auto it = std::lower_bound(m_entries.begin(), m_entries.end(), type,
                                   [](const Entry& e, WORD t) { return e.type < t; });
        return it != m_entries.end() && it->type == type ? &*it : nullptr;
    }

    // The type's handler reads the body; `unknown` when the table has no entry for the type.
    template <typename Result, typename... Args>
    Result Dispatch(WORD type, std::span<const BYTE> body, Result unknown, Args&&... args) const {
        const Entry* entry = Find(type);
        if (!entry) return unknown;
        BodyReader reader(body);
        return entry->handle(reader, std::forward<Args>(args)...);
    }

private:
    std::span<const Entry> m_entries;
};

// The handler of a message that starts with one fixed record: the record is read, then handed with the rest
// of the body to Handle; a body too short for it answers `dropped` and calls nothing.
template <typename Record, auto Handle, auto dropped, typename... Args>
decltype(dropped) ReadRecord(BodyReader& body, Args... args) {
    Record record;
    if (!body.Read(record)) return dropped;
    return Handle(record, body, args...);
}

} // namespace vyn
