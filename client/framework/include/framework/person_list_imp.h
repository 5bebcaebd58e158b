// CVynPersonListImp: the framework's adapter of the person-list control. It hands the control the
// person-list skin (colours, background picture, the head-icon and skin-icon image lists), forwards the
// persons, columns, the local player's item and the list modes, and keeps the pop-up command objects and
// the owner-drawn menus of the list's pop-ups. A subclass creates the control and supplies the skin.
//
// The control keeps the PersonRecord pointers it is given: a record lives until it is removed. Every call
// on the control raises the COM error of IPersonListControl when it fails, and E_POINTER without a control.
#pragma once

#include "framework/game_command.h"
#include "framework/game_menu.h"
#include "framework/show_elements.h"

#include <framework/room_imp.h>
#include <platform/comutil.h>
#include <records/person.h>
#include <seating/roster_iface.h>

#include <vector>

// Menu commands of the person pop-up.
inline constexpr UINT ID_PERSON_FRIEND = 50001;
inline constexpr UINT ID_PERSON_DISLIKE = 50002;
inline constexpr UINT ID_PERSON_PERMITWATCH = 50020;

// Where the person pop-up's commands go: the play table, once it exists.
class PersonCommandTarget {
public:
    virtual ~PersonCommandTarget() = default;
    virtual void OnPersonCommand(UINT id, PersonRecord* person) = 0;
};

class CVynPersonListImp : public VRoomImp {
public:
    CVynPersonListImp() = default;
    ~CVynPersonListImp() override;

    void ApplySkin() override;
    void ReapplySkin() override;
    BOOL Create(CWnd* pParent, CWnd* pOwner) override;
    void Move(int x, int y, int cx, int cy) override;

    virtual BOOL CreatePersonListControl(CWnd* pParent) = 0;
    virtual CPersonListShowElements* GetPersonListSkin() = 0;
    virtual void AddMenuCommands() = 0;
    virtual void OnCreated();
    virtual void UnregisterSkinWindow();
    virtual void RegisterSkinWindow();
    virtual void SetMyItem(PersonRecord* person);
    virtual void AddPersonItem(PersonRecord* person);
    virtual void RemovePersonItem(PersonRecord* person);
    virtual void ForwardSpare(LONG value);
    virtual void RefreshList();
    virtual void AddColumn(PersonListColumn* column);
    virtual void ClearColumns();
    virtual void ForwardSpare2();
    virtual void ShowPersonPopup(PersonRecord*) {}
    virtual void LoadPopupMenu(UINT nIDResource);
    virtual void TrackPersonMenu(PersonRecord* person, POINT* screen);
    virtual void SetDoubleMode(LONG mode, LONG seats);
    virtual void SetListMode(LONG mode);

    // The person pop-up's commands reach the target (the parent window routes its commands here); TRUE
    // when the command was one of them. Other ids are left to the window.
    void SetCommandTarget(PersonCommandTarget* target) { m_pCommandTarget = target; }
    BOOL OnPersonCommand(UINT id);

    CWnd& ControlWindow() { return m_wndPersonList; }
    IPersonListControl* Control() const { return m_pPersonList.Get(); }

protected:
    // The control's colours and background in the order it expects them.
    void SendSkinColours(CPersonListShowElements& skin);

    CWnd m_wndPersonList;
    plat::ComPtr<IPersonListControl> m_pPersonList;
    PersonRecord* m_pMyItem = nullptr;        // not owned
    std::vector<CGameCommand*> m_arrCommands; // owned
    HIMAGELIST m_hHeadIcons = nullptr;
    HIMAGELIST m_hSkinIcons = nullptr;
    CMenu m_menuPopup;
    CGameMenu m_menu1, m_menu2;

private:
    PersonCommandTarget* m_pCommandTarget = nullptr;
    PersonRecord* m_pMenuPerson = nullptr; // the record of the pop-up last shown
};
