#include "framework/chat_message.h"

#include "platform/text.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace vyn;

namespace {

// Array references accept only 20-byte face fields, so sizeof gives the field's size and not a
// pointer's.
void CopyFace(char (&dst)[20], const char (&src)[20]) {
    plat::CopyBounded(dst, sizeof dst, src, sizeof src);
}

template <typename Message> MessageBuffer PackChat(Message& m, WORD type, TrailerKind kind) {
    // The count decides both the bytes sent and the header length, so the two always agree. A negative
    // length from a careless caller sends the NUL alone.
    ChatLineRecord& r = m.m_record;
    if (r.m_nTextLength < 0) r.m_nTextLength = 0;
    m.m_nSendBytes = r.m_nTextLength + 1;
    if (m.m_nSendBytes >= kMaxChatTextBytes) {
        m.m_nSendBytes = kMaxChatTextBytes;
        r.m_nTextLength = kMaxChatTextBytes - 1;
    }
    std::vector<BYTE> text(size_t(m.m_nSendBytes), 0); // the last byte stays the NUL
    std::memcpy(text.data(), m.m_strText.GetString(),
                std::min(size_t(m.m_strText.GetLength()), text.size() - 1));

    MessageHeader header{};
    header.m_nType = type;
    header.m_nLength = DWORD(m.GetBodySize() + kTrailerBytes);
    MessageBuffer copy;
    HeaderToNet(header, copy);
    ChatLineRecord wire = r;
    wire.m_nZero = 0;
    wire.ToNet();
    return BuildMessage(header, kHeaderBytes, &wire, sizeof wire, text.data(), text.size(), kind);
}

} // namespace

// Sets the format fields alone; the sender id and text length keep their values. CopyChatFormat
// also takes the sender, but not the length.
void DefaultChatFormat(ChatLineRecord& record) {
    const TextFormat f = DefaultTextFormat();
    CopyFace(record.m_szFaceName, f.m_szFaceName);
    record.m_crColor = f.m_crColor;
    record.m_nSize = f.m_nSize;
    record.m_nStyle1 = f.m_nStyle1, record.m_nStyle2 = f.m_nStyle2, record.m_nStyle3 = f.m_nStyle3;
    record.m_nStyle4 = f.m_nStyle4, record.m_nStyle5 = f.m_nStyle5;
}

void CopyChatFormat(ChatLineRecord& record, const ChatLineRecord& from) {
    record.m_nSenderId = from.m_nSenderId;
    CopyFace(record.m_szFaceName, from.m_szFaceName);
    record.m_nSize = from.m_nSize;
    record.m_crColor = from.m_crColor;
    record.m_nStyle1 = from.m_nStyle1, record.m_nStyle2 = from.m_nStyle2, record.m_nStyle3 = from.m_nStyle3;
    record.m_nStyle4 = from.m_nStyle4, record.m_nStyle5 = from.m_nStyle5;
}

void TextFormatFromChatLine(const ChatLineRecord& record, TextFormat& out) {
    out.m_nSenderId = record.m_nSenderId;
    out.m_nReserved = 0;
    CopyFace(out.m_szFaceName, record.m_szFaceName);
    out.m_nSize = record.m_nSize;
    out.m_crColor = record.m_crColor;
    out.m_nStyle1 = record.m_nStyle1, out.m_nStyle2 = record.m_nStyle2, out.m_nStyle3 = record.m_nStyle3;
    out.m_nStyle4 = record.m_nStyle4, out.m_nStyle5 = record.m_nStyle5;
}

MessageBuffer PackDeskChat(CVynChatMessage_InDesk& message) {
    return PackChat(message, MSG_DESK_CHAT, TrailerKind::Keyed);
}

MessageBuffer PackDeskChatOnStart(CVynChatMessage_InDesk_OnStart& message) {
    return PackChat(message, MSG_DESK_CHAT_ON_START, TrailerKind::Fixed);
}

BOOL UnpackChatLine(CVynChatMessage_InDesk& message, const void* rest, size_t restLength) {
    // Record and trailer must both fit; the text between them may be empty.
    if (!rest || restLength < kChatRecordBytes + kTrailerBytes) return FALSE;
    std::vector<BYTE> copy(static_cast<const BYTE*>(rest), static_cast<const BYTE*>(rest) + restLength);
    copy.back() = 0; // the trailer's zero byte
    BodyReader body(BodyOfRest(copy));
    ChatLineRecord record;
    // The record is read into a local, so a failed read leaves the message untouched.
    if (!body.Read(record)) return FALSE;
    std::span<const BYTE> text = body.Bytes(body.Left());
    const char* chars = reinterpret_cast<const char*>(text.data());
    message.m_record = record;
    // The text ends at its first NUL or at the end of the bytes; the received m_nTextLength plays
    // no part.
    message.m_strText = text.empty() ? CString() : CString(chars, int(strnlen(chars, text.size())));
    message.m_nSendBytes = int32_t(text.size());
    return TRUE;
}
