// The landlord play table's accessors, its two controls and the table control's configuration.
#include "desk/landlord_felt_desk_imp.h"

#include "playerlist/table_show_elements.h"

#include <framework/chat_imp.h>
#include <framework/connection_settings.h>
#include <framework/globals.h>
#include <framework/person_store.h>
#include <framework/table_wnd.h>
#include <platform/dialog.h>

namespace {

// The table interface takes bitmap handles and pointers as LONG_PTR, an integer wide enough for an
// address in 32-bit and 64-bit builds.
LONG_PTR Ptr(const void* p) {
    return reinterpret_cast<LONG_PTR>(p);
}

// The control's type library must be registered: an installation that lacks it is not this version.
bool TypeLibraryRegistered(const GUID& libid) {
    BSTR path = nullptr;
    // Asks for version 1.0 in the neutral locale. Only success allocates the path; its text is not
    // needed, but the string belongs to the caller and must be freed.
    if (FAILED(QueryPathOfRegTypeLib(libid, 1, 0, 0, &path))) {
        MessageBox(nullptr, "组件版本不符,请重新下载游戏", nullptr, MB_OK);
        return false;
    }
    SysFreeString(path);
    return true;
}

} // namespace

CLandLordFeltDeskImp::CLandLordFeltDeskImp(LandlordServices& services) : m_services(services) {}

CLandLordFeltDeskImp::~CLandLordFeltDeskImp() {
    // The body runs before any member is destroyed, so both interfaces are released while the
    // members hosting the controls still exist.
    if (m_pIArithmetic) m_pIArithmetic.Reset();
    if (m_pITable) m_pITable.Reset();
}

// Linear search; the first match wins. The id is compared unsigned, so -1 looks for 0xFFFFFFFF.
PersonRecord* CLandLordFeltDeskImp::FindPersonById(LONG id) {
    for (PersonRecord* p : GetPersonList().List())
        if (p->id == DWORD(id)) return p;
    return nullptr;
}

PersonRecord* CLandLordFeltDeskImp::FindPersonBySeat(short seat, short status) {
    return m_services.FindPersonBySeat(seat, status);
}

PersonRecord* CLandLordFeltDeskImp::FindPersonAtDesk(short desk, short seat, short status) {
    return m_services.FindPersonAtDesk(desk, seat, status);
}

HICON CLandLordFeltDeskImp::GetHeadIcon(PersonRecord* person) {
    const std::vector<HICON>& icons = m_services.ShowElements().m_PersonList.m_arrHeadIcons;
    // Null for no person or a picture number outside the list: with 10 icons, 0 to 9 are valid and
    // 10 is not. The handle is shared with the skin, so callers must not destroy it.
    if (!person || person->headpicid < 0 || size_t(person->headpicid) >= icons.size()) return nullptr;
    return icons[size_t(person->headpicid)];
}

void CLandLordFeltDeskImp::CloseMainWindow() {
    // Posted, not sent: the call returns first and the close is handled later from the message
    // queue.
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
}

HBITMAP CLandLordFeltDeskImp::GetCardBitmap() {
    return g_hCardsLarge;
}

HBITMAP CLandLordFeltDeskImp::GetCardBackBitmap() {
    return g_hCardsBack;
}

HBITMAP CLandLordFeltDeskImp::GetSmallCardBitmap() {
    return g_hCardsSmall;
}

HBITMAP CLandLordFeltDeskImp::GetTableBkBitmap() {
    return g_hTableBk;
}

short CLandLordFeltDeskImp::GetMySeatNo() {
    PersonRecord* me = GetMe();
    // Without an own record the answer is 0, the same as for seat 0; code that must tell them
    // apart, such as OnLordDecided, asks GetMe() itself.
    return me ? me->seatno : 0;
}

CString CLandLordFeltDeskImp::GetTableAdvUrl() {
    return m_services.TableAdv();
}

CString CLandLordFeltDeskImp::GetComInfo() {
    return m_services.ComInfo();
}

CString CLandLordFeltDeskImp::GetReviewFileName() {
    return m_services.ReviewFileName();
}

HBITMAP CLandLordFeltDeskImp::GetDialogBkBitmap() {
    return m_services.ShowElements().m_PersonList.m_hBkBitmap;
}

vyn::PersonStore& CLandLordFeltDeskImp::GetPersonList() {
    return m_services.PersonList();
}

PersonRecord* CLandLordFeltDeskImp::GetMe() {
    return m_services.Me();
}

CPersonListShowElements* CLandLordFeltDeskImp::GetPersonListSkin() {
    return &m_services.ShowElements().m_PersonList;
}

// Success is judged by m_pITable, not by the window: a control that was created but does not offer
// ITable still gives FALSE.
BOOL CLandLordFeltDeskImp::CreateTableControl(CWnd* pParent) {
    if (!TypeLibraryRegistered(LIBID_ORVANETABLELib)) return FALSE;
    if (m_wndTable.CreateControl(CLSID_Table, "OrvaneTable.Table", WS_CHILD | WS_VISIBLE, CRect(), pParent,
                                 LandlordDeskIds::kTable)) {
        IUnknown* unknown = m_wndTable.GetControlUnknown();
        m_pITable.QueryFrom(unknown);
        m_pTable.QueryFrom(unknown);
    }
    return m_pITable ? TRUE : FALSE;
}

// Follows the same course as CreateTableControl, with its own type library; here m_pIArithmetic
// decides the result.
BOOL CLandLordFeltDeskImp::CreateArithmeticControl(CWnd* pParent) {
    if (!TypeLibraryRegistered(LIBID_ORVANELib)) return FALSE;
    if (m_wndArithmetic.CreateControl(CLSID_Arithmetic, "Orvane.Arithmetic", WS_CHILD | WS_VISIBLE, CRect(),
                                      pParent, LandlordDeskIds::kArithmetic)) {
        IUnknown* unknown = m_wndArithmetic.GetControlUnknown();
        m_pIArithmetic.QueryFrom(unknown);
        m_pArithmetic.QueryFrom(unknown);
    }
    return m_pIArithmetic ? TRUE : FALSE;
}

void CLandLordFeltDeskImp::ConnectGameServer() {
    // A review steps through recorded plays on a timer, so it opens no connection.
    if (!m_services.IsReview()) ConnectServer(m_services.Connection());
}

void CLandLordFeltDeskImp::SendChatText(TextFormat* format, LONG value, const char* text) {
    PersonRecord* me = GetMe();
    // A forbidden text is dropped, not kept for later. The notice is modal, so other messages may
    // be handled before this call returns.
    if (me && me->IsChatForbidden()) {
        PlayWave("IDW_FAIL");
        CTimerDialog notice(nullptr);
        notice.SetText("对不起，这段时间你被剥夺聊天的权利");
        notice.SetTimeout(4000);
        notice.HideButtons();
        notice.DoModal();
        return;
    }
    if (m_pChat) m_pChat->SendChat(format, value, text);
}

void CLandLordFeltDeskImp::ShowSystemText(TextFormat* format, const char* text) {
    // ShowLine gets a copy, so nothing it does to the format reaches the caller. The format must
    // not be null even when there is no chat, since it is read first.
    TextFormat copy = *format;
    if (m_pChat) m_pChat->ShowLine(&copy, text);
}

void CLandLordFeltDeskImp::SetShowBoards(CVynPokeShowBoardImp* trickBoard, CVynPokeShowBoardImp*) {
    m_pTrickBoard = trickBoard;
    // One board serves both roles. The cast is unchecked, so the object passed must really be a
    // CLandLordShowBoardImp; null stays null. The second parameter is not used.
    m_pLordBoard = static_cast<CLandLordShowBoardImp*>(trickBoard);
}

void CLandLordFeltDeskImp::InitTableControl() {
    CVynTableWnd3_Adv4* wnd = m_services.TableWindow();
    // The table window may be missing; each value taken from it below therefore has a fallback,
    // here 0, which is black.
    const COLORREF colour = wnd ? wnd->m_crFrameFill : 0;
    m_pITable.Call(&ITable::SetSubType, g_nSubType);
    m_pITable.Call(&ITable::SetBkColor, LONG(colour));
    m_pITable.Call(&ITable::InitTable, g_nSeatCount, SHORT(g_bIsPlayer ? 1 : 0), SHORT(2));
    m_pITable.Call(&ITable::SetTimerOut, LONG(1000), LONG(m_services.SendTime()));
    m_pITable.Call(&ITable::SetCardBitmap, Ptr(GetCardBitmap()), Ptr(GetCardBackBitmap()));
    m_pITable.Call(&ITable::SetSmallCardBitmap, Ptr(GetSmallCardBitmap()), LONG_PTR(0));
    m_pITable.Call(&ITable::InitPoke, SHORT(12), SHORT(13), SHORT(25), SHORT(0), ULONG(colour));
    m_pITable.Call(&ITable::SetBkBitmap, Ptr(GetTableBkBitmap()));
    // Only the address of the text is passed, so the string must live until the call has returned.
    const CString advert = GetTableAdvUrl();
    m_pITable.Call(&ITable::SetAdvUrl, Ptr(advert.GetString()));
    m_pITable.Call(&ITable::SetPokeSeparater, SHORT(1));
    // Five null handles stand in when there is no window, so the count of 5 passed below always
    // has an array behind it.
    static HBITMAP noCentre[5] = {};
    m_pITable.Call(&ITable::SetJiaoBitmap, SHORT(5), Ptr(wnd ? wnd->m_hJiaoBitmaps : noCentre));
    m_pITable.Call(&ITable::SetListBitmap, Ptr(wnd ? wnd->m_hListBitmaps[0] : nullptr),
                   Ptr(wnd ? wnd->m_hListBitmaps[1] : nullptr), Ptr(wnd ? wnd->m_hListBitmaps[2] : nullptr));
    // The sense is inverted: a toolbar flag of 1 passes 0, while any other value, or no window,
    // passes 1.
    m_pITable.Call(&ITable::SetControlButtonVisible, SHORT(wnd && wnd->m_bShowToolbar == 1 ? 0 : 1));
}

void CLandLordFeltDeskImp::InitGdiObjects() {
    m_vGdiObjects.push_back(nullptr);
    m_vGdiObjects.push_back(nullptr);
}

void CLandLordFeltDeskImp::PlayWave(const char* name) {
    // The desk's sounds pass through here, so m_bSound silences them in one place.
    if (m_bSound) m_services.PlayWave(name);
}
