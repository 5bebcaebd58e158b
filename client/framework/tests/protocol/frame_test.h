// Shared by the frame tests: fixed check values of the tests' own and a few helpers.
#pragma once

#include "framework/message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <string>
#include <vector>

namespace frametest {

inline const vyn::CheckValues kValues = {{'T', 'e', 'S', 't'}, 0x01020304, 0xA0B0C0D0, 0x0F1E2D3C};
constexpr DWORD kLogin = 0x11223344;

inline std::vector<BYTE> FromHex(const std::string& hex) {
    std::vector<BYTE> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(BYTE(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::vector<BYTE> FrameBytes(MessageBuffer& m) {
    return std::vector<BYTE>(m.GetFrame(), m.GetFrame() + m.GetFrameLength());
}

// Builds a frame the way every sender does: host header, HeaderToNet, then the buffer.
inline MessageBuffer Send(WORD type, const std::vector<BYTE>& body, vyn::TrailerKind kind) {
    MessageHeader h{};
    h.m_nType = type;
    h.m_nLength = DWORD(body.size() + 17);
    MessageBuffer copy;
    HeaderToNet(h, copy);
    return MessageBuffer(h, vyn::kHeaderBytes, body.data(), body.size(), kind);
}

// The header of a received frame in host order.
inline MessageHeader ReceivedHeader(const std::vector<BYTE>& frame) {
    MessageHeader h;
    std::memcpy(&h, frame.data(), sizeof h);
    HeaderToHost(h);
    return h;
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        vyn::SetCheckValues(kValues);
        vyn::SetLoginValue(kLogin);
        vyn::SetSequenceCounter(0);
    }
};

} // namespace frametest
