/*
 * Turns the server's records of players, watchers and referees into PersonRecord entries and keeps
 * them in a store. MergePersonList and AddNewcomer forward to the Merge and AddOne templates,
 * which look the id up first and build unknown people through Newcomer; the Fill overloads pick
 * the conversion by record type. The store keeps two vectors: m_vRecords owns the objects, and
 * m_vList holds the plain pointers that the lookups walk in the order of adding.
 */
#include "framework/person_store.h"

#include <algorithm>

namespace vyn {
namespace {

void Fill(PersonRecord& p, const PlayerInfoRecord& r) {
    PersonFromPlayerInfo(p, r);
}
void Fill(PersonRecord& p, const WatcherInfoRecord& r) {
    PersonFromWatcherInfo(p, r);
}
void Fill(PersonRecord& p, const RefereeInfoRecord& r) {
    PersonFromRefereeInfo(p, r);
}

template <typename Record> PersonRecord Newcomer(const Record& record, const NewcomerRules& rules) {
    PersonRecord p;
    Fill(p, record);
    // Wraps the picture number into the available range: 23 with 10 icons becomes 3. A count of 0
    // skips the step, which would otherwise divide by zero.
    if (rules.headIconCount > 0) p.headpicid = int16_t(p.headpicid % rules.headIconCount);
    // A referee gets seat 0. For the others the server's seat number is turned into the one used
    // at this desk.
    if constexpr (std::is_same_v<Record, RefereeInfoRecord>)
        p.seatno = 0;
    else
        p.seatno = rules.pairing.GetSeatNoFromServer(rules.myDesk, p.seatno);
    p.deskno = rules.myDesk;
    return p;
}

template <typename Record>
void Merge(PersonStore& store, const std::vector<Record>& records, const NewcomerRules& rules) {
    // A known id is refilled in place, so pointers to that person stay valid. An id that occurs
    // twice in the list is added once and then refilled.
    for (const Record& r : records) {
        if (PersonRecord* known = store.FindById(r.id))
            Fill(*known, r);
        else
            store.Add(Newcomer(r, rules));
    }
}

template <typename Record>
PersonRecord* AddOne(PersonStore& store, const Record& record, const NewcomerRules& rules) {
    // An id already present leaves its record untouched; null tells the caller that nobody was
    // added.
    if (store.FindById(record.id)) return nullptr;
    return store.Add(Newcomer(record, rules));
}

} // namespace

PersonRecord* PersonStore::Add(const PersonRecord& record) {
    // Each record has its own heap object, so growth of either vector leaves pointers handed out
    // earlier valid. No check for a duplicate id is made here.
    m_vRecords.push_back(std::make_unique<PersonRecord>(record));
    m_vList.push_back(m_vRecords.back().get());
    return m_vList.back();
}

PersonRecord* PersonStore::FindById(DWORD id) const {
    auto it =
        std::find_if(m_vList.begin(), m_vList.end(), [&](const PersonRecord* p) { return p->id == id; });
    return it == m_vList.end() ? nullptr : *it;
}

PersonRecord* PersonStore::FindBySeat(short seat, short status) const {
    for (PersonRecord* p : m_vList)
        if (p->seatno == seat && p->status == status) return p;
    return nullptr;
}

PersonRecord* PersonStore::FindAtDesk(short desk, short seat, short status) const {
    for (PersonRecord* p : m_vList)
        if (p->deskno == desk && p->seatno == seat && p->status == status) return p;
    return nullptr;
}

bool PersonStore::Remove(DWORD id) {
    auto it =
        std::find_if(m_vList.begin(), m_vList.end(), [&](const PersonRecord* p) { return p->id == id; });
    if (it == m_vList.end()) return false;
    // Only the list entry goes. The object stays in m_vRecords until DeleteAll or the end of the
    // store, so a pointer fetched earlier can still be read.
    m_vList.erase(it);
    return true;
}

void PersonStore::DeleteAll() {
    // The borrowed pointers go before their owners. Afterwards every PersonRecord pointer obtained
    // from this store dangles.
    m_vList.clear();
    m_vRecords.clear();
}

void MergePersonList(PersonStore& store, const std::vector<PlayerInfoRecord>& records,
                     const NewcomerRules& rules) {
    Merge(store, records, rules);
}
void MergePersonList(PersonStore& store, const std::vector<WatcherInfoRecord>& records,
                     const NewcomerRules& rules) {
    Merge(store, records, rules);
}
void MergePersonList(PersonStore& store, const std::vector<RefereeInfoRecord>& records,
                     const NewcomerRules& rules) {
    Merge(store, records, rules);
}

PersonRecord* AddNewcomer(PersonStore& store, const PlayerInfoRecord& record, const NewcomerRules& rules) {
    return AddOne(store, record, rules);
}
PersonRecord* AddNewcomer(PersonStore& store, const WatcherInfoRecord& record, const NewcomerRules& rules) {
    return AddOne(store, record, rules);
}
PersonRecord* AddNewcomer(PersonStore& store, const RefereeInfoRecord& record, const NewcomerRules& rules) {
    return AddOne(store, record, rules);
}

} // namespace vyn
