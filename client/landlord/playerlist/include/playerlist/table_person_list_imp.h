// CTablePersonListImp: the landlord player list. It creates the person-list control, gives it the eight
// landlord columns and every player with a level name, adds the friend and dislike commands, and shows a
// pop-up card of a player's state, place, scores and identity.
#pragma once

#include "framework/person_list_imp.h"
#include "services/landlord_services.h"

#include <string>

// The person-list control's place among the table window's children.
inline constexpr UINT IDC_PERSONLIST = 32777;

// The friend (50001) and dislike (50002) commands; the control decides what picking them does.
class CMakeFriendAndDislike : public CGameMenuCommand {
public:
    using CGameMenuCommand::CGameMenuCommand;
    void Execute() override {}
};

class CTablePersonListImp : public CVynPersonListImp {
public:
    explicit CTablePersonListImp(LandlordServices& services);
    ~CTablePersonListImp() override;
    void ApplySkin() override;
    BOOL CreatePersonListControl(CWnd* pParent) override;
    CPersonListShowElements* GetPersonListSkin() override;
    void AddMenuCommands() override;
    void ShowPersonPopup(PersonRecord* person) override;

    void FillPersonList();

    // The texts of the pop-up card's six items, in order.
    static std::string StatusText(const PersonRecord& p);
    static std::string PlaceText(const PersonRecord& p);
    static std::string ScoreText(const PersonRecord& p);
    static std::string CreditText(const PersonRecord& p);
    static std::string SchoolText(const PersonRecord& p);
    static std::string IdentityText(const PersonRecord& p);

private:
    LandlordServices& m_services;
    HMENU m_hCard = nullptr; // the pop-up card last shown, held by the first owner-drawn menu
};
