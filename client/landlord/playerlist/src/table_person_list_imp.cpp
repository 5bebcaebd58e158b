/*
 * Fills the landlord player list and shows a player's details as an owner-drawn menu. The control
 * must be created first, since the skin, commands and rows all go through its interface pointer.
 * Data comes from the services object given to the constructor, which must outlive this adapter.
 * The static text functions build the card's lines from a record alone, and the pop-up joins them
 * into a menu that stays alive until the next card or the destructor.
 */
#include "playerlist/table_person_list_imp.h"

#include "playerlist/table_show_elements.h"

#include <framework/globals.h>

#include <cstdint>
#include <cstdio>

namespace {

constexpr int16_t kColumnCount = 8;
const char* const kColumnTitles[kColumnCount] = {"用户名",   "昵称",   "性别",   "会员",
                                                 "游戏积分", "胜局数", "负局数", "平局数"};

// Indexed by status minus one, so the order is the status code: status 4 takes the fourth text.
// The precision in %.32s stops reading a name after 32 bytes even when no NUL has come.
const char* const kStatusTexts[] = {
    "用户名：%.32s,昵称:%.32s,当前状态：无",
    "用户名：%.32s,昵称:%.32s,当前状态：等待",
    "用户名：%.32s,昵称:%.32s,当前状态：同意游戏",
    "用户名：%.32s,昵称:%.32s,当前状态：游戏",
    "用户名：%.32s,昵称:%.32s,当前状态：旁观",
    "用户名：%.32s,昵称:%.32s,当前状态：忙碌",
    "用户名：%.32s,昵称:%.32s,当前状态：外出吃饭",
    "用户名：%.32s,昵称:%.32s,当前状态：休息",
    "用户名：%.32s,昵称:%.32s,当前状态：不在线",
    "用户名：%.32s,昵称:%.32s,当前状态：打电话",
    "用户名：%.32s,昵称:%.32s,当前状态：离开一会,马上回来",
};

// Text beyond 511 bytes is cut, and the result still ends in a NUL.
template <class... A> std::string Format(const char* format, A... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

// part * 100 / whole in 64 bits, so no count overflows it; 0 when whole is 0. Kept as 16 bits.
int16_t Percent(int64_t part, int64_t whole) {
    // Division drops the fraction: 2 of 3 gives 66.
    return whole == 0 ? 0 : int16_t(part * 100 / whole);
}

int TextWidth(HDC dc, const std::string& text) {
    SIZE size{};
    ::GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &size);
    return size.cx;
}

} // namespace

CTablePersonListImp::CTablePersonListImp(LandlordServices& services) : m_services(services) {}

CTablePersonListImp::~CTablePersonListImp() {
    // The owner-drawn menu lets go of the handle first, so it is not left holding a destroyed
    // menu.
    m_menu1.Detach();
    if (m_hCard) ::DestroyMenu(m_hCard);
}

BOOL CTablePersonListImp::CreatePersonListControl(CWnd* pParent) {
    if (!m_wndPersonList.CreateControl(CLSID_PersonListControl, kRosterProgId, WS_CHILD | WS_VISIBLE, CRect(),
                                       pParent, IDC_PERSONLIST))
        return FALSE;
    // Any earlier interface pointer is released before the new control is asked for its own; a
    // control without that interface makes the method return FALSE.
    m_pPersonList.Reset();
    return SUCCEEDED(m_pPersonList.QueryFrom(m_wndPersonList.GetControlUnknown()));
}

CPersonListShowElements* CTablePersonListImp::GetPersonListSkin() {
    return &m_services.ShowElements().m_PersonList;
}

void CTablePersonListImp::AddMenuCommands() {
    const HWND owner = m_pOwner ? m_pOwner->m_hWnd : nullptr;
    // The flag tells the two apart: 1 for friend, 0 for dislike. The control gets each command's
    // bare address, so the object must stay alive as long as the control may use it.
    for (auto [id, flag] : {std::pair{ID_PERSON_FRIEND, 1}, std::pair{ID_PERSON_DISLIKE, 0}}) {
        auto* command = new CMakeFriendAndDislike(owner, int32_t(id), 1, flag);
        m_arrCommands.push_back(command);
        m_pPersonList.Call(&IPersonListControl::AddCommand, reinterpret_cast<LONG_PTR>(command));
    }
}

void CTablePersonListImp::ApplySkin() {
    // The shared skin goes on first, so that the landlord's own settings below have the last word.
    CVynPersonListImp::ApplySkin();
    HBITMAP menu_bk = m_services.ShowElements().m_Caption.m_hMenuBkBitmap;
    m_menu1.SetBackgroundBitmap(menu_bk);
    m_menu2.SetBackgroundBitmap(menu_bk);
    m_pPersonList.Call(&IPersonListControl::SetBkBitmap, HBITMAP(nullptr));
    m_pPersonList.Call(&IPersonListControl::SetSkinModule, m_services.GetStyleDll(), LONG(0));
    m_pPersonList.Call(&IPersonListControl::SetBkColor, m_services.PersonListBkColor());
}

void CTablePersonListImp::FillPersonList() {
    SetListMode(5);
    ClearColumns();
    // The column id equals the title's index, 0 to 7.
    for (int16_t id = 0; id < kColumnCount; ++id) {
        PersonListColumn column{kColumnTitles[id], id};
        AddColumn(&column);
    }
    for (PersonRecord* player : m_services.Players()) {
        // The level name is written into the record before the record is handed to the list.
        m_services.SetLevelName(player);
        AddPersonItem(player);
    }
    if (g_bDoubleStyle) SetDoubleMode(1, g_nSeatCount);
    // Comes after the loop, when the players already have their rows.
    SetMyItem(m_services.Me());
}

std::string CTablePersonListImp::StatusText(const PersonRecord& p) {
    // Guards the table index: 0 or 12 gives an empty text.
    if (p.status < 1 || p.status > 11) return "";
    return Format(kStatusTexts[p.status - 1], p.username, p.nickname);
}

std::string CTablePersonListImp::PlaceText(const PersonRecord& p) {
    return Format("桌子:%d,座位:%d,旁观号:%d", p.deskno, p.seatno, p.watchno);
}

std::string CTablePersonListImp::ScoreText(const PersonRecord& p) {
    return Format("积分:%d,赢:%d,输:%d,平:%d,财富:%d,澜星币值:%d\n", p.gamescore, p.winnum, p.losenum,
                  p.equalnum, p.wealth, p.money);
}

std::string CTablePersonListImp::CreditText(const PersonRecord& p) {
    // Share of started games not left by force: 30 started with 1 forced exit gives 2900 / 30 =
    // 96. A player with no started games shows 0.
    const int16_t credit = Percent(int64_t(p.startgame_num) - p.forceexit_num, p.startgame_num);
    const int16_t breaks = Percent(p.break_num, p.link_num);
    return Format("信用度:%d,断线率:%d,泡点:%d\n", credit, breaks, p.points);
}

std::string CTablePersonListImp::SchoolText(const PersonRecord& p) {
    return Format("游戏派别:%.20s,级别:%.20s\n", p.school_name, p.level_name);
}

std::string CTablePersonListImp::IdentityText(const PersonRecord& p) {
    // Tested before membership, so an administrator who is also a member is shown as
    // administrator.
    if (p.IsAdministrator()) return "身份：澜星管理员";
    return p.ismember == 1 ? "身份：澜星会员" : "身份：无";
}

void CTablePersonListImp::ShowPersonPopup(PersonRecord* person) {
    if (!person) return;
    // The previous card is freed only now, because the owner-drawn menu kept using it after the
    // last call. Clearing the handle keeps the destructor from destroying it a second time.
    m_menu1.Detach();
    if (m_hCard) ::DestroyMenu(m_hCard);
    m_hCard = nullptr;
    m_menuPopup.DestroyMenu();
    m_menuPopup.CreatePopupMenu();
    const std::pair<UINT, std::string> items[] = {
        {51003, StatusText(*person)}, {51503, PlaceText(*person)},  {52003, ScoreText(*person)},
        {53003, CreditText(*person)}, {54003, SchoolText(*person)}, {55003, IdentityText(*person)},
    };
    for (const auto& [id, text] : items) m_menuPopup.AppendMenu(MF_STRING, id, text.c_str());

    HWND owner = m_pOwner ? m_pOwner->m_hWnd : nullptr;
    HDC dc = ::GetDC(owner);
    // Items 0 and 2 are the status and score lines, so reordering the array changes what is
    // measured. With widths of 350 and 400, the card's items become 400 wide.
    const int status_width = TextWidth(dc, items[0].second);
    const int score_width = TextWidth(dc, items[2].second);
    ::ReleaseDC(owner, dc);
    m_menu1.SetItemSize(short(std::max(status_width, score_width)), 20);
    m_menu2.SetItemSize(short(score_width), 20);

    // The owner-drawn menu takes the card over; this adapter destroys it.
    m_hCard = m_menuPopup.Detach();
    m_menu1.MakeOwnerDraw(m_hCard);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    m_menu1.TrackPopupMenu(TPM_LEFTALIGN, cursor.x, cursor.y, m_pOwner);
}
