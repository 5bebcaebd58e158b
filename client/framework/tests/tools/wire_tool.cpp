// The client's packers, readers and hand file on a command line, for the independent Python checks.
//
//   vyn_wire_tool frames           one request per stdin line, one answer per stdout line:
//       seq N | login N                              -> ok
//       pack TYPE numbers...                         -> frame hex (fields in body order)
//       chat TYPE sender seat watch face color size s1 s2 s3 s4 s5 textlength text -> frame hex
//       read TYPE rest                               -> what the handler got, or dropped / ignored /
//       notcommon readchat rest                                -> chat sender seat watch face color size
//       s1..s5 length text
//   vyn_wire_tool handdump FILE    the hand file in the text form below, or "refused CAUSE"
//   vyn_wire_tool handsave FILE    writes the hand given on stdin in the text form below
//
// Texts and byte strings travel as hex, "-" when empty. The hand's text form, one item per line:
//   owner N / title T / subtype N / seats N /
//   person USER NICK <34 numbers in file order> SREMARK DREMARK CREMARK /
//   play HAND TRICK SEAT colour,value ...
#include "framework/chat_message.h"
#include "framework/hand_file.h"
#include "framework/table_messages.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Turns text requests into calls of the client's packers and readers, and hand files into text and
// back. main picks the mode; Frames then answers stdin line by line, its first word choosing
// between Pack, Chat, Read and ReadChat. Read hands the bytes to the dispatcher with a Printer as
// target, so the answer is the handler call itself. The seq and login requests set values outside
// this tool's own objects, so they have to come before the lines meant to use them. HandDump and
// HandSave share PersonNumbers, which keeps the order of a person's numbers the same both ways.
std::string Hex(const void* data, size_t n) {
    // The dash keeps an empty text visible as a word; without it the words after it would move up
    // one place.
    if (n == 0) return "-";
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        const BYTE b = static_cast<const BYTE*>(data)[i];
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::vector<BYTE> FromHex(const std::string& hex) {
    std::vector<BYTE> out;
    if (hex == "-") return out;
    // Takes two digits a step, so \"0aff\" gives 10 and 255. A single digit left at the end is
    // ignored.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(BYTE(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

template <size_t N> std::string FieldHex(const char (&field)[N]) {
    // Prints the whole array, with whatever follows the terminator, so leftover bytes in a field
    // can be seen too.
    return Hex(field, N);
}

std::string FrameHex(MessageBuffer m) {
    return Hex(m.GetFrame(), m.GetFrameLength());
}

long long Num(std::istringstream& in) {
    // A missing or malformed number gives 0, and so does each one after it, because the stream
    // stays failed. A request that ends early is therefore packed with zeros. The wide type holds
    // negative and unsigned 32-bit values alike; callers cast it to the field's type.
    long long v = 0;
    in >> v;
    return v;
}

std::string Pack(WORD type, std::istringstream& in) {
    switch (type) {
    case MSG_ENTER_TABLE: {
        EnterTableBody b;
        // The comma operator runs left to right, so the numbers are taken in the order they stand
        // on the line. As arguments of one function call they could be read in any order.
        b.m_nId = uint32_t(Num(in)), b.m_nDesk = int16_t(Num(in)), b.m_nSeat = int16_t(Num(in));
        b.m_nWatchNo = int16_t(Num(in)), b.m_nServiceType = int16_t(Num(in)),
        b.m_nGameType = int16_t(Num(in));
        b.m_nSubType = int16_t(Num(in));
        return FrameHex(PackEnterTable(b));
    }
    case MSG_LEAVE_BEFORE_START: {
        LeaveBeforeStartBody b;
        b.m_nId = uint32_t(Num(in)), b.m_nSeat = int16_t(Num(in));
        return FrameHex(PackLeaveBeforeStart(b));
    }
    case MSG_KEEP_ALIVE:
    // These carry no numbers, so the type alone makes the frame.
    case MSG_WATCH_KEEP_ALIVE: return FrameHex(PackKeepAlive(type));
    case MSG_PLAYER_EXIT:
    case MSG_EXIT_REQUEST: {
        IdMessageBody b;
        b.m_nId = uint32_t(Num(in)), b.m_nSeat = int16_t(Num(in)), b.m_nValue = int16_t(Num(in));
        // Both types share one body layout, and the type passed along is what tells the two frames
        // apart.
        return FrameHex(PackIdMessage(type, b));
    }
    case MSG_WATCHER_EXIT: {
        WatcherLeaveBody b;
        b.m_nId = uint32_t(Num(in)), b.m_nSeat = int16_t(Num(in)), b.m_nWatchNo = int16_t(Num(in));
        return FrameHex(PackWatcherLeave(b));
    }
    case MSG_EXIT_VOTE: {
        ExitVoteBody b;
        b.m_nId = uint32_t(Num(in)), b.m_nSeat = int16_t(Num(in)), b.m_nAskerId = uint32_t(Num(in));
        b.m_nAskerSeat = int16_t(Num(in)), b.m_nVote = int16_t(Num(in));
        return FrameHex(PackExitVote(b));
    }
    default: return "unknown";
    }
}

template <typename Message> std::string PackChatLine(Message& m, std::istringstream& in) {
    std::string face, text;
    ChatLineRecord& r = m.m_record;
    r.m_nSenderId = uint32_t(Num(in)), r.m_nSeat = int16_t(Num(in)), r.m_nWatchNo = int16_t(Num(in));
    in >> face;
    std::vector<BYTE> f = FromHex(face);
    // A face name longer than the field is cut, and one that fills it gets no terminator. An empty
    // name skips the copy, as the vector's data may then be null.
    if (!f.empty()) std::memcpy(r.m_szFaceName, f.data(), std::min(f.size(), sizeof r.m_szFaceName));
    r.m_crColor = COLORREF(Num(in)), r.m_nSize = int16_t(Num(in));
    r.m_nStyle1 = int16_t(Num(in)), r.m_nStyle2 = int16_t(Num(in)), r.m_nStyle3 = int16_t(Num(in));
    r.m_nStyle4 = int16_t(Num(in)), r.m_nStyle5 = int16_t(Num(in));
    // The length comes from the request, not from the text that follows, so a caller can ask for a
    // line where the two disagree.
    r.m_nTextLength = int16_t(Num(in));
    in >> text;
    std::vector<BYTE> t = FromHex(text);
    // Passing the size keeps zero bytes inside the text; without it the string would end at the
    // first one.
    m.m_strText = CString(reinterpret_cast<const char*>(t.data()), int(t.size()));
    // The branch not taken is not compiled for that message type, so each packer need only accept
    // its own class.
    if constexpr (std::is_same_v<Message, CVynChatMessage_InDesk>)
        return FrameHex(PackDeskChat(m));
    else
        return FrameHex(PackDeskChatOnStart(m));
}

std::string Chat(WORD type, std::istringstream& in) {
    if (type == MSG_DESK_CHAT) {
        CVynChatMessage_InDesk m;
        return PackChatLine(m, in);
    }
    // Any type other than MSG_DESK_CHAT ends up here, so a mistyped number gives a frame of this
    // kind rather than \"unknown\".
    CVynChatMessage_InDesk_OnStart m;
    return PackChatLine(m, in);
}

std::string Player(const PlayerInfoRecord& r) {
    std::ostringstream o;
    // The values have no labels, so a reader goes by position alone: moving or adding one shifts
    // the meaning of those after it. Both names are printed as hex, so a space in them cannot
    // split the line.
    o << r.id << ' ' << FieldHex(r.username) << ' ' << FieldHex(r.nickname) << ' ' << r.sex << ' '
      << r.headpicid << ' ' << r.ismember << ' ' << r.level << ' ' << r.priority << ' ' << r.forbidtype << ' '
      << r.money << ' ' << r.wealth << ' ' << r.extra1 << ' ' << r.extra2 << ' ' << r.extra3 << ' '
      << r.groupid << ' ' << r.ip << ' ' << r.proxyip << ' ' << r.networkspeed << ' ' << r.link_num << ' '
      << r.break_num << ' ' << r.startgame_num << ' ' << r.forceexit_num << ' ' << r.points << ' '
      << r.is_permit_watch << ' ' << r.gamescore << ' ' << r.winnum << ' ' << r.losenum << ' ' << r.equalnum
      << ' ' << r.score_level << ' ' << r.teamid << ' ' << r.status << ' ' << r.deskno << ' ' << r.seatno
      << ' ' << r.watchno;
    return o.str();
}

std::string Watcher(const WatcherInfoRecord& r) {
    std::ostringstream o;
    o << r.id << ' ' << FieldHex(r.username) << ' ' << FieldHex(r.nickname) << ' ' << r.sex << ' '
      << r.headpicid << ' ' << r.ip << ' ' << r.proxyip << ' ' << r.networkspeed << ' ' << r.watch_value1
      << ' ' << r.watch_value2 << ' ' << r.watch_value3 << ' ' << r.watch_value4 << ' ' << r.is_permit_watch
      << ' ' << r.gamescore << ' ' << r.winnum << ' ' << r.losenum << ' ' << r.equalnum << ' ' << r.status
      << ' ' << r.deskno << ' ' << r.seatno << ' ' << r.watchno;
    return o.str();
}

std::string Referee(const RefereeInfoRecord& r) {
    std::ostringstream o;
    o << r.id << ' ' << FieldHex(r.username) << ' ' << r.kind << ' ' << r.status << ' ' << r.deskno << ' '
      << r.watchno;
    return o.str();
}

// Writes each handler call as one line.
class Printer : public vyn::TableMessageTarget {
public:
    // Read makes a new Printer for each request, so this holds the output of one message only.
    std::ostringstream out;

    void OnPersonState(DWORD id, short kind, short state) override {
        out << "OnPersonState " << id << ' ' << kind << ' ' << state;
    }
    void OnStartFailure(short code, short cause, DWORD id) override {
        out << "OnStartFailure " << code << ' ' << cause << ' ' << id;
    }
    void ExitCannotConnect() override { out << "ExitCannotConnect"; }
    void OnPlayerList(const std::vector<PlayerInfoRecord>& rs) override { List("OnPlayerList", rs, Player); }
    void OnWatcherList(const std::vector<WatcherInfoRecord>& rs) override {
        List("OnWatcherList", rs, Watcher);
    }
    void OnRefereeList(const std::vector<RefereeInfoRecord>& rs) override {
        List("OnRefereeList", rs, Referee);
    }
    // Both overloads print the same name; the number of values tells them apart, 34 for a player
    // record and 21 for a watcher record.
    void OnWatcherEntered(const PlayerInfoRecord& r) override { out << "OnWatcherEntered " << Player(r); }
    void OnWatcherEntered(const WatcherInfoRecord& r) override { out << "OnWatcherEntered " << Watcher(r); }
    void OnRefereeEntered(const RefereeInfoRecord& r) override { out << "OnRefereeEntered " << Referee(r); }
    void OnLoginReply(const LoginReply& r) override {
        out << "OnLoginReply " << r.m_nLoginValue << ' ' << r.m_nFirstSequence << ' ' << r.m_nRecvSequence;
    }
    void OnPlayerOffline(DWORD id) override { out << "OnPlayerOffline " << id; }
    void OnPlayerExit(DWORD id, short reason) override { out << "OnPlayerExit " << id << ' ' << reason; }
    void OnWatcherLeft(DWORD id) override { out << "OnWatcherLeft " << id; }
    void OnExitVoteRequest(DWORD id) override { out << "OnExitVoteRequest " << id; }
    void OnExitVoteResult(DWORD id, short vote) override { out << "OnExitVoteResult " << id << ' ' << vote; }
    void OnFinishHandFirst(DWORD id) override { out << "OnFinishHandFirst " << id; }
    void OnRefereeLeft(DWORD id) override { out << "OnRefereeLeft " << id; }

private:
    template <typename R, typename F> void List(const char* name, const std::vector<R>& rs, F line) {
        // The count comes first, so an empty list still prints a line, such as \"OnPlayerList 0\".
        out << name << ' ' << rs.size();
        for (const R& r : rs) out << " | " << line(r);
    }
};

std::string Read(WORD type, const std::string& hex) {
    std::vector<BYTE> rest = FromHex(hex);
    // The bytes in a block of exactly their size, so the sanitizers see a read past them.
    std::vector<BYTE> exact(rest);
    // FromHex grows its vector step by step and may leave spare capacity, where a read just past
    // the end could go unnoticed.
    exact.shrink_to_fit();
    Printer p;
    switch (vyn::DispatchCommonMessage(type, vyn::BodyOfRest(exact), p)) {
    case vyn::Dispatched::kHandled: return p.out.str();
    case vyn::Dispatched::kDropped: return "dropped";
    case vyn::Dispatched::kIgnored: return "ignored";
    case vyn::Dispatched::kNotCommon: return "notcommon";
    }
    // Reached only if the dispatcher returns a value outside the four cases.
    return "?";
}

std::string ReadChat(const std::string& hex) {
    std::vector<BYTE> rest = FromHex(hex);
    CVynChatMessage_InDesk m;
    if (!UnpackChatLine(m, rest.data(), rest.size())) return "dropped";
    const ChatLineRecord& r = m.m_record;
    std::ostringstream o;
    // The stored length and the text are printed separately, the text by its real size, so a
    // difference between them stays visible.
    o << "chat " << r.m_nSenderId << ' ' << r.m_nSeat << ' ' << r.m_nWatchNo << ' '
      << FieldHex(r.m_szFaceName) << ' ' << r.m_crColor << ' ' << r.m_nSize << ' ' << r.m_nStyle1 << ' '
      << r.m_nStyle2 << ' ' << r.m_nStyle3 << ' ' << r.m_nStyle4 << ' ' << r.m_nStyle5 << ' '
      << r.m_nTextLength << ' ' << Hex(m.m_strText.GetString(), size_t(m.m_strText.GetLength()));
    return o.str();
}

int Frames() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string cmd;
        in >> cmd;
        if (cmd == "seq") {
            // Settings are answered too, so a caller can always read one line for each line sent.
            vyn::SetSequenceCounter(DWORD(Num(in)));
            std::cout << "ok\n";
        } else if (cmd == "login") {
            vyn::SetLoginValue(DWORD(Num(in)));
            std::cout << "ok\n";
        } else if (cmd == "pack") {
            std::cout << Pack(WORD(Num(in)), in) << '\n';
        } else if (cmd == "chat") {
            std::cout << Chat(WORD(Num(in)), in) << '\n';
        } else if (cmd == "read") {
            WORD type = WORD(Num(in));
            std::string hex;
            in >> hex;
            std::cout << Read(type, hex) << '\n';
        } else if (cmd == "readchat") {
            std::string hex;
            in >> hex;
            std::cout << ReadChat(hex) << '\n';
        } else {
            // An empty line ends up here as well, since its first word is empty.
            std::cout << "unknown\n";
        }
        // Output to a pipe is normally held back in a buffer; a caller that waits for this answer
        // before sending its next request would otherwise hang.
        std::cout.flush();
    }
    return 0;
}

// The person entry's numbers in file order.
template <typename F> void PersonNumbers(PersonRecord& p, F f) {
    // f decides the direction: HandDump passes one that takes a value and prints it, HandSave one
    // that takes a reference and fills the field. The order is part of both the text form and the
    // agreement between the two.
    f(p.ip), f(p.proxyip), f(p.id), f(p.sex), f(p.priority), f(p.forbidtype), f(p.headpicid), f(p.ismember);
    f(p.level), f(p.wealth), f(p.money), f(p.extra1), f(p.extra2), f(p.extra3), f(p.groupid),
        f(p.networkspeed);
    f(p.link_num), f(p.break_num), f(p.startgame_num), f(p.forceexit_num), f(p.points), f(p.is_permit_watch);
    f(p.gamescore), f(p.winnum), f(p.losenum), f(p.equalnum), f(p.score_level), f(p.teamid), f(p.status);
    f(p.deskno), f(p.seatno), f(p.watchno), f(p.ismyfriend), f(p.ismydislike);
}

template <size_t N> std::string TextHex(const char (&field)[N]) {
    // Stops at the terminator, or at the end of the array if there is none.
    return Hex(field, strnlen(field, N));
}

int HandDump(const char* path) {
    CFile file;
    // Open reports failure by its result instead of throwing. A refusal is a regular answer on
    // stdout, so the exit code stays 0 here and below.
    if (!file.Open(path, CFile::modeRead)) {
        std::cout << "refused open\n";
        return 0;
    }
    CHandStorage hand;
    try {
        CArchive ar(&file, CArchive::load);
        hand.Serialize(ar);
    } catch (CArchiveException* e) {
        // Causes other than endOfFile are all reported as corrupt. No part of the hand has been
        // printed yet, so a refused file gives just this line.
        std::cout << "refused " << (e->m_cause == CArchiveException::endOfFile ? "truncated" : "corrupt")
                  << '\n';
        e->Delete();
        return 0;
    }
    std::cout << "owner " << hand.m_nOwnerId << "\ntitle "
              << Hex(hand.m_strHandTitle.GetString(), size_t(hand.m_strHandTitle.GetLength())) << "\nsubtype "
              << hand.m_nHandSubType << "\nseats " << hand.m_nHandSeatCount << '\n';
    for (PersonRecord& p : hand.m_vHandPersons) {
        std::cout << "person " << TextHex(p.username) << ' ' << TextHex(p.nickname);
        // The cast makes a field of character type print as a number, and fits signed and unsigned
        // 32-bit values alike.
        PersonNumbers(p, [](auto v) { std::cout << ' ' << int64_t(v); });
        std::cout << ' ' << TextHex(p.m_sSRemark) << ' ' << TextHex(p.m_sDRemark) << ' '
                  << TextHex(p.m_sCRemark) << '\n';
    }
    for (const PlayRecord& play : hand.m_vHandPlays) {
        std::cout << "play " << play.m_nHandNo << ' ' << play.m_nTrickNo << ' ' << play.m_nSeat;
        for (card c : play.m_vCards) std::cout << ' ' << c.m_nColor << ',' << c.m_nValue;
        std::cout << '\n';
    }
    return 0;
}

template <size_t N> void SetText(char (&field)[N], const std::string& hex) {
    std::vector<BYTE> t = FromHex(hex);
    // Clearing first and copying at most N - 1 bytes guarantees a terminator: a 10-byte field
    // keeps 9 bytes of a longer text.
    std::memset(field, 0, N);
    if (!t.empty()) std::memcpy(field, t.data(), std::min(t.size(), N - 1));
}

int HandSave(const char* path) {
    CHandStorage hand;
    std::string line;
    // Single items may come in any order, and a repeated one overwrites the earlier. Persons and
    // plays are appended in the order given, and lines with an unknown first word are skipped.
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string item, a, b;
        in >> item;
        if (item == "owner") hand.m_nOwnerId = int32_t(Num(in));
        if (item == "subtype") hand.m_nHandSubType = int16_t(Num(in));
        if (item == "seats") hand.m_nHandSeatCount = int16_t(Num(in));
        if (item == "title") {
            in >> a;
            std::vector<BYTE> t = FromHex(a);
            hand.m_strHandTitle = CString(reinterpret_cast<const char*>(t.data()), int(t.size()));
        }
        if (item == "person") {
            PersonRecord p;
            in >> a >> b;
            SetText(p.username, a), SetText(p.nickname, b);
            // The reference lets the lambda write into p, and the cast narrows each number to that
            // field's own type.
            PersonNumbers(p, [&](auto& v) { v = std::remove_reference_t<decltype(v)>(Num(in)); });
            std::string s, d, c;
            in >> s >> d >> c;
            SetText(p.m_sSRemark, s), SetText(p.m_sDRemark, d), SetText(p.m_sCRemark, c);
            hand.m_vHandPersons.push_back(p);
        }
        if (item == "play") {
            PlayRecord play;
            play.m_nHandNo = int16_t(Num(in)), play.m_nTrickNo = int16_t(Num(in)),
            play.m_nSeat = int16_t(Num(in));
            std::string cv;
            // Reads to the end of the line, so a play without cards is stored as a pass. \"4,17\"
            // becomes colour 4, value 17.
            while (in >> cv) {
                const size_t comma = cv.find(',');
                play.m_vCards.push_back(
                    card{std::stoi(cv.substr(0, comma)), std::stoi(cv.substr(comma + 1))});
            }
            hand.m_vHandPlays.push_back(play);
        }
    }
    // The file is created only after all input is read, so a malformed number that throws above
    // leaves an existing file untouched.
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    hand.Serialize(ar);
    // The archive is closed first because it still has to flush its buffer into the open file.
    ar.Close();
    file.Close();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "frames") return Frames();
    // A file command without its path falls through to the usage text and exit code 2.
    if (cmd == "handdump" && argc > 2) return HandDump(argv[2]);
    if (cmd == "handsave" && argc > 2) return HandSave(argv[2]);
    std::fprintf(stderr, "usage: vyn_wire_tool frames | handdump FILE | handsave FILE\n");
    return 2;
}
