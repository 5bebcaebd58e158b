// The play table's controls and the landlord chat adapter, in a host window without a server.
#include "desk_fixture.h"

using namespace landlord::host;
using namespace landlord::test;

namespace {

// No server runs here: Open passes port 0 with connect false, so the port is never used.
class DeskPartsTest : public LandlordDeskTest {
protected:
    // The host goes first, because the base's TearDown resets the window system and ends COM,
    // which the host's windows and controls still need.
    void TearDown() override {
        host.reset();
        LandlordDeskTest::TearDown();
    }
    bool Open(const Seat& who = {4711, 1, 0, -1, 4}) {
        host = std::make_unique<LandlordHost>();
        return host->Open(PACK_DIR "\\landres01.dll", who, 0, true, false);
    }
    std::unique_ptr<LandlordHost> host;
};

TEST_F(DeskPartsTest, WithoutTheTableControlsTypeLibraryTheStartFails) {
    // SetUp has just registered this library, so it is taken out again before the client starts.
    ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {"-u", RealPath(TABLE_LIBRARY)}), 0);
    // Queued before Open, since the message box blocks inside Open until a key answers it.
    plat::test::ScriptModal(plat::test::PressKey(VK_RETURN));
    EXPECT_FALSE(Open());
    size_t boxes = 0;
    for (const auto& m : plat::test::ShownModals())
        if (m.kind == plat::test::ModalKind::kMessageBox) {
            ++boxes;
            EXPECT_EQ(m.text, "组件版本不符,请重新下载游戏");
        }
    EXPECT_EQ(boxes, 1u);
    // The desk object exists even though Open failed: the host assigns it before calling its
    // Create.
    EXPECT_FALSE(host->desk->m_pITable);
    EXPECT_FALSE(host->desk->m_wndTable.m_hWnd) << "no control was created";
}

TEST_F(DeskPartsTest, BothControlsGiveBothInterfacesAndTheLaunchTextsAreNeverNull) {
    ASSERT_TRUE(Open());
    CLandLordFeltDeskImp_4& desk = *host->desk;
    EXPECT_TRUE(desk.m_pITable && desk.m_pTable);
    EXPECT_TRUE(desk.m_pIArithmetic && desk.m_pArithmetic);
    EXPECT_EQ(GetDlgCtrlID(desk.m_wndTable.m_hWnd), 32770);
    EXPECT_EQ(GetDlgCtrlID(desk.m_wndArithmetic.m_hWnd), 32769);
    EXPECT_STREQ(desk.GetComInfo(), "");
    EXPECT_STREQ(desk.GetReviewFileName(), "");
    EXPECT_EQ(desk.m_pTrickBoard, host->board.get());
    EXPECT_EQ(desk.m_pReviewBoard, nullptr) << "the landlord client has no review board";
    EXPECT_EQ(desk.m_vGdiObjects, (std::vector<HGDIOBJ>{nullptr, nullptr}));
    EXPECT_EQ(desk.GetHeadIcon(desk.GetMe()), nullptr) << "no head icons loaded";
}

TEST_F(DeskPartsTest, TheChatAdapterAnswersFromTheApplication) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(host->chat);
    CGameChatImp& chat = *host->chat;
    PersonRecord other;
    other.id = 9;
    other.deskno = 5;
    other.seatno = 2;
    other.status = 4;
    PersonRecord* stored = host->services.persons.Add(other);
    // The person sits at desk 5 and desk 1 is asked for; he is found by seat 2 and status 4 alone.
    EXPECT_EQ(chat.FindPersonAtDesk(1, 2, 4), stored) << "the desk is not asked";
    EXPECT_EQ(chat.FindPersonBySeat(2, 4), stored);
    EXPECT_EQ(chat.GetMe(), host->services.Me());
    CString a, b;
    chat.GetSettingFileNames(a, b);
    EXPECT_STREQ(a, "chatset");
    EXPECT_STREQ(b, "cmdset");
    EXPECT_EQ(chat.IsChatShown(), 1);
    EXPECT_TRUE(chat.GetBlockedIds().empty());
    EXPECT_EQ(chat.GetChatSkin(), &host->services.elements.m_Chat);
}

TEST_F(DeskPartsTest, AForbiddenChatLineIsRefusedWithASound) {
    ASSERT_TRUE(Open());
    host->services.Me()->forbidtype = PersonRecord::kNoChat;
    // The clock is manual, so the notice's timeout can pass only when the script advances it.
    plat::test::ScriptModal([&](HWND) { clock.advance(4000); }); // the notice goes by itself
    TextFormat format = DefaultTextFormat();
    host->desk->SendChatText(&format, 0, "hello");
    EXPECT_EQ(plat::test::PendingModalScripts(), 0u) << "the notice was shown";
    EXPECT_EQ(host->services.waves, std::vector<std::string>{"IDW_FAIL"});
    host->desk->m_bSound = 0;
    plat::test::ScriptModal([&](HWND) { clock.advance(4000); });
    host->desk->SendChatText(&format, 0, "hello");
    // Still the one sound of the first refusal: the list is not cleared between the two sends.
    EXPECT_EQ(host->services.waves.size(), 1u) << "no sound with the sound off";
}

} // namespace
