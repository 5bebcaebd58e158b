// The game manager base: the globals it writes, the sound setting, the hidden network control created after
// the card pictures, and what its destructor lets go of.
#include "desk_fixture.h"
#include "fake_network.h"

#include <platform/registry.h>

using namespace desktest;

namespace {

class TestManager : public StubManager {
public:
    CWnd* parent = nullptr;
    bool controlBeforePictures = false;
    int closes = 0;
    bool loadAll = true;

    void CloseNetworkControl() override { ++closes; } // the destructor must not come here
    void LoadCardBitmaps() override {
        controlBeforePictures = parent && GetDlgItem(parent->m_hWnd, kNetControlId);
        g_hCardsLarge = CreateBitmap(8, 8, 1, 32, nullptr);
        g_hCardsBack = CreateBitmap(8, 8, 1, 32, nullptr);
        if (loadAll) g_hCardsSmall = CreateBitmap(4, 4, 1, 32, nullptr);
    }
};

bool Alive(HBITMAP b) {
    BITMAP info;
    return GetObject(b, sizeof info, &info) != 0;
}

class GameManagerTest : public DeskFixture {
protected:
    void SetUp() override {
        DeskFixture::SetUp();
        ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {RealPath(VYNSOCK_LIBRARY)}), 0);
    }
};

TEST_F(GameManagerTest, TheSoundSettingFromTheRegistry) {
    struct {
        const char* value; // null: no key
        LONG sound;
    } cases[] = {{nullptr, 1}, {"0", 0}, {"1", 1}, {"2 loud", 2}, {"off", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(no key)");
        RegDeleteKey(HKEY_CURRENT_USER, "Software\\qortix\\insound");
        if (c.value) {
            ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\qortix\\insound", REG_SZ, c.value,
                                  DWORD(std::strlen(c.value))),
                      ERROR_SUCCESS);
        }
        TestManager manager;
        manager.m_bSound = 7;
        manager.ReadSoundSetting();
        EXPECT_EQ(manager.m_bSound, c.sound);
    }
}

TEST_F(GameManagerTest, TheNetworkControlComesHiddenAfterThePicturesAndGoesWithTheManager) {
    HBITMAP table = CreateBitmap(2, 2, 1, 32, nullptr);
    auto manager = std::make_unique<TestManager>();
    EXPECT_FALSE(g_hCardsLarge) << "cleared by the constructor";
    g_hTableBk = table;
    manager->parent = &host;
    manager->SetPlayerFlag(1);
    manager->SetReviewFlag(0);
    manager->SetDoubleStyleFlag(1);
    manager->SetGameTypes(3, 5, 7);
    EXPECT_EQ(g_bDoubleStyle, 1);
    EXPECT_EQ(g_nServiceType, 3);
    EXPECT_EQ(g_nGameType, 5);
    EXPECT_EQ(g_nSubType, 7);
    manager->CreateNetworkControl(&host, 4);
    EXPECT_FALSE(manager->controlBeforePictures);
    EXPECT_EQ(g_nSeatCount, 4);
    HWND net = GetDlgItem(host.m_hWnd, kNetControlId);
    ASSERT_TRUE(net);
    EXPECT_EQ(manager->m_wndNet.m_hWnd, net);
    EXPECT_FALSE(IsWindowVisible(net));
    ASSERT_TRUE(manager->m_pNetwork);
    plat::ComPtr<INetControl> dual;
    EXPECT_EQ(dual.QueryFrom(manager->m_pNetwork.Get()), S_OK) << "the pointer is the network interface";
    dual.Reset();

    const HBITMAP large = g_hCardsLarge, small = g_hCardsSmall;
    manager.reset();
    EXPECT_FALSE(GetDlgItem(host.m_hWnd, kNetControlId));
    EXPECT_FALSE(Alive(large) || Alive(small) || Alive(table));
    EXPECT_FALSE(g_hCardsLarge || g_hCardsBack || g_hCardsSmall || g_hTableBk);
}

// The base's own close reaches the network control, whatever the derived class put in that slot, and each
// of the four shared pictures is deleted and its global cleared.
TEST_F(GameManagerTest, TheDestructorClosesTheNetworkControlAndDeletesTheFourPictures) {
    auto manager = std::make_unique<TestManager>();
    FakeNetwork* net = new FakeNetwork;
    net->AddRef(); // kept to be read after the manager is gone
    manager->m_pNetwork = plat::ComPtr<IDispatch>::Attach(net);
    HBITMAP* globals[] = {&g_hCardsLarge, &g_hCardsBack, &g_hCardsSmall, &g_hTableBk};
    std::vector<HBITMAP> pictures;
    for (HBITMAP* g : globals) pictures.push_back(*g = CreateBitmap(2, 2, 1, 32, nullptr));
    manager.reset();
    EXPECT_EQ(net->calls, std::vector<std::string>{"Close"});
    net->Release();
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_FALSE(Alive(pictures[i])) << i;
        EXPECT_FALSE(*globals[i]) << i;
    }
}

TEST_F(GameManagerTest, AManagerWithoutANetworkControlDeletesOnlyItsPictures) {
    auto manager = std::make_unique<TestManager>();
    manager->loadAll = false;
    manager->LoadCardBitmaps();
    EXPECT_FALSE(manager->m_pNetwork);
    manager.reset();
    EXPECT_FALSE(g_hCardsLarge || g_hCardsSmall);
    // Every call on the missing control is a COM error.
    TestManager none;
    EXPECT_NO_THROW(none.CVynPokeGameManager::CloseNetworkControl());
}

} // namespace
