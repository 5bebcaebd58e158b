// The score list's row as the client hands it to the table control: passed by address, in native byte
// order, copied by the control (it keeps no pointer to it).
#pragma once

#include <cstddef>
#include <cstdint>

struct ScoreRowRecord {
    char m_szName[32];   // zero-terminated CP936; the control copies at most 31 characters
    int32_t m_nValue[8]; // what each value means depends on the list's display mode
};

static_assert(sizeof(ScoreRowRecord) == 64, "a score row is 64 bytes");
static_assert(offsetof(ScoreRowRecord, m_szName) == 0);
static_assert(offsetof(ScoreRowRecord, m_nValue) == 32);
static_assert(offsetof(ScoreRowRecord, m_nValue[7]) == 60);
