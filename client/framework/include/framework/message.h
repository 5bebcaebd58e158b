// Frames exchanged with the game server: a 32-byte header, the body and a 17-byte trailer, every number in
// network byte order. The digests catch damaged and stray frames; they are no authentication, since the fixed
// words ship with every client and the login value arrives in an unchecked message.
#pragma once

#include "framework/check_values.h"
#include "framework/md5.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

struct MessageHeader {
    WORD m_nType;
    WORD m_nReserved;
    DWORD m_nLength; // body length + 17
    DWORD m_nSequence;
    MessageDigest m_digest; // header digest and its zero byte
    BYTE m_reserved[3];
};
static_assert(sizeof(MessageHeader) == 32);
static_assert(offsetof(MessageHeader, m_nLength) == 4 && offsetof(MessageHeader, m_nSequence) == 8);
static_assert(offsetof(MessageHeader, m_digest) == 12 && offsetof(MessageHeader, m_reserved) == 29);

namespace vyn {

constexpr size_t kHeaderBytes = sizeof(MessageHeader);
constexpr size_t kTrailerBytes = sizeof(MessageDigest);

// Keyed trailers mix in the sequence field and the login value; fixed ones only the check words.
enum class TrailerKind { Keyed, Fixed };

// What the digests mix in besides the frame's own bytes. The client uses the process's (ProcessFrameKeys); a
// server passes each connection's own.
struct FrameKeys {
    CheckValues values;
    DWORD loginValue;
};
FrameKeys ProcessFrameKeys(); // throws SettingsError when the check values cannot be read

// The process's login value and outgoing sequence counter, both set from the login reply.
void SetLoginValue(DWORD value);
DWORD GetLoginValue();
void SetSequenceCounter(DWORD value);
DWORD GetSequenceCounter();

// Turns a header in host order into the header as sent, with the given sequence number and its digest.
void SealHeader(MessageHeader& header, DWORD sequence, const CheckValues& values);

// Trailer of a body given in one or two parts laid one after the other.
MessageDigest KeyedTrailer(std::span<const BYTE> part1, std::span<const BYTE> part2,
                           const BYTE sequenceField[4], const FrameKeys& keys);
MessageDigest FixedTrailer(std::span<const BYTE> part1, std::span<const BYTE> part2,
                           const CheckValues& values);

// Received types whose trailer the client does not check.
bool IsCheckExempt(WORD type);
// Whether rest (body, then trailer) ends in its body's trailer; false when it is shorter than a trailer.
bool TrailerMatches(std::span<const BYTE> rest, TrailerKind kind, DWORD sequence, const FrameKeys& keys);

} // namespace vyn

// One frame, owned: header, body, trailer and one unsent zero byte.
class MessageBuffer {
public:
    MessageBuffer() = default;
    // The header as HeaderToNet left it and its length in the frame (32: kHeaderBytes); the body in network
    // order.
    MessageBuffer(const MessageHeader& header, size_t headerLength, const void* body, size_t bodyLength,
                  vyn::TrailerKind kind);
    MessageBuffer(const MessageHeader& header, size_t headerLength, const void* part1, size_t length1,
                  const void* part2, size_t length2, vyn::TrailerKind kind);
    // Header only: the keyed trailer over the empty body.
    MessageBuffer(const MessageHeader& header, size_t headerLength);
    MessageBuffer(const MessageHeader& header, size_t headerLength, std::span<const BYTE> part1,
                  std::span<const BYTE> part2, vyn::TrailerKind kind, const vyn::FrameKeys& keys);

    BYTE* GetFrame() { return m_pFrame.get(); }
    // Bytes to send: header length + body length + 17 (49 + body length; 32 for the header copy HeaderToNet
    // leaves).
    size_t GetFrameLength() const { return m_nLength; }

private:
    friend void HeaderToNet(MessageHeader& header, MessageBuffer& out);

    std::unique_ptr<BYTE[]> m_pFrame;
    size_t m_nLength = 0;
};

DWORD NextSequence();
// Type and length to network order, the next sequence number, the header digest; out gets a copy.
void HeaderToNet(MessageHeader& header, MessageBuffer& out);
void HeaderToHost(MessageHeader& header);

// Keyed trailer (sequenceField: the 4 bytes the header sends) and fixed trailer, with the process's keys.
void ComputeMessageCheck(MessageDigest& digest, const BYTE sequenceField[4], size_t bodyLength,
                         const void* body);
void ComputeMessageCheck(MessageDigest& digest, size_t bodyLength, const void* body);

inline MessageBuffer BuildMessage(const MessageHeader& header, size_t headerLength, const void* body,
                                  size_t bodyLength, vyn::TrailerKind kind) {
    return MessageBuffer(header, headerLength, body, bodyLength, kind);
}
inline MessageBuffer BuildMessage(const MessageHeader& header, size_t headerLength, const void* part1,
                                  size_t length1, const void* part2, size_t length2, vyn::TrailerKind kind) {
    return MessageBuffer(header, headerLength, part1, length1, part2, length2, kind);
}
inline MessageBuffer BuildMessage(const MessageHeader& header, size_t headerLength) {
    return MessageBuffer(header, headerLength);
}
// For the keep-alives: HeaderToNet on a host-order header with length 17, then the header-only form.
MessageBuffer BuildHeaderOnlyMessage(MessageHeader& header);

// header in host order (its sequence number is the one the trailer must carry); rest is body and trailer.
// 1 when the type is exempt or the trailer matches, else 0; a rest shorter than the trailer is 0.
BOOL VerifyMessageCheck(const MessageHeader& header, DWORD restLength, const void* rest);
