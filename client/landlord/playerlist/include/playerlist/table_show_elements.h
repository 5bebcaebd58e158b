// The landlord client's skin set: the group of skin elements that the table window and the adapters draw
// with, loaded from the picture library. Its player-list element also loads the head-icon libraries,
// whose icons form one list numbered across the libraries 'a' to 'j'.
#pragma once

#include "framework/show_elements.h"
#include "services/landlord_services.h"

#include <memory>
#include <vector>

class CTable_PersonListShowElements : public CPersonListShowElements {
public:
    explicit CTable_PersonListShowElements(LandlordServices& services) : m_services(services) {}
    ~CTable_PersonListShowElements() override;
    // The framework's pass over 'a' to 'j' (nothing when a library is loaded already), up to the first
    // library that is missing, each loaded by the landlord's LoadHeadIconDll.
    void LoadHeadIconDlls() override { CPersonListShowElements::LoadHeadIconDlls(); }
    // "<current directory>\room\<name><letter>.dll": FALSE when it is missing or does not load.
    BOOL LoadHeadIconDll(char letter) override;

private:
    LandlordServices& m_services;
};

class CTableShowElements : public CMFCShowElement {
public:
    explicit CTableShowElements(LandlordServices& services) : m_PersonList(services) {}
    ~CTableShowElements() override;
    void NotifyWindows() override;
    // Only from another skin set; anything else is ignored.
    void CopyFrom(CShowElement* other) override;
    void ReleaseSkin() override;
    void LoadPictures(HINSTANCE library);

    CString m_strName;
    int32_t m_nValue = 0;
    CCaptionShowElements m_Caption;
    CTabShowElements m_Tab1, m_Tab2;
    CRoomShowElements m_Room;
    std::vector<std::unique_ptr<CMFCShowElement>> m_arrGroups1;
    CTable_PersonListShowElements m_PersonList;
    std::vector<std::unique_ptr<CMFCShowElement>> m_arrGroups2;
    CChatShowElements m_Chat;
    CSplitterShowElements m_Splitter;
    CTreeShowElements m_Tree;
};
