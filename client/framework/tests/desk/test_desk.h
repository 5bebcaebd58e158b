// The small game layer the play-table tests drive the base with: persons in a PersonStore, the real table
// control and rules engine created by class id, a two-phase receive loop, and a record of what the base
// asked of the game layer (system lines, sounds, closing).
#pragma once

#include "framework/felt_desk_imp.h"

#include <platform/comdisp.h>
#include <vynsock/net_iface.h>

#include <cstring>
#include <string>
#include <vector>

inline constexpr UINT kTableControlId = 32770;
inline constexpr UINT kArithmeticControlId = 32771;

class TestDesk : public CVynPokeFeltDeskImp {
public:
    vyn::PersonStore persons;
    DWORD myId = 0;
    short mySeat = 0;
    ConnectionSettings settings;
    CPersonListShowElements skin;
    std::vector<std::string> lines; // "colour:text"
    std::vector<std::string> waves;
    int closed = 0;
    int connects = 0; // connections begun, the first one included
    int gdiInits = 0;
    std::vector<WORD> received; // types of the frames the loop took, trailer checked

    ~TestDesk() override = default;

    // The local player as the lobby hands him over: "me", playing at that desk and seat.
    void SeatMe(DWORD id, short desk, short seat) {
        myId = id;
        mySeat = seat;
        PersonRecord me;
        me.id = id;
        std::strcpy(me.nickname, "me");
        me.deskno = desk;
        me.seatno = seat;
        me.status = 4;
        persons.Add(me);
    }

    // The receive loop: every part restarts the data watchdog; a header passes the sequence check, then the
    // rest it announces is asked for; a rest whose trailer fails closes and reconnects; common types go to
    // the base first.
    void OnReceive(CWnd* pWnd, VARIANT data, LONG length) override {
        pWnd->KillTimer(DeskTimers::kDataWatchdog);
        pWnd->SetTimer(DeskTimers::kDataWatchdog, DeskTimers::kWatchdogPeriod);
        const BYTE* bytes = static_cast<const BYTE*>(plat::VariantToPointer(data));
        if (m_bHeaderPhase) {
            if (!bytes || length != LONG(sizeof header)) return;
            std::memcpy(&header, bytes, sizeof header);
            HeaderToHost(header);
            CheckSequence(header);
            plat::DispatchMethod<LONG>(m_pNetwork.Get(), NetControlDisp::Receive, LONG(header.m_nLength));
            m_bHeaderPhase = 0;
            return;
        }
        std::vector<BYTE> rest(bytes, bytes + length); // valid during the event only
        if (!VerifyMessageCheck(header, DWORD(length), rest.data())) {
            m_bHeaderPhase = 1;
            ReconnectAfterFault("消息检验不合格,重连服务器");
            return;
        }
        m_bHeaderPhase = 1;
        received.push_back(header.m_nType);
        if (!OnNetMessage(header.m_nType, LONG(header.m_nLength), pWnd,
                          reinterpret_cast<const char*>(rest.data()), length))
            ReceiveHeader();
    }
    void OnTimer(CWnd* pWnd, int id) override { OnNetTimer(pWnd, id); }

    PersonRecord* FindPersonById(LONG id) override { return persons.FindById(DWORD(id)); }
    PersonRecord* FindPersonBySeat(short seat, short status) override {
        return persons.FindBySeat(seat, status);
    }
    PersonRecord* FindPersonAtDesk(short desk, short seat, short status) override {
        return persons.FindAtDesk(desk, seat, status);
    }
    HICON GetHeadIcon(PersonRecord*) override { return nullptr; }
    void CloseMainWindow() override { ++closed; }
    // The game manager's shared pictures (none in the tests without one).
    HBITMAP GetCardBitmap() override { return g_hCardsLarge; }
    HBITMAP GetCardBackBitmap() override { return g_hCardsBack; }
    HBITMAP GetSmallCardBitmap() override { return g_hCardsSmall; }
    HBITMAP GetTableBkBitmap() override { return g_hTableBk; }
    short GetMySeatNo() override { return mySeat; }
    CString GetTableAdvUrl() override { return ""; }
    CString GetComInfo() override { return ""; }
    CString GetReviewFileName() override { return ""; }
    HBITMAP GetDialogBkBitmap() override { return nullptr; }
    vyn::PersonStore& GetPersonList() override { return persons; }
    PersonRecord* GetMe() override { return persons.FindById(myId); }
    BOOL CreateTableControl(CWnd* pParent) override {
        if (!m_wndTable.CreateControl(CLSID_Table, "Table", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 480),
                                      pParent, kTableControlId))
            return FALSE;
        return SUCCEEDED(m_pTable.QueryFrom(m_wndTable.GetControlUnknown()));
    }
    BOOL CreateArithmeticControl(CWnd* pParent) override {
        if (!m_wndArithmetic.CreateControl(CLSID_Arithmetic, "Arithmetic", WS_CHILD, CRect(), pParent,
                                           kArithmeticControlId))
            return FALSE;
        return SUCCEEDED(m_pArithmetic.QueryFrom(m_wndArithmetic.GetControlUnknown()));
    }
    void ConnectGameServer() override {
        ++connects;
        ConnectServer(settings);
    }
    void SendChatText(TextFormat*, LONG, const char*) override {}
    void ShowSystemText(TextFormat* format, const char* text) override {
        lines.push_back(std::to_string(format->m_crColor) + ":" + text);
    }
    void OnRecvPlay() override {}
    void DealCards(short, const char*) override {}
    void Reserved3() override {}
    void OnPause() override {}
    void Reserved4(int, int) override {}
    void SendPlay(short, card*) override {}
    void Reserved5(int) override {}
    void OnRequestDeal() override {}
    void OnExitOneHand() override {}
    void OnExitOneTrick() override {}
    void InitGdiObjects() override { ++gdiInits; }
    void PlayWave(const char* name) override { waves.push_back(name); }
    CPersonListShowElements* GetPersonListSkin() override { return &skin; }
    void CloseStatusNotice() { CloseStatusDialog(); }
    void OnScoreInfo(const char*) override {}

    using CVynPokeFeltDeskImp::ReceiveHeader;

private:
    MessageHeader header{};
};
