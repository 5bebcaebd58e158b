// Pop-up commands of the person list: objects the list's owner makes and hands to the person-list control,
// which keeps their addresses. The adapter that made them deletes them.
#pragma once

#include <platform/base.h>

#include <cstdint>

class CGameCommand {
public:
    CGameCommand() = default;
    CGameCommand(const CGameCommand&) = delete;
    CGameCommand& operator=(const CGameCommand&) = delete;
    virtual ~CGameCommand() = default;
    virtual void Execute() = 0;
};

// A command that names a menu command of an owner window.
class CGameMenuCommand : public CGameCommand {
public:
    CGameMenuCommand(HWND owner, int32_t id, int32_t value, int32_t flag)
        : m_hOwner(owner), m_nCommandId(id), m_nValue(value), m_nFlag(flag) {}

    HWND m_hOwner;
    int32_t m_nCommandId;
    int32_t m_nValue;
    int32_t m_nFlag;
};
