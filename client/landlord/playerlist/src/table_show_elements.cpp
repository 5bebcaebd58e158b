/*
 * Loads, copies, announces and releases the skin elements of a table window. Head icons are
 * gathered one library at a time, each call numbering on from where the previous library stopped,
 * so an icon's index matches its resource number. Picture loading and release concern the caption
 * and the person list, while notification and copying also cover the tabs, room and chat.
 */
#include "playerlist/table_show_elements.h"

#include "framework/skin_resource.h"

#include <platform/gdi_image.h>
#include <platform/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A library's icon count outside this range is taken for a damaged library: it adds no icons.
constexpr long kMaxIconsPerLibrary = 1000;

} // namespace

// ---- CTable_PersonListShowElements ----

CTable_PersonListShowElements::~CTable_PersonListShowElements() {
    // The head icons were loaded for this element; the libraries go with ReleaseSkin.
    for (HICON icon : m_arrHeadIcons)
        if (icon) DestroyIcon(icon);
    m_arrHeadIcons.clear();
}

BOOL CTable_PersonListShowElements::LoadHeadIconDll(char letter) {
    const std::string directory = m_services.CurrentDirectory();
    char file[400];
    std::snprintf(file, sizeof file, "%s\\%s\\%s%c.dll", directory.c_str(), "room", m_szHeadIconDllName,
                  letter);
    HINSTANCE library = ::LoadLibrary(file);
    // Nothing has changed yet, so a failed load leaves the count and both lists as they were.
    if (!library) return FALSE;
    CString count_text;
    LoadSkinString(library, 1, count_text);
    // Text without digits gives 0, so such a library adds no icons but is still kept and reported
    // as loaded.
    long n = std::strtol(count_text, nullptr, 10);
    if (n < 0 || n > kMaxIconsPerLibrary) n = 0;
    // With 8 icons counted so far and a library of 4, the loop asks for IDI_8 to IDI_11.
    const int32_t first = m_nHeadIconCount;
    for (int32_t i = first; i < first + int32_t(n); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "IDI_%d", int(i));
        m_arrHeadIcons.push_back(vyn::SkinLoadIcon(library, name)); // a missing icon keeps its place
    }
    m_nHeadIconCount = first + int32_t(n);
    m_arrHeadIconDlls.push_back(library);
    return TRUE;
}

// ---- CTableShowElements ----

CTableShowElements::~CTableShowElements() = default;

void CTableShowElements::LoadPictures(HINSTANCE library) {
    LoadCaptionSkin(m_Caption, library);
    LoadPersonListSkin(m_PersonList, library);
}

void CTableShowElements::NotifyWindows() {
    m_Caption.NotifyWindows();
    for (CTabShowElements* tab : {&m_Tab1, &m_Tab2}) {
        tab->BroadcastSkinChanged();
        tab->NotifyWindows();
    }
    m_PersonList.NotifyWindows();
    m_Room.NotifyWindows();
    m_Chat.NotifyWindows();
    if (!m_arrGroups1.empty()) {
        m_arrGroups1.front()->BroadcastSkinChanged();
        for (auto& group : m_arrGroups1) group->NotifyWindows();
    }
}

void CTableShowElements::CopyFrom(CShowElement* other) {
    auto* o = dynamic_cast<CTableShowElements*>(other);
    // The cast gives null for a null pointer or another element type; both are ignored.
    if (!o || o == this) return;
    m_strName = o->m_strName;
    m_nValue = o->m_nValue;
    m_Room.CopyFrom(&o->m_Room);
    m_Caption.CopyFrom(&o->m_Caption);
    m_Tab1.CopyFrom(&o->m_Tab1);
    m_Tab2.CopyFrom(&o->m_Tab2);
    m_PersonList.CopyFrom(&o->m_PersonList);
    m_Chat.CopyFrom(&o->m_Chat);
    auto refill = [](auto& mine, const auto& theirs) {
        // Groups pair up by position as far as the shorter list; surplus groups keep their
        // windows.
        for (size_t i = 0; i < mine.size() && i < theirs.size(); ++i) {
            mine[i]->m_arrControlWnds = theirs[i]->m_arrControlWnds;
            mine[i]->m_arrOwnerWnds = theirs[i]->m_arrOwnerWnds;
        }
    };
    refill(m_arrGroups1, o->m_arrGroups1);
    refill(m_arrGroups2, o->m_arrGroups2);
}

void CTableShowElements::ReleaseSkin() {
    m_Caption.ReleaseSkin();
    m_PersonList.ReleaseSkin();
}
