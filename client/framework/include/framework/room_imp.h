// VRoomImp: the base of every component adapter of the table window and of the play-table controller. Its
// six operations keep their slot order: destructor, ApplySkin, ReapplySkin, Create, Move, and one that
// answers 0.
#pragma once

#include <platform/mfc/ui.h>

class VRoomImp {
public:
    VRoomImp() = default;
    virtual ~VRoomImp() = default;
    VRoomImp(const VRoomImp&) = delete;
    VRoomImp& operator=(const VRoomImp&) = delete;

    virtual void ApplySkin() {}
    virtual void ReapplySkin() {}
    virtual BOOL Create(CWnd* pParent, CWnd* pOwner) = 0;
    virtual void Move(int x, int y, int cx, int cy) = 0;
    virtual int Reserved() { return 0; }

protected:
    CWnd* m_pParent = nullptr;
    CWnd* m_pOwner = nullptr;
};
