// The persons known at the table and how the server's person records join them.
#pragma once

#include "framework/seat_map.h"
#include "records/person.h"

#include <memory>
#include <vector>

namespace vyn {

// Owns every PersonRecord made for the table. A removed person leaves the list at once, but his record lives
// until DeleteAll: the table control and the person-list control keep pointers to the records they show.
class PersonStore {
public:
    // The list the play table walks, in arrival order.
    std::vector<PersonRecord*>& List() { return m_vList; }
    const std::vector<PersonRecord*>& List() const { return m_vList; }

    // Appends a copy of record and answers it.
    PersonRecord* Add(const PersonRecord& record);
    PersonRecord* FindById(DWORD id) const;
    PersonRecord* FindBySeat(short seat, short status) const;
    PersonRecord* FindAtDesk(short desk, short seat, short status) const;
    // Takes the first person with that id off the list; false when nobody has it.
    bool Remove(DWORD id);
    // Deletes every record, listed or removed (when the application ends).
    void DeleteAll();
    // Records alive, listed or removed.
    size_t RecordCount() const { return m_vRecords.size(); }

private:
    std::vector<std::unique_ptr<PersonRecord>> m_vRecords;
    std::vector<PersonRecord*> m_vList;
};

// What a newcomer from the server gets besides his record: his head picture reduced modulo the icons of the
// person-list skin (unchanged when there are none), his seat as this client counts it (0 for referees) and
// my desk.
struct NewcomerRules {
    short myDesk;
    int headIconCount;
    DeskPairing pairing;
};

// The list messages, record by record in order: a listed id is overwritten from its record (its desk and
// seat as the server sent them, no adjustment) and nothing else changes; anyone else is appended as a
// newcomer. The caller refreshes every seat location afterwards, also for an empty list.
void MergePersonList(PersonStore& store, const std::vector<PlayerInfoRecord>& records,
                     const NewcomerRules& rules);
void MergePersonList(PersonStore& store, const std::vector<WatcherInfoRecord>& records,
                     const NewcomerRules& rules);
void MergePersonList(PersonStore& store, const std::vector<RefereeInfoRecord>& records,
                     const NewcomerRules& rules);

// The entry messages: null when the id is already listed (nothing changes); else the newcomer, appended.
PersonRecord* AddNewcomer(PersonStore& store, const PlayerInfoRecord& record, const NewcomerRules& rules);
PersonRecord* AddNewcomer(PersonStore& store, const WatcherInfoRecord& record, const NewcomerRules& rules);
PersonRecord* AddNewcomer(PersonStore& store, const RefereeInfoRecord& record, const NewcomerRules& rules);

} // namespace vyn
