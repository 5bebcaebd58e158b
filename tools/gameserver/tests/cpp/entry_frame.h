// The table window's entry message as the client sends it: person id, desk, seat, watcher number (-1 for a
// player) and zeros, with the fixed trailer.
#pragma once

#include "framework/message.h"

#include <arpa/inet.h>
#include <cstring>

namespace gameserver::test {

inline MessageBuffer EnterTableFrame(DWORD id, SHORT desk, SHORT seat, SHORT watchno) {
    BYTE body[16] = {};
    const DWORD netId = htonl(id);
    std::memcpy(body, &netId, 4);
    const SHORT fields[6] = {
        SHORT(htons(WORD(desk))), SHORT(htons(WORD(seat))), SHORT(htons(WORD(watchno))), 0, 0, 0};
    std::memcpy(body + 4, fields, sizeof fields);
    MessageHeader h{};
    h.m_nType = 1501;
    h.m_nLength = sizeof body + 17;
    MessageBuffer copy;
    HeaderToNet(h, copy);
    return BuildMessage(h, vyn::kHeaderBytes, body, sizeof body, vyn::TrailerKind::Fixed);
}

} // namespace gameserver::test
