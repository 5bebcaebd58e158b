/*
 * Takes the launch settings from the lobby one call at a time, stores them in theApp, and opens
 * the table window from them in ShowWindow. The settings must come before ShowWindow, since Frozen
 * makes later ones do nothing; invitations, adverts and instant messages need the window and are
 * dropped before it. SetMe and SetMyID search the persons already listed, so AddPerson must
 * precede them. The methods answer S_OK even when they ignore or refuse a call, so the log and
 * theApp.m_bStartFailed are where a failure shows.
 */
#include "app/startgame.h"

#include "app/app.h"
#include "app/main_frame.h"
#include "client_log.h"

#include <cstring>
#include <string>
#include <sys/prctl.h>

namespace {

// A lobby text read within its record, whether or not the lobby terminated it.
template <size_t N> CString Field(const char (&field)[N]) {
    // A text that fills all N bytes has no terminator; strnlen stops at N, and the std::string
    // supplies the terminator that c_str needs.
    return CString(std::string(field, strnlen(field, N)).c_str());
}
// A null record gives an empty string, so a setter called with null clears its field.
template <class R> CString Text(const R* record) {
    return record ? Field(record->str) : CString();
}

// Launch data is frozen once the main window exists.
bool Frozen(const char* method) {
    // ShowWindow sets this pointer before it loads the frame, so settings that arrive during
    // loading are ignored too.
    if (!theApp.m_pMainWnd) return false;
    ClientLog("%s: ignored, the window is open", method);
    return true;
}

// The proxy password: the one copy the client keeps (every reconnection needs it), read straight from the
// lobby's record, which is wiped once read, as is the copy it replaces. While one is held the process is not
// dumpable: no core file holds it, and no other program of the user reads it from memory.
void TakeSecret(CString& kept, GAMESTR& given) {
    // The old text has to be wiped before the assignment below, after which its buffer may be out
    // of reach.
    explicit_bzero(const_cast<char*>(kept.GetString()), size_t(kept.GetLength()));
    const size_t n = strnlen(given.str, sizeof given.str);
    kept = CString(given.str, int(n));
    // The whole field is cleared, not just the n bytes read, so anything behind the terminator
    // goes too.
    explicit_bzero(given.str, sizeof given.str);
    // An empty password leaves the process flag as it is, and nothing here turns dumping back on.
    if (n) prctl(PR_SET_DUMPABLE, 0);
}

const char* Str(const CString& s) {
    return static_cast<LPCSTR>(s);
}

// One launch text kept as it came, and logged.
HRESULT KeepText(const char* method, CString& field, const GAMESTR* value) {
    if (Frozen(method)) return S_OK;
    field = Text(value);
    ClientLog("%s: %s", method, Str(field));
    return S_OK;
}

} // namespace

const plat::CoClassDesc& CStartGame::CoClass() {
    // The description is built once and lives until the process ends, so the returned reference
    // stays good.
    static const plat::CoClassDesc desc{&CLSID_StartGame, "StartGame", &IStartGame::Desc(),
                                        &StartGameEvents::Desc()};
    return desc;
}

void CStartGame::FinalRelease() {
    theApp.StartGameGone(this);
}

void CStartGame::FireAgreeOrNot(SHORT roomno, SHORT isagree, LONG joined_id) {
    auto hold = KeepAlive();
    StartGameEvents::AgreeOrNot(events_, roomno, isagree, joined_id);
}

HRESULT CStartGame::ShowWindow() {
    // A second call, or one made while the frame is loading, changes nothing.
    if (theApp.m_pMainWnd) return S_OK;
    // An empty text means that the launch data will do; any other text is the reason shown to the
    // user.
    if (const CString refusal = theApp.StartRefusal(); !refusal.IsEmpty()) {
        // Every part of the client relies on a local player at a table of three or four.
        ClientLog("ShowWindow: refused: %s", Str(refusal));
        theApp.m_bStartFailed = 1;
        ShowStartRefusal(refusal);
        return S_OK;
    }
    theApp.LoadResources(this);
    theApp.FreezeLaunch();
    // The frame is the main window before it is loaded: the components it creates find the table window
    // (its skin, its colours) through the application.
    CFrameWnd* frame = NewMainFrame();
    theApp.m_pMainWnd = frame;
    if (!LoadMainFrame(frame)) {
        ClientLog("ShowWindow: the main frame could not be made");
        // Clearing the pointer keeps the rest of the client from finding a frame that is about to
        // go. It also ends the freeze, so Frozen lets settings through again.
        theApp.m_pMainWnd = nullptr;
        delete frame;
        theApp.m_bStartFailed = 1;
        return S_OK;
    }
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    ClientLog("ShowWindow: main frame open; me=%u seats=%d", theApp.m_pMe->id, theApp.m_nSeatNum);
    // The flag may have been set while the frame was loading. The close is posted, not sent, so
    // the message loop handles it later and this call can return first.
    if (theApp.m_bStartFailed) frame->PostMessage(WM_CLOSE, 0, 0);
    return S_OK;
}

HRESULT CStartGame::AddPerson(PERSON* per) {
    if (Frozen(__func__) || !per) return S_OK;
    // The id decides what a duplicate is: the first record stays as it is, and a later one with
    // the same id is dropped even if its other fields differ.
    for (PersonRecord* p : theApp.m_vPersons.List())
        if (p->id == per->id) {
            ClientLog("AddPerson: %u already listed", per->id);
            return S_OK;
        }
    PersonRecord person;
    PersonFromPERSON(person, *per);
    // Only status 5 is kept; any other value, such as 0 or 7, is stored as 4.
    if (person.status != 5) person.status = 4;
    PersonRecord* record = theApp.m_vPersons.Add(person);
    ClientLog("AddPerson: id=%u username=%s seat=%d desk=%d status=%d", record->id, record->username,
              record->seatno, record->deskno, record->status);
    return S_OK;
}

HRESULT CStartGame::SetMe(GAMESTR* str) {
    if (Frozen(__func__) || !str) return S_OK;
    // Compared as the records keep user names: cut to the field's length.
    char name[sizeof PersonRecord::username];
    size_t n = strnlen(str->str, sizeof str->str);
    // One byte is left for the terminator: were the field 21 bytes, a name of 25 bytes would be
    // compared by its first 20. Without the cut, a long name would never equal its shortened
    // record.
    n = std::min(n, sizeof name - 1);
    std::memcpy(name, str->str, n);
    name[n] = 0;
    // The search runs to the end, so of several persons with the same name the last one wins.
    // Without a match m_pMe keeps its earlier value.
    for (PersonRecord* p : theApp.m_vPersons.List())
        if (std::strcmp(p->username, name) == 0) theApp.m_pMe = p;
    ClientLog("SetMe: %s -> %s", name, theApp.m_pMe ? "found" : "none");
    return S_OK;
}

HRESULT CStartGame::SetSeatNum(SHORT num) {
    if (Frozen(__func__)) return S_OK;
    theApp.m_nSeatNum = num;
    ClientLog("SetSeatNum: %d", num);
    return S_OK;
}

HRESULT CStartGame::SetGameSockIp(GAMESTR* ipstr, SHORT port) {
    if (Frozen(__func__)) return S_OK;
    theApp.m_Connection.m_strServerAddress = Text(ipstr);
    // A port is 16 bits without sign: ports above 32767 come as negative numbers.
    theApp.m_Connection.m_nServerPort = uint16_t(port);
    ClientLog("SetGameSockIp: %s:%d", Str(theApp.m_Connection.m_strServerAddress),
              int(theApp.m_Connection.m_nServerPort));
    return S_OK;
}

// Answers success and keeps nothing, as do AddRoomInfo, SetFontFactor and SetListHead, so a lobby
// that makes these calls can go on with its launch.
HRESULT CStartGame::SetChatSockIp(GAMESTR*, SHORT) {
    return S_OK;
}

HRESULT CStartGame::AddRoomInfo(SHORT, SHORT, SHORT*) {
    return S_OK;
}

HRESULT CStartGame::SetWatchStyle(SHORT iswatch) {
    if (Frozen(__func__)) return S_OK;
    // 1 gives neither flag, 2 gives review only, and any other value, 0 included, gives a player.
    theApp.m_bReview = iswatch == 2;
    theApp.m_bPlayer = iswatch != 1 && iswatch != 2;
    ClientLog("SetWatchStyle: player=%d review=%d", theApp.m_bPlayer, theApp.m_bReview);
    return S_OK;
}

HRESULT CStartGame::SetFontFactor(GAMESTR*, LONG) {
    return S_OK;
}

// The fourth argument is accepted but not used.
HRESULT CStartGame::SetSubType(SHORT servicetype, SHORT gametype, SHORT subtype, SHORT) {
    if (Frozen(__func__)) return S_OK;
    theApp.m_nServiceType = servicetype;
    theApp.m_nGameType = gametype;
    theApp.m_nSubType = subtype;
    ClientLog("SetSubType: service=%d game=%d sub=%d", servicetype, gametype, subtype);
    return S_OK;
}

HRESULT CStartGame::SetAdvUrl(GAMESTR* gameadv, GAMESTR* tableadv) {
    if (Frozen(__func__)) return S_OK;
    theApp.m_strGameAdvUrl = Text(gameadv);
    theApp.m_strTableAdv = Text(tableadv);
    ClientLog("SetAdvUrl: %s | %s", Str(theApp.m_strGameAdvUrl), Str(theApp.m_strTableAdv));
    return S_OK;
}

HRESULT CStartGame::SetProxyStyle(SHORT isuseproxy, SHORT socktype, SHORT ispasswd) {
    if (Frozen(__func__)) return S_OK;
    theApp.m_Connection.m_nUseProxy = isuseproxy;
    theApp.m_Connection.m_nSocketType = socktype;
    theApp.m_Connection.m_nProxyNeedsPassword = ispasswd;
    ClientLog("SetProxyStyle: use=%d type=%d password=%d", isuseproxy, socktype, ispasswd);
    return S_OK;
}

HRESULT CStartGame::SetProxy(GAMESTR* ipstr, SHORT port, GAMESTR* username, GAMESTR* passwd) {
    if (Frozen(__func__)) return S_OK;
    ConnectionSettings& c = theApp.m_Connection;
    c.m_strProxyAddress = Text(ipstr);
    c.m_nProxyPort = uint16_t(port);
    // A login is taken only when both parts are there; otherwise the one already held stays. The
    // caller's passwd record comes back zeroed, so it cannot be used for a second call.
    if (username && passwd) {
        c.m_strProxyUser = Text(username);
        TakeSecret(c.m_strProxyPassword, *passwd);
    }
    // The user and password are never written anywhere.
    ClientLog("SetProxy: %s:%d login %s", Str(c.m_strProxyAddress), port,
              c.m_strProxyPassword.IsEmpty() ? "none" : "given");
    return S_OK;
}

HRESULT CStartGame::SetListHead(BIG_GAMESTR*, SHORT) {
    return S_OK;
}

HRESULT CStartGame::SetComInfo(GAMESTR* cominfo) {
    return KeepText(__func__, theApp.m_strComInfo, cominfo);
}

HRESULT CStartGame::SetReviewFileName(GAMESTR* filename) {
    return KeepText(__func__, theApp.m_strReviewFileName, filename);
}

HRESULT CStartGame::SetDoubleStyle(SHORT isdouble) {
    if (Frozen(__func__)) return S_OK;
    theApp.m_nDoubleStyle = isdouble;
    ClientLog("SetDoubleStyle: %d", isdouble);
    return S_OK;
}

HRESULT CStartGame::SetDllFileName(GAMESTR* filename) {
    return KeepText(__func__, theApp.m_strDllFileName, filename);
}

HRESULT CStartGame::SetCurrentDirectory(GAMESTR* filename) {
    return KeepText(__func__, theApp.m_strCurrentDirectory, filename);
}

HRESULT CStartGame::Join_Team(GAMESTR* username, LONG joined_id) {
    if (!theApp.m_pMainWnd) return S_OK;
    CString text;
    // The prompt says that the named user invites the player to join his team and asks for
    // consent.
    text.Format("%s 邀请你加入他的团队，你同意吗？", Str(Text(username)));
    theApp.ShowJoinTeamDialog(text, 5000, joined_id);
    return S_OK;
}

HRESULT CStartGame::SetAdvMessage(BIG_GAMESTR* chatinfo, SHORT size, GAMESTR* linkstr, BIG_GAMESTR* chatstr) {
    if (!theApp.m_pMainWnd) return S_OK;
    PlayNoticeSound("IDW_ADV");
    TextFormat format = DefaultTextFormat();
    // The lobby's bytes are laid over the defaults, so a short record changes only the leading
    // fields. The size is tested before the cast because a negative one would turn into a huge
    // count, and the minimum keeps a long record from writing past format.
    if (chatinfo && size > 0)
        std::memcpy(&format, chatinfo->str, std::min<size_t>(size_t(size), sizeof format));
    // The lobby's face name may come unterminated.
    format.m_szFaceName[sizeof format.m_szFaceName - 1] = 0;
    CString link = Text(linkstr);
    // A link of fewer than 7 characters counts as none and goes on as null. The temporary made by
    // Text lives until the call returns, so the pointer from Str holds for that long.
    ShowAdvertLine(format, link.GetLength() >= 7 ? Str(link) : nullptr, Str(Text(chatstr)));
    return S_OK;
}

HRESULT CStartGame::SetLevel(LONG score_per_level) {
    if (Frozen(__func__)) return S_OK;
    theApp.m_nScorePerLevel = score_per_level;
    ClientLog("SetLevel: %d", score_per_level);
    return S_OK;
}

HRESULT CStartGame::AddLevelInfo(GAMESTR* info) {
    if (Frozen(__func__)) return S_OK;
    // Each call appends, duplicates and empty texts included, so the order of the calls fixes each
    // name's index.
    theApp.m_vLevelNames.push_back(Text(info));
    ClientLog("AddLevelInfo: %s", Str(theApp.m_vLevelNames.back()));
    return S_OK;
}

HRESULT CStartGame::AddRoomInfo1(SHORT, SHORT sendtime, SHORT roomid) {
    if (Frozen(__func__)) return S_OK;
    theApp.m_nSendTime = sendtime;
    theApp.m_nRoomId = roomid;
    ClientLog("AddRoomInfo1: sendtime=%d room=%d", sendtime, roomid);
    return S_OK;
}

HRESULT CStartGame::SetMyID(LONG id) {
    if (Frozen(__func__)) return S_OK;
    for (PersonRecord* p : theApp.m_vPersons.List()) {
        // Ids are compared as unsigned 32-bit numbers, so an id of -1 looks for 4294967295. The
        // first match ends the search, and without one m_pMe stays as it was.
        if (p->id == uint32_t(id)) {
            theApp.m_pMe = p;
            break;
        }
    }
    ClientLog("SetMyID: %d -> %s", id, theApp.m_pMe ? "found" : "none");
    return S_OK;
}

HRESULT CStartGame::ShowInstantMessage(LONG, LONG, BIG_GAMESTR* message, SHORT) {
    // This asks for more than a window that exists: it must be the client's own frame class.
    if (!IsMainFrame(theApp.m_pMainWnd)) return S_OK;
    PlayNoticeSound("IDW_FINDMESSAGE");
    char text[200] = {};
    // At most 199 bytes go into the zeroed 200, so a terminator always remains. A null message
    // still shows a line, with empty text.
    if (message) std::memcpy(text, message->str, strnlen(message->str, 199));
    TextFormat format = DefaultTextFormat();
    format.m_crColor = 255;
    format.m_nStyle1 = 1;
    format.m_nStyle2 = 1;
    ShowPlainLine(format, text);
    return S_OK;
}

HRESULT CStartGame::SetPageUrl(GAMESTR* pageurl, GAMESTR* helpurl) {
    if (Frozen(__func__)) return S_OK;
    theApp.m_strPageUrl = Text(pageurl);
    theApp.m_strHelpUrl = Text(helpurl);
    ClientLog("SetPageUrl: %s | %s", Str(theApp.m_strPageUrl), Str(theApp.m_strHelpUrl));
    return S_OK;
}
