/*
 * Hosts the table control, the rules engine control and the network control behind one play table,
 * and carries out the common messages that reach it. Create builds and sets up the first two
 * controls, ConnectServer opens the connection, and SendMessageFrame is the way out for frames.
 * Incoming records are merged into the shared person list, from which the table's places, the list
 * view and the system text are then brought up to date. Handlers that end the game set a state
 * flag first, and those that show a modal notice request the close of the main window only after
 * it.
 */
#include "framework/felt_desk_imp.h"
#include "room/desk_notices.h"

#include <framework/seat_map.h>
#include <platform/dialog.h>
#include <records/body_reader.h>
#include <vynsock/net_iface.h>

#include <algorithm>
#include <cstring>

using namespace DeskTimers;

namespace {

constexpr COLORREF kWatcherLeftColor = 0x8000;
constexpr COLORREF kRefereeColor = 128;

// The controls take pointers as plain integers. The cast copies nothing and keeps nothing alive,
// so the object must last as long as the control uses the address.
LONG_PTR Ptr(const void* p) {
    return reinterpret_cast<LONG_PTR>(p);
}

// The proxy password on its way to the network control, wiped before it is freed.
class SecretBstr {
public:
    explicit SecretBstr(const CString& text) : m_bstr(text.GetString()) {}
    // SysStringLen counts characters, so it is multiplied by the character size to cover the whole
    // string. The member is destroyed after this body has run, so the memory is cleared while it
    // is still owned, and explicit_bzero is not optimised away as a plain memset could be.
    ~SecretBstr() {
        if (BSTR s = m_bstr.Get()) explicit_bzero(s, SysStringLen(s) * sizeof *s);
    }
    const plat::Bstr& Get() const { return m_bstr; }

private:
    plat::Bstr m_bstr;
};

// Posted rather than sent, so WM_CLOSE is handled from the message loop and not inside the handler
// that is still running.
void PostCloseToMainWindow() {
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
}

} // namespace

// Only the outermost scope carries out a held close. With two nested scopes the inner one lowers
// the depth from 2 to 1 and returns, and the outer one reaches 0 and closes. The decrement stands
// first in the condition so that it happens whether or not a close is held, and the desk is not
// touched after CloseMainWindow.
CVynPokeFeltDeskImp::DispatchScope::~DispatchScope() {
    if (--m_desk.m_nDispatchDepth > 0 || !m_desk.m_bCloseHeld) return;
    m_desk.m_bCloseHeld = 0;
    m_desk.CloseMainWindow();
}

CVynPokeFeltDeskImp::CVynPokeFeltDeskImp() {
    // A new table starts a new login: frames before the login reply carry neither.
    vyn::SetLoginValue(0);
    vyn::SetSequenceCounter(0);
}

CVynPokeFeltDeskImp::~CVynPokeFeltDeskImp() {
    m_bDealing = 0;
    for (HGDIOBJ object : m_vGdiObjects)
        if (object) DeleteObject(object);
    m_vGdiObjects.clear();
    // The references to both controls are released before the windows that host them are destroyed
    // further down.
    m_pArithmetic.Reset();
    m_pTable.Reset();
    if (m_pStatusDialog) m_pStatusDialog->CloseDialog();
    m_pStatusDialog.reset();
    if (m_pVoteDialog) m_pVoteDialog->CloseDialog();
    m_pVoteDialog.reset();
    m_vTricks.clear();
    m_vHands.clear();
    m_vPlays.clear();
    if (m_wndTable.m_hWnd) m_wndTable.DestroyWindow();
    if (m_wndArithmetic.m_hWnd) m_wndArithmetic.DestroyWindow();
    m_pNetwork.Reset();
}

void CVynPokeFeltDeskImp::ApplySkin() {
    InitGdiObjects();
}

BOOL CVynPokeFeltDeskImp::Create(CWnd* pParent, CWnd* pOwner) {
    m_pParent = m_pParentWnd = pParent;
    m_pOwner = m_pOwnerWnd = pOwner;
    // A review shows no connection notice. Otherwise it stays up for at most 150 seconds (150000
    // ms), is modeless so that setup can go on behind it, and is taken down earlier by
    // CloseStatusDialog.
    if (!g_bReview) {
        CloseStatusDialog();
        m_pStatusDialog = std::make_unique<CTimerDialog>(nullptr);
        m_pStatusDialog->SetTimeout(150000);
        m_pStatusDialog->SetText("连接服务器，请稍候..");
        m_pStatusDialog->HideButtons();
        m_pStatusDialog->ShowModeless(nullptr);
    }
    // Both controls must exist before either is initialised; a failure of one skips all the
    // initialisation.
    if (!CreateTableControl(pParent)) return FALSE;
    if (!CreateArithmeticControl(pParent)) return FALSE;
    InitTableControl();
    InitArithmeticControl();
    return TRUE;
}

void CVynPokeFeltDeskImp::Move(int x, int y, int cx, int cy) {
    if (m_wndTable.m_hWnd) m_wndTable.SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER);
}

// The boards are borrowed: the destructor does not delete them, and users of the trick board test
// it for null.
void CVynPokeFeltDeskImp::SetShowBoards(CVynPokeShowBoardImp* trickBoard, CVynPokeShowBoardImp* reviewBoard) {
    m_pTrickBoard = trickBoard;
    m_pReviewBoard = reviewBoard;
}

void CVynPokeFeltDeskImp::InitTableControl() {
    m_pTable.Call(&ICommTable::InitTable, g_nSeatCount, SHORT(g_bIsPlayer ? 1 : 0), SHORT(2));
    m_pTable.Call(&ICommTable::SetCardBitmap, Ptr(GetCardBitmap()), Ptr(GetCardBackBitmap()));
    m_pTable.Call(&ICommTable::SetBkBitmap, Ptr(GetTableBkBitmap()));
    m_pTable.Call(&ICommTable::InitPoke, SHORT(13), SHORT(15), SHORT(25), SHORT(0), ULONG(0x8000));
    m_pTable.Call(&ICommTable::SetSubType, g_nSubType);
    // Ptr hands over only an address, so the string is held in a local that outlives the call.
    const CString url = GetTableAdvUrl();
    m_pTable.Call(&ICommTable::SetAdvUrl, Ptr(url.GetString()));
    m_pTable.Call(&ICommTable::SetPokeSeparater, SHORT(1));
    // Places the players already listed; later arrivals are placed through RefreshLocations.
    for (short loc = 0; loc < g_nSeatCount; ++loc) UpdatePersonLocation(loc);
}

void CVynPokeFeltDeskImp::InitArithmeticControl() {
    m_pArithmetic.Call(&ICommArithmetic::SetSubType, g_nSubType);
}

void CVynPokeFeltDeskImp::SetSound(int flag) {
    m_bSound = flag;
    m_pTable.Call(&ICommTable::ResetSound, SHORT(flag ? 1 : 0));
}

// ---- Card bytes, seats and desks ---------------------------------------------------------------------

void CVynPokeFeltDeskImp::FromCharsToCards(short count, const char* bytes, std::vector<card>& out) {
    vyn::FromCharsToCards(count, bytes, out);
}

void CVynPokeFeltDeskImp::FromCardsToChars(short& count, char* bytes, size_t capacity,
                                           const std::vector<card>& cards) {
    vyn::FromCardsToChars(count, bytes, capacity, cards);
}

// The map is built anew for each call from my current seat and the current list, so a change of
// either takes effect at once and there is nothing to invalidate.
short CVynPokeFeltDeskImp::GetSeatNoFromLoc(short loc) {
    return vyn::SeatMap{GetMySeatNo(), g_nSeatCount, GetPersonList().List()}.GetSeatNoFromLoc(loc);
}

short CVynPokeFeltDeskImp::GetLocFromSeatNo(short seat) {
    return vyn::SeatMap{GetMySeatNo(), g_nSeatCount, GetPersonList().List()}.GetLocFromSeatNo(seat);
}

// In double style the desks work in pairs, so translating a seat or a desk for the server needs
// both numbers, and so does the way back.
short CVynPokeFeltDeskImp::GetServerSeatNo(short desk, short seat) const {
    return vyn::DeskPairing{g_bDoubleStyle != 0, g_nSeatCount}.GetServerSeatNo(desk, seat);
}

short CVynPokeFeltDeskImp::GetServerDeskNo(short desk, short seat) const {
    return vyn::DeskPairing{g_bDoubleStyle != 0, g_nSeatCount}.GetServerDeskNo(desk, seat);
}

short CVynPokeFeltDeskImp::GetSeatNoFromServer(short desk, short seat) const {
    return vyn::DeskPairing{g_bDoubleStyle != 0, g_nSeatCount}.GetSeatNoFromServer(desk, seat);
}

short CVynPokeFeltDeskImp::GetPairFirstDesk(short desk) {
    return vyn::DeskPairing::GetPairFirstDesk(desk);
}

short CVynPokeFeltDeskImp::GetPairSecondDesk(short desk) {
    return vyn::DeskPairing::GetPairSecondDesk(desk);
}

// ---- Connection ----------------------------------------------------------------------------------------

BOOL CVynPokeFeltDeskImp::ConnectServer(ConnectionSettings& s) {
    using plat::Bstr;
    using plat::DispatchMethod;
    // Any earlier connection is dropped first, which lets the same call serve for reconnecting.
    DispatchMethod(m_pNetwork.Get(), NetControlDisp::Close);
    // The first argument of the proxy call depends on socket type and login. Type 0 gives 1 and
    // does not look at the login; type 1 gives 2 without a login and 3 with one; other types give
    // 4 either way, the login adding only user and password.
    if (s.m_nUseProxy) {
        const Bstr host(s.m_strProxyAddress.GetString());
        const LONG port = s.m_nProxyPort;
        const bool login = s.m_nProxyNeedsPassword != 0;
        if (s.m_nSocketType == 0) {
            DispatchMethod(m_pNetwork.Get(), NetControlDisp::SetProxy, SHORT(1), host, port);
        } else if (s.m_nSocketType == 1 && !login) {
            DispatchMethod(m_pNetwork.Get(), NetControlDisp::SetProxyLogin, SHORT(2), host, port, Bstr(""),
                           Bstr(""));
        } else if (!login) {
            DispatchMethod(m_pNetwork.Get(), NetControlDisp::SetProxy, SHORT(4), host, port);
        } else {
            // Lives just for this branch, so the copy of the password is wiped before Connect is
            // called below.
            const SecretBstr password(s.m_strProxyPassword);
            DispatchMethod(m_pNetwork.Get(), NetControlDisp::SetProxyLogin,
                           SHORT(s.m_nSocketType == 1 ? 3 : 4), host, port,
                           Bstr(s.m_strProxyUser.GetString()), password.Get());
        }
    }
    return DispatchMethod<LONG>(m_pNetwork.Get(), NetControlDisp::Connect,
                                Bstr(s.m_strServerAddress.GetString()), s.m_nServerPort) != 0;
}

// The length travels as a SHORT, so a frame must not exceed 32767 bytes. Sending through here also
// restarts the keep-alive, which therefore counts from the latest frame.
void CVynPokeFeltDeskImp::SendMessageFrame(MessageBuffer& frame) {
    plat::DispatchMethod<SHORT>(m_pNetwork.Get(), NetControlDisp::Send, Ptr(frame.GetFrame()),
                                SHORT(frame.GetFrameLength()), SHORT(0));
    RestartKeepAlive();
}

void CVynPokeFeltDeskImp::ReceiveHeader() {
    plat::DispatchMethod<LONG>(m_pNetwork.Get(), NetControlDisp::Receive, LONG(vyn::kHeaderBytes));
}

// The timers belong to the parent window, and without one this does nothing. Setting an id that is
// already running starts its period again.
void CVynPokeFeltDeskImp::SetDeskTimer(UINT_PTR id, UINT period) {
    if (m_pParentWnd) m_pParentWnd->SetTimer(id, period);
}

void CVynPokeFeltDeskImp::KillDeskTimer(UINT_PTR id) {
    if (m_pParentWnd) m_pParentWnd->KillTimer(id);
}

void CVynPokeFeltDeskImp::CloseStatusDialog() {
    if (!m_pStatusDialog) return;
    m_pStatusDialog->CloseDialog();
    m_pStatusDialog.reset();
}

// ---- Received common messages ----------------------------------------------------------------------

short CVynPokeFeltDeskImp::MyDesk() {
    PersonRecord* me = GetMe();
    return me ? me->deskno : -1;
}

static bool IsMe(PersonRecord* me, DWORD id) {
    return me && me->id == id;
}

// A failure kind of 1 or 2 ends the handling early, before the role is touched. Otherwise the new
// state drives the dialog, the watchdogs, the entry text and, for my own id, the role. My own
// state 4, for example, starts the state watchdog, closes the status dialog, announces me and
// makes me a watcher.
void CVynPokeFeltDeskImp::OnPersonState(DWORD id, short failureKind, short newState) {
    const bool mine = IsMe(GetMe(), id);
    if (mine && (newState == 4 || newState == 6)) SetDeskTimer(kStateWatchdog, kWatchdogPeriod);
    if (failureKind == 1 || failureKind == 2) {
        OnServerNotice(0);
        return;
    }
    if (newState >= 3 && newState <= 6) CloseStatusDialog();
    if (newState == 1 || newState == 3 || newState == 5) {
        KillDeskTimer(kEntryWatchdog);
    } else if (newState == 2) {
        if (mine) {
            OnServerNotice(2);
            m_bConnectionLost = 0;
        } else {
            PlayWave("IDW_ONLINE");
            CloseStatusDialog();
        }
    }
    if (PersonRecord* p = FindPersonById(LONG(id)); p && newState != 3 && newState != 5) {
        CString text;
        text.Format("%s(%s)进入牌桌", p->nickname, p->username);
        TextFormat format = DefaultTextFormat();
        ShowSystemText(&format, text);
    }
    // Only states 1 and 2 make me a player; any other state of mine makes me a watcher, which
    // changes the frames SendExit builds.
    if (mine) g_bIsPlayer = newState == 1 || newState == 2 ? 1 : 0;
}

// A non-zero notice code is left wholly to OnServerNotice. With code 0 the cause picks the text:
// -1 means the person quit, anything else that he did not connect, and an unknown id gets the
// wording without a name.
void CVynPokeFeltDeskImp::OnStartFailure(short noticeCode, short cause, DWORD id) {
    if (noticeCode != 0) {
        OnServerNotice(noticeCode);
        return;
    }
    CString text;
    PersonRecord* p = FindPersonById(LONG(id));
    if (cause == -1) {
        if (p)
            text.Format("%s(%s) 退出,结束游戏", p->nickname, p->username);
        else
            text = "在启动过程中,某个用户退出,结束游戏";
    } else {
        if (p)
            text.Format("%s(%s) 没连接上来,结束游戏", p->nickname, p->username);
        else
            text = "在一定时间内，某个用户没连接上来,结束游戏";
    }
    m_bGameOver = 1;
    ShowMessageDialog(text);
    PostCloseToMainWindow();
}

// Worked out for each message, because my desk is -1 until my own record is known and the icon
// count is 0 while there is no skin.
vyn::NewcomerRules CVynPokeFeltDeskImp::Newcomers() {
    CPersonListShowElements* skin = GetPersonListSkin();
    return {MyDesk(), skin ? int(skin->m_arrHeadIcons.size()) : 0, {g_bDoubleStyle != 0, g_nSeatCount}};
}

void CVynPokeFeltDeskImp::RefreshLocations() {
    for (short loc = 0; loc < g_nSeatCount; ++loc) UpdatePersonLocation(loc);
}

// The merge comes first, since both the table's places and the list view are refreshed from the
// merged list.
template <typename Record> void CVynPokeFeltDeskImp::MergeList(const std::vector<Record>& records) {
    vyn::MergePersonList(GetPersonList(), records, Newcomers());
    RefreshLocations();
    // The records listed may have changed: the list shows them as they are now.
    if (m_pPersonList) m_pPersonList->RefreshList();
}

void CVynPokeFeltDeskImp::OnPlayerList(const std::vector<PlayerInfoRecord>& records) {
    MergeList(records);
}

void CVynPokeFeltDeskImp::OnWatcherList(const std::vector<WatcherInfoRecord>& records) {
    MergeList(records);
}

void CVynPokeFeltDeskImp::OnRefereeList(const std::vector<RefereeInfoRecord>& records) {
    MergeList(records);
}

void CVynPokeFeltDeskImp::Arrived(PersonRecord* p, bool referee) {
    if (!p) return; // already listed
    if (m_pPersonList) m_pPersonList->AddPersonItem(p);
    TextFormat format = DefaultTextFormat();
    CString text;
    if (referee) {
        format.m_crColor = kRefereeColor;
        text = "裁判进入牌桌";
    } else if (PersonRecord* player = FindPersonAtDesk(MyDesk(), p->seatno, vyn::kPlayingStatus)) {
        text.Format("%s(%s[旁观<%s>])进入牌桌", p->nickname, p->username, player->nickname);
    } else {
        text.Format("%s(%s[旁观])进入牌桌", p->nickname, p->username);
    }
    ShowSystemText(&format, text);
}

void CVynPokeFeltDeskImp::OnWatcherEntered(const PlayerInfoRecord& record) {
    Arrived(vyn::AddNewcomer(GetPersonList(), record, Newcomers()), false);
}

void CVynPokeFeltDeskImp::OnWatcherEntered(const WatcherInfoRecord& record) {
    Arrived(vyn::AddNewcomer(GetPersonList(), record, Newcomers()), false);
}

void CVynPokeFeltDeskImp::OnRefereeEntered(const RefereeInfoRecord& record) {
    Arrived(vyn::AddNewcomer(GetPersonList(), record, Newcomers()), true);
}

// My own id ends the game for me without any text. For others the view drops its item first, the
// text is built from the record, and the person list lets go of it last.
void CVynPokeFeltDeskImp::Left(DWORD id, bool referee) {
    if (IsMe(GetMe(), id)) {
        m_bGameOver = 1;
        CloseMainWindow();
        return;
    }
    PersonRecord* p = FindPersonById(LONG(id));
    if (!p) return;
    if (m_pPersonList) m_pPersonList->RemovePersonItem(p);
    TextFormat format = DefaultTextFormat();
    CString text;
    if (referee) {
        format.m_crColor = kRefereeColor;
        text = "裁判离开了";
    } else {
        format.m_crColor = kWatcherLeftColor;
        if (PersonRecord* player = FindPersonAtDesk(p->deskno, p->seatno, vyn::kPlayingStatus))
            text.Format("%s(%s[旁观<%s>])离开了", p->nickname, p->username, player->nickname);
        else
            text.Format("%s(%s[旁观])离开了", p->nickname, p->username);
    }
    ShowSystemText(&format, text);
    // Off the list, but the record lives on: the controls may still hold it.
    GetPersonList().Remove(id);
}

void CVynPokeFeltDeskImp::OnWatcherLeft(DWORD id) {
    Left(id, false);
}

void CVynPokeFeltDeskImp::OnRefereeLeft(DWORD id) {
    Left(id, true);
}

void CVynPokeFeltDeskImp::OnFinishHandFirst(DWORD id) {
    if (IsMe(GetMe(), id)) ShowTimedNotice("请你打完这一局再退吧！", 4000);
}

// ---- Flow operations the common messages reach ---------------------------------------------------------

void CVynPokeFeltDeskImp::OnServerNotice(short kind) {
    CloseStatusDialog();
    if (kind == 0) {
        m_bClosing = 1;
        MessageBox(nullptr, "由于网络故障,游戏结束", nullptr, MB_OK);
        PostCloseToMainWindow();
    } else if (kind == 2) {
        m_bSkipGameMessages = 1;
    }
}

// Location 0 is always my own seat, and the others go through the seat map. A seat without a
// playing person makes no call. The control receives the address of the record itself, not a copy
// made here.
void CVynPokeFeltDeskImp::UpdatePersonLocation(short loc) {
    const short seat = loc == 0 ? GetMySeatNo() : GetSeatNoFromLoc(loc);
    if (PersonRecord* p = FindPersonAtDesk(MyDesk(), seat, vyn::kPlayingStatus))
        m_pTable.Call(&ICommTable::SetPersonLocation, loc, Ptr(GetHeadIcon(p)), Ptr(p));
}
