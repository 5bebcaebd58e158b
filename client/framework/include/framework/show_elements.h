// Skin elements: the shared skin objects of the hosted panels. Each holds the pictures, colours and sizes
// of one kind of panel and the pairs (control window, owner window) that show that skin, so that a change
// of skin can be announced to them (WM_SKINCHANGED to the owners). Elements own their pictures and
// libraries; the windows are only referred to, and may be gone by the time they are told.
#pragma once

#include "platform/gdi.h"
#include "platform/gdi_image.h"
#include "platform/mfc/cstring.h"
#include "platform/user.h"

#include <cstdint>
#include <vector>

constexpr UINT WM_SKINCHANGED = WM_USER + 106;

class CShowElement {
public:
    virtual ~CShowElement() = default;
    virtual void NotifyWindows() {}
};

class CMFCShowElement : public CShowElement {
public:
    void NotifyWindows() override;
    virtual void CopyFrom(CShowElement* other);
    virtual void ReleaseSkin() {}

    void AddWindowPair(HWND control, HWND owner);
    void RemoveWindowPair(HWND control);
    void BroadcastSkinChanged();

    std::vector<HWND> m_arrControlWnds;
    std::vector<HWND> m_arrOwnerWnds; // entry i owns control window i
};

class CPersonListShowElements : public CMFCShowElement {
public:
    void CopyFrom(CShowElement* other) override;
    void ReleaseSkin() override;
    // Loads the head-icon libraries 'a', 'b', ... 'j' in turn while none is loaded, up to the first refusal.
    virtual void LoadHeadIconDlls();
    // The framework loads none.
    virtual BOOL LoadHeadIconDll(char letter);

    COLORREF m_crListColor1 = 0, m_crListColor2 = 0, m_crListColor3 = 0;
    int32_t m_nSpare = 0;
    COLORREF m_crBkColor = 0;
    COLORREF m_crListColor4 = 0, m_crListColor6 = 0, m_crListColor5 = 0;
    HBITMAP m_hBkBitmap = nullptr;
    std::vector<HICON> m_arrHeadIcons;
    std::vector<HICON> m_arrSkinIcons;
    std::vector<HINSTANCE> m_arrHeadIconDlls;
    char m_szHeadIconDllName[20] = {};
    int32_t m_nHeadIconCount = 0;
};

class CChatShowElements : public CMFCShowElement {
public:
    void ReleaseSkin() override;
    int32_t m_nValues[3] = {};
    HGDIOBJ m_hObjects[8] = {};
};

class CTabShowElements : public CMFCShowElement {
public:
    void NotifyWindows() override;
    void ReleaseSkin() override;
    HGDIOBJ m_hObjects[6] = {};
};

class CTreeShowElements : public CMFCShowElement {
public:
    void NotifyWindows() override;
    void ReleaseSkin() override;
    std::vector<HGDIOBJ> m_arrObjects;
    HGDIOBJ m_hObject = nullptr;
};

class CRoomShowElements : public CMFCShowElement {
public:
    void CopyFrom(CShowElement* other) override;
    void ReleaseSkin() override;
    // Nothing calls these in this framework.
    virtual void RoomReserved1() {}
    virtual void RoomReserved2() {}
    virtual BOOL RoomReserved3() { return TRUE; }

    std::vector<HGDIOBJ> m_arrTables[5];
    std::vector<HINSTANCE> m_arrLibraries[5];
    int32_t m_nCounts[5] = {};
    char m_szNames[5][20] = {};
};

class CCaptionShowElements : public CMFCShowElement {
public:
    void NotifyWindows() override;
    void ReleaseSkin() override;
    HBITMAP m_hMenuBkBitmap = nullptr;
    HBITMAP m_hBitmap2 = nullptr;
    HICON m_hIcons[4] = {};
    HICON m_hSpareIcon = nullptr;
    HICON m_hIcon5 = nullptr;
};

class CSplitterShowElements : public CMFCShowElement {
public:
    void NotifyWindows() override;
    void ReleaseSkin() override;
    HGDIOBJ m_hObjects[2] = {};
    int16_t m_nSizes[4] = {20, 20, 20, 20};
};

// The loaders, given the picture library.
void LoadCaptionSkin(CCaptionShowElements& element, HINSTANCE library);
void LoadPersonListSkin(CPersonListShowElements& element, HINSTANCE library);
// A string of the library through a zeroed buffer of 256 bytes; empty when absent.
void LoadSkinString(HINSTANCE library, UINT id, CString& out);
