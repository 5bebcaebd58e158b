// Creating, skinning and placing the chat control, sending and showing lines.
#include "framework/chat_imp.h"

#include "chat/net_calls.h"
#include "framework/show_elements.h"

#include <platform/fileapi.h>
#include <platform/mfc/dialog.h>
#include <platform/text.h>

#include <algorithm>
#include <cstring>

namespace {

// The chat control's calls pass records and texts by address.
LONG_PTR Address(const void* p) {
    // Only the address crosses to the control, with no length and no copy made here, so the record
    // or text behind p has to live at least until the call returns.
    return reinterpret_cast<LONG_PTR>(p);
}

} // namespace

CVynChatImp::~CVynChatImp() {
    m_pChat.Reset();
    CloseLog();
    if (!m_strLogPath.IsEmpty()) DeleteFile(m_strLogPath);
    if (m_wndChat.GetSafeHwnd()) m_wndChat.DestroyWindow();
    m_pNetControl.Reset();
}

// Guards direct calls: without a control it throws a COM error with E_POINTER instead of letting
// the caller dereference null.
IChatControl* CVynChatImp::Chat() const {
    if (!m_pChat) _com_issue_errorex(E_POINTER, nullptr, IID_IChatControl);
    return m_pChat.Get();
}

// Both window pointers are stored before the control is made and stay set on failure. OnCreated
// runs only once the control exists.
BOOL CVynChatImp::Create(CWnd* pParent, CWnd* pOwner) {
    m_pParent = pParent;
    m_pOwner = pOwner;
    if (!CreateChatControl(pParent)) {
        AfxMessageBox("创建聊天错误", MB_OK);
        return FALSE;
    }
    OnCreated();
    return TRUE;
}

void CVynChatImp::Move(int x, int y, int cx, int cy) {
    // SWP_NOZORDER makes the null insert-after window ignored, so moving keeps the stacking order.
    if (m_wndChat.GetSafeHwnd()) m_wndChat.SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER);
}

// The first two values' answers are not looked at.
void CVynChatImp::ApplySkin() {
    CChatShowElements* skin = GetChatSkin();
    if (!skin) return;
    // The skin's objects count from 0 and the setters from 1: m_hObjects[0] goes to
    // SetSkinObject1, m_hObjects[7] to SetSkinObject8.
    auto h = [skin](int i) { return Address(skin->m_hObjects[i]); };
    Chat()->SetSkinValue1(skin->m_nValues[0]);
    Chat()->SetSkinValue2(skin->m_nValues[1]);
    m_pChat.Call(&IChatControl::SetSkinValue3, LONG(skin->m_nValues[2]));
    m_pChat.Call(&IChatControl::SetSkinObject2, h(1));
    m_pChat.Call(&IChatControl::SetSkinObject3, h(2));
    m_pChat.Call(&IChatControl::SetSkinObject4, h(3));
    m_pChat.Call(&IChatControl::SetSkinObject1, h(0));
    m_pChat.Call(&IChatControl::SetSkinObject5, h(4));
    m_pChat.Call(&IChatControl::SetSkinObject6, h(5));
    m_pChat.Call(&IChatControl::SetSkinObject7, h(6));
    m_pChat.Call(&IChatControl::SetSkinObject8, h(7));
}

void CVynChatImp::RegisterChatWindow() {
    if (CChatShowElements* skin = GetChatSkin())
        skin->AddWindowPair(m_wndChat.GetSafeHwnd(), m_pOwner ? m_pOwner->GetSafeHwnd() : nullptr);
}

void CVynChatImp::UnregisterChatWindow() {
    // The pair is found by the chat window's handle alone, so this has to run while that window
    // still exists; afterwards GetSafeHwnd gives null.
    if (CChatShowElements* skin = GetChatSkin()) skin->RemoveWindowPair(m_wndChat.GetSafeHwnd());
}

void CVynChatImp::SetNetControl(IDispatch* net) {
    m_pNetControl = net;
}

// "nick(user)说", a watcher's with the player he watches.
CString CVynChatImp::ComposeLine(const char* text) {
    // The text is bounded before the prefix is added, and null counts as empty.
    char copied[kChatBufferBytes];
    plat::CopyBounded(copied, sizeof copied, text ? text : "", kChatBufferBytes);
    PersonRecord* me = GetMe();
    // Throwing here is what lets SendLine use GetMe() unchecked after this call.
    if (!me) _com_issue_errorex(E_POINTER, nullptr, IID_NULL);
    CString prefix;
    // A watch number of -1 marks a player. Nickname A, username a and text "hi" give "A(a)说：hi";
    // when watching B, "A(a[旁观<B>])说：hi"; with no playing person at that seat, the name in angle
    // brackets is left out.
    if (me->watchno == -1) {
        prefix.Format("%s(%s)说", me->nickname, me->username);
    } else if (PersonRecord* watched = FindPersonAtDesk(me->deskno, me->seatno, vyn::kPlayingStatus)) {
        prefix.Format("%s(%s[旁观<%s>])说", me->nickname, me->username, watched->nickname);
    } else {
        prefix.Format("%s(%s[旁观])说", me->nickname, me->username);
    }
    CString line;
    line.Format("%s：%s", prefix.GetString(), copied);
    return line;
}

// Message selects the packing function at compile time; both kinds share the same record filling.
// A null format falls back to the default one.
template <class Message> void CVynChatImp::SendLine(TextFormat* format, const char* text) {
    CString line = ComposeLine(text);
    const PersonRecord* me = GetMe();
    Message message;
    ChatLineRecord& r = message.m_record;
    TextFormat f = format ? *format : DefaultTextFormat();
    plat::CopyBounded(r.m_szFaceName, sizeof r.m_szFaceName, f.m_szFaceName, sizeof f.m_szFaceName);
    r.m_crColor = f.m_crColor;
    r.m_nSize = f.m_nSize;
    r.m_nStyle1 = f.m_nStyle1, r.m_nStyle2 = f.m_nStyle2, r.m_nStyle3 = f.m_nStyle3;
    r.m_nStyle4 = f.m_nStyle4, r.m_nStyle5 = f.m_nStyle5;
    // The record carries the seat in the server's numbering, whereas ComposeLine looks up the
    // watched player by local desk and seat.
    r.m_nSeat = m_pairing.GetServerSeatNo(me->deskno, me->seatno);
    r.m_nWatchNo = me->watchno;
    r.m_nSenderId = me->id;
    // The prefix can push the line past the buffer size again, so it is cut to one byte less than
    // kChatBufferBytes. The stored text and m_nTextLength both use this cut length and so agree.
    int length = std::min(line.GetLength(), int(kChatBufferBytes) - 1);
    message.m_strText = CString(line.GetString(), length);
    r.m_nTextLength = int16_t(length);
    MessageBuffer frame;
    if constexpr (std::is_same_v<Message, CVynChatMessage_InDesk>)
        frame = PackDeskChat(message);
    else
        frame = PackDeskChatOnStart(message);
    vyn::NetSend(m_pNetControl.Get(), frame.GetFrame(), frame.GetFrameLength());
}

void CVynChatImp::SendChat(TextFormat* format, long, const char* text) {
    SendLine<CVynChatMessage_InDesk>(format, text);
}

void CVynChatImp::SendChatOnStart(TextFormat* format, long, const char* text) {
    SendLine<CVynChatMessage_InDesk_OnStart>(format, text);
}

// The first entry whose m_str1 equals the key supplies its m_str3 as the text; an unknown key
// sends nothing.
void CVynChatImp::SendPhrase(TextFormat* format, long value, const char* key) {
    if (!key) return;
    for (const ChatSettingEntry& e : m_arrPhrases) {
        if (e.m_str1 == key) {
            CString text = e.m_str3;
            SendChat(format, value, text);
            return;
        }
    }
}

// Answers 0 for a type that is not chat, without asking for more data, and 1 once a chat message
// is consumed.
int CVynChatImp::OnNetMessage(long type, long length, CWnd*, const char* body, long count) {
    switch (type) {
    case MSG_DESK_CHAT_ON_START:
    case MSG_DESK_CHAT:
    case MSG_WATCH_DESK_CHAT_ON_START:
    case MSG_WATCH_DESK_CHAT:
    case MSG_WATCH_CHAT: break;
    default: return 0;
    }
    // A rest too short for the record and its trailer shows nothing; the next header is still asked for.
    CVynChatMessage_InDesk message;
    if (body && count > 0 && UnpackChatLine(message, body, size_t(count))) {
        TextFormat format;
        TextFormatFromChatLine(message.m_record, format);
        ShowLine(&format, message.m_strText);
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        CString entry;
        entry.Format("(%s)%s", ChatLogTime(local).GetString(), message.m_strText.GetString());
        // Logging does not depend on ShowLine, which drops the line by itself while the chat is
        // hidden.
        AppendLog(entry);
    }
    // 32 bytes is one header: a frame is its body plus 49, of which 17 are the trailer.
    vyn::NetReceive(m_pNetControl.Get(), 32);
    return 1;
}

void CVynChatImp::ShowLine(TextFormat* format, const char* text) {
    if (IsChatShown()) m_pChat.Call(&IChatControl::AddLine, Address(format), LONG(0), Address(text));
}

// Option 4 drops every line, option 1 those whose second id is mine, option 3 those whose first id
// is blocked. Without a local person, option 1 has no effect and nothing is highlighted.
void CVynChatImp::ShowFilteredLine(TextFormat* format, const char* text) {
    if (!format || !IsChatShown() || m_nOptions[4]) return;
    const PersonRecord* me = GetMe();
    uint32_t first = format->m_nSenderId, second = uint32_t(format->m_nReserved);
    if (m_nOptions[1] && me && second == me->id) return;
    if (m_nOptions[3]) {
        std::vector<uint32_t> blocked = GetBlockedIds();
        if (std::find(blocked.begin(), blocked.end(), first) != blocked.end()) return;
    }
    // With my id 7, the ids 7 and 9 give 1 in either order, though 9 then 7 gets here only with
    // option 1 off; 8 and 9 give 0.
    LONG highlight = me && (first == me->id || second == me->id) ? 1 : 0;
    m_pChat.Call(&IChatControl::AddLine, Address(format), highlight, Address(text));
}

// Unlike the two functions above, this one checks neither IsChatShown nor the options.
void CVynChatImp::ShowAdvertLine(TextFormat* format, const char* link, const char* text) {
    m_pChat.Call(&IChatControl::AddLinkLine, Address(format), Address(link), Address(text));
}

void CVynChatImp::PutInputText(const char* text) {
    m_pChat.Call(&IChatControl::PutInputText, Address(text));
}

void CVynChatImp::ForwardOperation1() {
    m_pChat.Call(&IChatControl::Operation1);
}

void CVynChatImp::ForwardOperation2() {
    m_pChat.Call(&IChatControl::Operation2);
}
