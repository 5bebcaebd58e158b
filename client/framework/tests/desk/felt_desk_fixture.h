// The play table on the real table control and rules engine, its network control a recorder that the
// tests read: the common messages are handed to OnNetMessage as the receive loop would.
#pragma once

#include "desk_fixture.h"
#include "fake_network.h"

#include <framework/message.h>
#include <platform/dialog.h>

namespace desktest {

const vyn::CheckValues kValues = {{'T', 'e', 'S', 't'}, 0x01020304, 0xA0B0C0D0, 0x0F1E2D3C};
constexpr DWORD kMe = 10;
constexpr short kMyDesk = 2;

class FeltDeskTest : public DeskFixture {
protected:
    void SetUp() override {
        DeskFixture::SetUp();
        vyn::SetCheckValues(kValues);
        desk = MakeDesk();
        desk->SeatMe(kMe, kMyDesk, 0);
        net = new FakeNetwork;
        desk->SetNetwork(net);
        net->Release(); // the play table holds it
        host.desk = desk.get();
    }
    void TearDown() override {
        desk.reset();
        DeskFixture::TearDown();
    }
    virtual std::unique_ptr<TestDesk> MakeDesk() { return std::make_unique<TestDesk>(); }
    void Create() {
        ASSERT_TRUE(desk->Create(&host, &host));
        desk->CloseStatusNotice();
    }
    // Hands the loop's bytes over: the body, then a trailer of zeros.
    int Feed(WORD type, const std::vector<BYTE>& body) {
        std::vector<BYTE> rest(body);
        rest.resize(body.size() + 17);
        net->calls.clear();
        return desk->OnNetMessage(type, LONG(rest.size()), &host, reinterpret_cast<const char*>(rest.data()),
                                  LONG(rest.size()));
    }
    std::vector<std::string> Calls() { return net->calls; }
    bool AskedHeader() { return !net->calls.empty() && net->calls.back() == "Receive 32"; }

    std::unique_ptr<TestDesk> desk;
    FakeNetwork* net = nullptr;
};

} // namespace desktest
