// CGameChatImp: the landlord's chat adapter. It creates the chat control by class id and answers the
// framework's questions from the application object (LandlordServices).
#pragma once

#include <framework/chat_imp.h>
#include <services/landlord_services.h>

class CGameChatImp : public CVynChatImp {
public:
    static constexpr UINT kControlId = 32784;

    explicit CGameChatImp(LandlordServices& services) : m_services(services) {}

    BOOL CreateChatControl(CWnd* pParent) override;
    CChatShowElements* GetChatSkin() override;
    void OnChatControlEvent3() override {}
    void OnChatControlEvent2() override {}
    PersonRecord* GetMe() override;
    int ChatReserved1() override { return 0; }
    PersonRecord* FindPersonBySeat(short seat, short status) override;
    // The desk is not asked: the landlord client sees one desk.
    PersonRecord* FindPersonAtDesk(short desk, short seat, short status) override;
    std::vector<uint32_t> GetBlockedIds() override { return {}; }
    void GetSettingFileNames(CString& chat, CString& second) override;
    void ChatReserved2(long, long, long) override {}
    void ChatReserved3(long, long) override {}
    void ChatReserved4() override {}
    int IsChatShown() override { return 1; }
    void OnCreated() override {}

private:
    LandlordServices& m_services;
};
