/*
 * Hosts the chat control and answers its questions about persons, skin and setting files, mostly
 * by passing them on to the shared services object.
 */
#include "desk/game_chat_imp.h"

#include "playerlist/table_show_elements.h"

BOOL CGameChatImp::CreateChatControl(CWnd* pParent) {
    const BOOL created = m_wndChat.CreateControl(CLSID_ParlioTalk, "Parlio.Talk", WS_CHILD | WS_VISIBLE,
                                                 CRect(), pParent, kControlId);
    // Emptied before the result is tested, so a failed creation leaves no interface from an
    // earlier control.
    m_pChat.Reset();
    if (!created) return FALSE;
    return SUCCEEDED(m_pChat.QueryFrom(m_wndChat.GetControlUnknown()));
}

CChatShowElements* CGameChatImp::GetChatSkin() {
    return &m_services.ShowElements().m_Chat;
}

PersonRecord* CGameChatImp::GetMe() {
    return m_services.Me();
}

PersonRecord* CGameChatImp::FindPersonBySeat(short seat, short status) {
    return m_services.FindPersonBySeat(seat, status);
}

// The desk number is ignored: seat and status alone decide.
PersonRecord* CGameChatImp::FindPersonAtDesk(short, short seat, short status) {
    return m_services.FindPersonBySeat(seat, status);
}

void CGameChatImp::GetSettingFileNames(CString& chat, CString& second) {
    chat = "chatset";
    second = "cmdset";
}
