/*
 * Holds the resources behind a game client: the global bitmaps, game type and seat count, the
 * hosted network control and the sound switch. CreateNetworkControl sets most of them up, and the
 * destructor closes the connection before it frees anything.
 */
#include "framework/game_manager.h"

#include <platform/registry.h>

#include <cstdlib>

CVynPokeGameManager::CVynPokeGameManager() {
    // Null marks a bitmap as not loaded, which the destructor tests before deleting.
    g_hCardsLarge = g_hCardsBack = g_hCardsSmall = g_hTableBk = nullptr;
}

CVynPokeGameManager::~CVynPokeGameManager() {
    // The base's own close, whatever a derived class put in that slot.
    CVynPokeGameManager::CloseNetworkControl();
    for (HBITMAP* bitmap : {&g_hCardsLarge, &g_hCardsBack, &g_hCardsSmall, &g_hTableBk})
        if (*bitmap) {
            DeleteObject(*bitmap);
            *bitmap = nullptr;
        }
    // The interface is released before the window hosting its control is destroyed.
    m_pNetwork.Reset();
    if (m_wndNet.m_hWnd) m_wndNet.DestroyWindow();
}

void CVynPokeGameManager::CloseNetworkControl() {
    if (m_pNetwork) plat::DispatchMethod(m_pNetwork.Get(), NetControlDisp::Close);
}

void CVynPokeGameManager::CreateNetworkControl(CWnd* pParent, short count) {
    LoadCardBitmaps();
    m_wndNet.CreateControl(CLSID_VynSock, "VynSock", WS_CHILD, CRect(), pParent, kNetControlId);
    m_pNetwork.Reset();
    // Without the control every later call on it raises E_POINTER.
    if (IUnknown* control = m_wndNet.GetControlUnknown())
        control->QueryInterface(INetControl::iid, m_pNetwork.PutVoid());
    // A show board adds one seat line per seat from this count, so it must be set before the board
    // is created.
    g_nSeatCount = count;
}

void CVynPokeGameManager::SetGameTypes(short serviceType, short gameType, short subType) {
    g_nServiceType = serviceType;
    g_nGameType = gameType;
    g_nSubType = subType;
}

void CVynPokeGameManager::ReadSoundSetting() {
    char value[20] = {};
    LONG size = sizeof value;
    if (RegQueryValue(HKEY_CURRENT_USER, "Software\\qortix\\insound", value, &size) != ERROR_SUCCESS) {
        // With no readable setting, sound is on; stored text without a leading number gives 0.
        m_bSound = 1;
        return;
    }
    value[sizeof value - 1] = 0;
    m_bSound = LONG(std::strtol(value, nullptr, 10));
}
