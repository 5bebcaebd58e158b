#include "framework/message.h"

#include <algorithm>
#include <cstring>

namespace vyn {
namespace {

// Read when a Keyed trailer is built or checked, so a new value leaves frames already built as
// they were.
DWORD g_nLoginValue = 0;
// The last number given out, not the next one: after SetSequenceCounter(41) the next HeaderToNet
// sends 42.
DWORD g_nSequenceCounter = 0;

void PutBE32(BYTE* p, DWORD v) {
    v = htonl(v);
    std::memcpy(p, &v, 4);
}

void Hash(CMD5Checksum& md5, std::span<const BYTE> part) {
    // An empty part may have a null data pointer, so it never reaches Update; it adds nothing to
    // the digest anyway.
    if (!part.empty()) md5.Update(part.data(), part.size());
}

MessageDigest Finish(CMD5Checksum& md5, const BYTE* tail, size_t tailLength) {
    md5.Update(tail, tailLength);
    MessageDigest d;
    md5.Final(d.m_digest);
    d.m_nZero = 0;
    return d;
}

std::span<const BYTE> Bytes(const void* p, size_t n) {
    return n ? std::span<const BYTE>(static_cast<const BYTE*>(p), n) : std::span<const BYTE>();
}

} // namespace

FrameKeys ProcessFrameKeys() {
    return FrameKeys{GetCheckValues(), g_nLoginValue};
}

void SetLoginValue(DWORD value) {
    g_nLoginValue = value;
}
DWORD GetLoginValue() {
    return g_nLoginValue;
}
void SetSequenceCounter(DWORD value) {
    g_nSequenceCounter = value;
}
DWORD GetSequenceCounter() {
    return g_nSequenceCounter;
}

// Converts a host-order header in place, so it must run once per header: on a little-endian
// machine a second run would turn type 1502, sent as 05 DE, back again.
void SealHeader(MessageHeader& header, DWORD sequence, const CheckValues& values) {
    header.m_nType = htons(header.m_nType);
    header.m_nReserved = 0;
    header.m_nLength = htonl(header.m_nLength);
    header.m_nSequence = htonl(sequence);
    // Type, length and sequence as sent, then the header constant.
    BYTE input[14];
    std::memcpy(input, &header.m_nType, 2);
    std::memcpy(input + 2, &header.m_nLength, 4);
    std::memcpy(input + 6, &header.m_nSequence, 4);
    std::memcpy(input + 10, values.headerConstant, 4);
    MD5Digest(input, sizeof input, header.m_digest);
    header.m_digest.m_nZero = 0;
    std::memset(header.m_reserved, 0, sizeof header.m_reserved);
}

// Hashes both parts and then sequence, wordA and login value. MD5 sees one stream, so a body split
// in two gives the same trailer as the joined body that TrailerMatches hashes. sequenceField must
// already be in network order.
MessageDigest KeyedTrailer(std::span<const BYTE> part1, std::span<const BYTE> part2,
                           const BYTE sequenceField[4], const FrameKeys& keys) {
    CMD5Checksum md5;
    Hash(md5, part1);
    Hash(md5, part2);
    BYTE tail[12];
    std::memcpy(tail, sequenceField, 4);
    PutBE32(tail + 4, keys.values.wordA);
    PutBE32(tail + 8, keys.loginValue);
    return Finish(md5, tail, sizeof tail);
}

// Depends on the body and three check words alone, so equal bodies get equal trailers whatever the
// sequence number or login value.
MessageDigest FixedTrailer(std::span<const BYTE> part1, std::span<const BYTE> part2,
                           const CheckValues& values) {
    CMD5Checksum md5;
    Hash(md5, part1);
    Hash(md5, part2);
    BYTE tail[12];
    PutBE32(tail, values.wordB);
    PutBE32(tail + 4, values.wordA);
    PutBE32(tail + 8, values.wordC);
    return Finish(md5, tail, sizeof tail);
}

// Expects the type in host order. The list must stay ascending for the binary search, and a new
// entry changes the count in the assertion.
bool IsCheckExempt(WORD type) {
    static constexpr WORD kExempt[] = {1502, 1503, 1504, 1506, 1507, 1509, 1510, 1511, 1516,
                                       1527, 1533, 2502, 2503, 2504, 2506, 2507, 2509, 2510,
                                       2511, 2516, 2527, 2533, 2551, 2556, 2557, 2559, 2561};
    static_assert(std::size(kExempt) == 27 && std::is_sorted(std::begin(kExempt), std::end(kExempt)));
    return std::binary_search(std::begin(kExempt), std::end(kExempt), type);
}

bool TrailerMatches(std::span<const BYTE> rest, TrailerKind kind, DWORD sequence, const FrameKeys& keys) {
    // Keeps the unsigned subtraction below from wrapping. A rest of exactly kTrailerBytes is
    // accepted and means an empty body.
    if (rest.size() < kTrailerBytes) return false;
    std::span<const BYTE> body = rest.first(rest.size() - kTrailerBytes);
    BYTE sequenceField[4];
    PutBE32(sequenceField, sequence);
    MessageDigest expected = kind == TrailerKind::Keyed ? KeyedTrailer(body, {}, sequenceField, keys)
                                                        : FixedTrailer(body, {}, keys.values);
    // The trailer's zero byte is not compared.
    return std::memcmp(expected.m_digest, rest.data() + body.size(), sizeof expected.m_digest) == 0;
}

} // namespace vyn

using namespace vyn;

MessageBuffer::MessageBuffer(const MessageHeader& header, size_t headerLength, std::span<const BYTE> part1,
                             std::span<const BYTE> part2, TrailerKind kind, const FrameKeys& keys) {
    // The frame holds the header's first headerLength bytes, never more than the header has.
    const size_t head = std::min(headerLength, sizeof header);
    const size_t body = part1.size() + part2.size();
    m_nLength = head + body + kTrailerBytes;
    m_pFrame = std::make_unique<BYTE[]>(m_nLength + 1); // zeroed, so the unsent last byte is 0
    BYTE* p = m_pFrame.get();
    std::memcpy(p, &header, head);
    if (!part1.empty()) std::memcpy(p + head, part1.data(), part1.size());
    if (!part2.empty()) std::memcpy(p + head + part1.size(), part2.data(), part2.size());
    const BYTE* sequenceField = reinterpret_cast<const BYTE*>(&header.m_nSequence);
    MessageDigest trailer = kind == TrailerKind::Keyed ? KeyedTrailer(part1, part2, sequenceField, keys)
                                                       : FixedTrailer(part1, part2, keys.values);
    std::memcpy(p + head + body, &trailer, kTrailerBytes);
}

MessageBuffer::MessageBuffer(const MessageHeader& header, size_t headerLength, const void* body,
                             size_t bodyLength, TrailerKind kind)
    : MessageBuffer(header, headerLength, Bytes(body, bodyLength), {}, kind, ProcessFrameKeys()) {}

MessageBuffer::MessageBuffer(const MessageHeader& header, size_t headerLength, const void* part1,
                             size_t length1, const void* part2, size_t length2, TrailerKind kind)
    : MessageBuffer(header, headerLength, Bytes(part1, length1), Bytes(part2, length2), kind,
                    ProcessFrameKeys()) {}

MessageBuffer::MessageBuffer(const MessageHeader& header, size_t headerLength)
    : MessageBuffer(header, headerLength, {}, {}, TrailerKind::Keyed, ProcessFrameKeys()) {}

DWORD NextSequence() {
    return ++g_nSequenceCounter;
}

void HeaderToNet(MessageHeader& header, MessageBuffer& out) {
    const CheckValues& values = GetCheckValues(); // before a sequence number is drawn
    SealHeader(header, NextSequence(), values);
    out.m_nLength = kHeaderBytes;
    out.m_pFrame = std::make_unique<BYTE[]>(kHeaderBytes);
    std::memcpy(out.m_pFrame.get(), &header, kHeaderBytes);
}

void HeaderToHost(MessageHeader& header) {
    header.m_nType = ntohs(header.m_nType);
    header.m_nLength = ntohl(header.m_nLength);
    header.m_nSequence = ntohl(header.m_nSequence);
}

void ComputeMessageCheck(MessageDigest& digest, const BYTE sequenceField[4], size_t bodyLength,
                         const void* body) {
    digest = KeyedTrailer(Bytes(body, bodyLength), {}, sequenceField, ProcessFrameKeys());
}

void ComputeMessageCheck(MessageDigest& digest, size_t bodyLength, const void* body) {
    digest = FixedTrailer(Bytes(body, bodyLength), {}, GetCheckValues());
}

MessageBuffer BuildHeaderOnlyMessage(MessageHeader& header) {
    MessageBuffer copy;
    HeaderToNet(header, copy);
    return MessageBuffer(header, kHeaderBytes);
}

BOOL VerifyMessageCheck(const MessageHeader& header, DWORD restLength, const void* rest) {
    // Exempt types pass before rest is looked at, so even a null or short rest gives TRUE for
    // them.
    if (IsCheckExempt(header.m_nType)) return TRUE;
    if (!rest || restLength < kTrailerBytes) return FALSE;
    return TrailerMatches(Bytes(rest, restLength), TrailerKind::Keyed, header.m_nSequence,
                          ProcessFrameKeys());
}
