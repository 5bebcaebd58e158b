// The landlord client's skin set: the group of skin elements that the table window and the adapters draw
// with, loaded from the picture library. Its player-list element also loads the head-icon libraries,
// whose icons form one list numbered across the libraries 'a' to 'j'.
#pragma once

#include "framework/show_elements.h"

#include <memory>
#include <vector>

class CTable_PersonListShowElements : public CPersonListShowElements {
public:
    ~CTable_PersonListShowElements() override;
    // "<current directory>\room\<name><letter>.dll": FALSE when it is missing or does not load.
    BOOL LoadHeadIconDll(char letter) override;
};

class CTableShowElements : public CMFCShowElement {
public:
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
