// Chat lines at the table: a fixed 48-byte record that carries the sender and the text format, then the
// text and its NUL, at most 400 bytes. TextFormat is how every shown line is formatted, system lines too.
#pragma once

#include "framework/message.h"
#include "records/body_reader.h"

#include "platform/mfc/cstring.h"

#include <cstddef>
#include <cstdint>
#include <span>

enum ChatMessageType : WORD {
    MSG_DESK_CHAT_ON_START = 1509, // before the game starts; fixed trailer
    MSG_DESK_CHAT = 1521,          // keyed trailer
    MSG_WATCH_DESK_CHAT_ON_START = 2509,
    MSG_WATCH_DESK_CHAT = 2521,
    MSG_WATCH_CHAT = 2559,
};

// The format of one shown line; the chat control reads it by address.
struct TextFormat {
    uint32_t m_nSenderId = 0; // 0 for system lines
    int32_t m_nReserved = 0;  // 0 in every format the client builds
    char m_szFaceName[20] = "宋体";
    COLORREF m_crColor = 0;
    int16_t m_nSize = 9;
    int16_t m_nStyle1 = 0, m_nStyle2 = 0, m_nStyle3 = 0, m_nStyle4 = 0, m_nStyle5 = 0;
};
static_assert(sizeof(TextFormat) == 44);
static_assert(offsetof(TextFormat, m_szFaceName) == 8 && offsetof(TextFormat, m_crColor) == 28);
static_assert(offsetof(TextFormat, m_nSize) == 32 && offsetof(TextFormat, m_nStyle1) == 34);
static_assert(offsetof(TextFormat, m_nStyle5) == 42);

// A format with every default: face "宋体", size 9, black, styles 0, sender 0.
inline TextFormat DefaultTextFormat() {
    return TextFormat{};
}

// The first 48 bytes of every chat body, big-endian on the wire.
struct ChatLineRecord {
    uint32_t m_nSenderId = 0;
    int16_t m_nSeat = 0; // the sender's server seat
    int16_t m_nWatchNo = 0;
    char m_szFaceName[20] = {}; // NUL-terminated, at most 19 characters
    COLORREF m_crColor = 0;
    int16_t m_nSize = 0;
    int16_t m_nStyle1 = 0, m_nStyle2 = 0, m_nStyle3 = 0, m_nStyle4 = 0, m_nStyle5 = 0;
    int16_t m_nTextLength = 0; // text characters, at most 399
    int16_t m_nZero = 0;

    void ToHost() {
        vyn::SwapAll(m_nSenderId, m_nSeat, m_nWatchNo, m_crColor, m_nSize, m_nStyle1, m_nStyle2, m_nStyle3,
                     m_nStyle4, m_nStyle5, m_nTextLength, m_nZero);
    }
    void ToNet() { ToHost(); }
};
static_assert(sizeof(ChatLineRecord) == 48);
static_assert(offsetof(ChatLineRecord, m_nSeat) == 4 && offsetof(ChatLineRecord, m_nWatchNo) == 6);
static_assert(offsetof(ChatLineRecord, m_szFaceName) == 8 && offsetof(ChatLineRecord, m_crColor) == 28);
static_assert(offsetof(ChatLineRecord, m_nSize) == 32 && offsetof(ChatLineRecord, m_nStyle1) == 34);
static_assert(offsetof(ChatLineRecord, m_nTextLength) == 44 && offsetof(ChatLineRecord, m_nZero) == 46);

constexpr size_t kChatRecordBytes = sizeof(ChatLineRecord);
constexpr int kMaxChatTextBytes = 400; // the text and its NUL

// The format part of a chat record (face, colour, size, styles) set to the TextFormat defaults.
void DefaultChatFormat(ChatLineRecord& record);
// Sender id, face (at most 19 characters), size, colour and the five styles.
void CopyChatFormat(ChatLineRecord& record, const ChatLineRecord& from);
void TextFormatFromChatLine(const ChatLineRecord& record, TextFormat& out);

// MSG_DESK_CHAT, and MSG_DESK_CHAT_ON_START before the game starts: the same members, only the trailer
// differs. m_nTextLength is the number of text bytes of m_strText the sender wants to send.
class CVynChatMessage_InDesk {
public:
    virtual ~CVynChatMessage_InDesk() = default;
    // 48 + the number of text bytes to send.
    virtual int GetBodySize() const { return int(kChatRecordBytes) + m_nSendBytes; }
    virtual void DoNothing(int) {}

    ChatLineRecord m_record;
    CString m_strText;
    int32_t m_nSendBytes = 0;
};

class CVynChatMessage_InDesk_OnStart {
public:
    virtual ~CVynChatMessage_InDesk_OnStart() = default;
    virtual int GetBodySize() const { return int(kChatRecordBytes) + m_nSendBytes; }
    virtual void DoNothing(int) {}

    ChatLineRecord m_record;
    CString m_strText;
    int32_t m_nSendBytes = 0;
};

// The whole frame. The text bytes sent are m_nTextLength + 1, at most 400 (then m_nTextLength becomes 399
// and the 400th byte is the NUL); the header gets the length 48 + text bytes + 17 from that same count, so
// GetFrameLength() is 48 + text bytes + 49. Text the string does not hold is sent as 0.
MessageBuffer PackDeskChat(CVynChatMessage_InDesk& message);
MessageBuffer PackDeskChatOnStart(CVynChatMessage_InDesk_OnStart& message);

// Fills message from the rest (body, then trailer) of a received chat line, working on its own copy of the
// bytes, which are valid only while the network event lasts. FALSE, with message untouched, when the rest is
// shorter than 48 + 17 bytes; the text runs to its NUL and never past the end of the body.
BOOL UnpackChatLine(CVynChatMessage_InDesk& message, const void* rest, size_t restLength);
