// The chat control as the table window meets it: registered, created by class id in a window, lines
// added through IChatControl, the user's input heard as events through the window's event-sink map.
#include "testing/control_checks.h"
#include "testing/golden.h"
#include "testing/process.h"
#include "testing/registry.h"

#include <platform/clock.h>
#include <platform/comutil.h>
#include <platform/controls.h>
#include <platform/mfc/ui.h>
#include <platform/uitest.h>
#include <talk/talk_iface.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The same id goes to CreateControl and into the host's sink map; if the two differ, the control's
// events find no handler.
constexpr UINT kChatId = 32784;
// These repeat ChatPanel's kInputId, kSendId and kSaveId, by which the tests find the panel's
// children, so they have to change together.
constexpr int kInputId = 1001, kSendId = 1002, kSaveId = 1003;

// The 44-byte text format the callers hand over.
struct Format {
    uint32_t sender = 0;
    int32_t reserved = 0;
    char face[20] = "宋体";
    COLORREF color = 0;
    int16_t size = 9;
    int16_t style[5] = {};
};
// 4 + 4 + 20 + 4 + 2 + 10 bytes. The record crosses the interface as a bare address, so no
// compiler check ties its fields to talk::LineFormat; order and sizes must be kept equal by hand.
static_assert(sizeof(Format) == 44);

std::string LibraryPath() {
    char full[PATH_MAX];
    // realpath gives null when the path can't be resolved; the unresolved path is then used as it
    // is.
    return realpath(TALK_LIBRARY, full) ? full : TALK_LIBRARY;
}

// Parent window of the control and listener to its events: it records what arrives so that a test
// can look at it after the click.
class Host : public CWnd {
public:
    struct Submitted {
        Format format;
        LONG value;
        std::string text;
    };
    std::vector<Submitted> submitted;
    int saveRequests = 0;

    void OnChatSubmit(LONG_PTR format, LONG value, LONG_PTR text) {
        Submitted s{};
        // Format and text are valid during the event only, so both are copied here instead of
        // keeping their addresses.
        std::memcpy(&s.format, reinterpret_cast<const void*>(format), sizeof s.format);
        s.value = value;
        s.text = reinterpret_cast<const char*>(text);
        submitted.push_back(s);
    }
    void OnSaveLogRequest() { ++saveRequests; }
    std::span<const plat::EventSinkEntry> GetEventSinkMap() const override {
        // Static because the returned span only points at the entries, which must outlive the
        // call.
        static constexpr plat::EventSinkEntry map[] = {
            plat::OnEvent<&Host::OnChatSubmit>(kChatId, ChatControlEvent::ChatSubmit),
            plat::OnEvent<&Host::OnSaveLogRequest>(kChatId, ChatControlEvent::SaveLogRequest),
        };
        return map;
    }
};

class TalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the registry is chosen before the library is registered, and the
        // registration has to be there before CreateControl looks the class id up.
        plat::test::UseRegistryOfThisTest();
        plat::SetClock(&clock);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {LibraryPath()}), 0);
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200, nullptr, nullptr));
        ASSERT_TRUE(panel.CreateControl(CLSID_ParlioTalk, "Parlio.Talk", WS_CHILD | WS_VISIBLE, CRect(),
                                        &host, kChatId));
        // Created with an empty rectangle, then sized to fill the host, so a point has the same
        // coordinates in the host and in the panel.
        panel.MoveWindow(0, 0, 320, 200);
        ASSERT_EQ(chat.QueryFrom(panel.GetControlUnknown()), S_OK);
    }
    void TearDown() override {
        // The interface pointer is released while COM is still initialized, and the child window
        // goes before its parent.
        chat.Reset();
        panel.DestroyWindow();
        host.DestroyWindow();
        plat::test::ResetWindowSystem();
        CoUninitialize();
        // The clock is a member of the fixture, so the platform must let go of it before the
        // fixture is destroyed.
        plat::SetClock(nullptr);
    }

    void Add(const Format& f, LONG highlight, const char* text) {
        // A failed ASSERT here leaves only this helper; the calling test runs on. The address of a
        // temporary Format will do, as the control reads it during the call only.
        ASSERT_EQ(chat->AddLine(LONG_PTR(&f), highlight, LONG_PTR(text)), S_OK);
    }
    std::vector<std::string> History() {
        std::vector<std::string> lines;
        int n = int(panel.SendMessage(LB_GETCOUNT));
        for (int i = 0; i < n; ++i) {
            std::string s(size_t(panel.SendMessage(LB_GETTEXTLEN, i)), '\0');
            // LB_GETTEXT also writes a terminating NUL: a line of 4 bytes takes 5. The string's
            // own terminator slot holds it.
            panel.SendMessage(LB_GETTEXT, i, LPARAM(s.data()));
            lines.push_back(s);
        }
        return lines;
    }
    HWND Item(int id) { return ::GetDlgItem(panel, id); }
    std::string InputText() {
        char buf[512] = {};
        ::GetWindowText(Item(kInputId), buf, sizeof buf);
        return buf;
    }
    void Type(const std::string& cp936) {
        ::SetFocus(Item(kInputId));
        plat::test::Char(cp936);
    }

    plat::ManualClock clock;
    Host host;
    CWnd panel;
    plat::ComPtr<IChatControl> chat;
};

TEST_F(TalkTest, LinesShowInTheirColoursAndHighlightedOnABand) {
    Format red, green, bold;
    red.color = RGB(204, 0, 0);
    green.color = RGB(0, 128, 0);
    bold.style[0] = bold.style[1] = 1;
    ASSERT_EQ(chat->SetBkColor(RGB(250, 250, 240)), S_OK);
    Add(Format{}, 0, "系统：欢迎来到斗地主");
    Add(red, 0, "张三(zhang)说：大家好，开始吧");
    Add(green, 1, "李四(lisi)说：好的！我准备好了");
    Add(bold, 0, "牌局结束");
    Format link;
    link.color = RGB(128, 0, 128);
    ASSERT_EQ(chat->AddLinkLine(LONG_PTR(&link), LONG_PTR("www.example.com"), LONG_PTR("广告：新赛季")),
              S_OK);
    // The link line answers with its text alone; the address drawn after it is not part of what
    // LB_GETTEXT gives.
    EXPECT_EQ(History(),
              (std::vector<std::string>{"系统：欢迎来到斗地主", "张三(zhang)说：大家好，开始吧",
                                        "李四(lisi)说：好的！我准备好了", "牌局结束", "广告：新赛季"}));
    Type("你好");
    // Lets pending paints run before the pixels are compared.
    plat::test::PumpMessages();
    EXPECT_TRUE(plat::test::WindowMatchesGolden(host, ORVANE_GOLDEN("chat_panel.png")));
}

TEST_F(TalkTest, SendRaisesTheTypedLineWithTheInputFormatAndEmptiesTheInput) {
    Type("出牌快点，谢谢");
    plat::test::Click(Item(kSendId));
    // An ASSERT, because the lines below index the first entry.
    ASSERT_EQ(host.submitted.size(), 1u);
    EXPECT_EQ(host.submitted[0].text, "出牌快点，谢谢");
    // 宋体, 9 points and colour 0 are LineFormat's initial values.
    EXPECT_STREQ(host.submitted[0].format.face, "宋体");
    EXPECT_EQ(host.submitted[0].format.size, 9);
    EXPECT_EQ(host.submitted[0].format.color, 0u);
    EXPECT_EQ(InputText(), "");
    plat::test::Click(Item(kSendId));
    EXPECT_EQ(host.submitted.size(), 1u) << "an empty input sends nothing";
    plat::test::Click(Item(kSaveId));
    EXPECT_EQ(host.saveRequests, 1);
}

TEST_F(TalkTest, TheInputTakesAtMost199BytesAndPutInputTextInsertsAtTheCaret) {
    std::string many;
    for (int i = 0; i < 120; ++i) many += "字"; // 240 bytes
    Type(many);
    // The limit is odd and each character takes 2 bytes: 99 whole characters make 198, and half of
    // another would make 199. Both are accepted.
    EXPECT_LE(InputText().size(), 199u);
    EXPECT_GE(InputText().size(), 198u);
    ::SetWindowText(Item(kInputId), "");
    Type("你好");
    // The caret stands after the typed text, so the insertion lands at the end.
    ASSERT_EQ(chat->PutInputText(LONG_PTR("王五")), S_OK);
    EXPECT_EQ(InputText(), "你好王五");
}

TEST_F(TalkTest, ALineWithoutAFormatIsRefused) {
    EXPECT_EQ(chat->AddLine(0, 0, LONG_PTR("x")), E_POINTER);
    EXPECT_EQ(chat->AddLinkLine(0, 0, LONG_PTR("x")), E_POINTER);
    Format plain;
    EXPECT_EQ(chat->AddLine(LONG_PTR(&plain), 0, 0), S_OK) << "no text is an empty line";
    // One empty line and no more, so the two refused calls above left nothing in the history.
    EXPECT_EQ(History(), (std::vector<std::string>{""}));
    EXPECT_EQ(chat->SetSkinValue1(3), S_OK);
    EXPECT_EQ(chat->SetSkinObject8(0), S_OK);
    EXPECT_EQ(chat->Operation1(), S_OK);
}

TEST_F(TalkTest, ContainerPartsAndTheArgumentRule) {
    plat::test::ContainerCase c{CLSID_ParlioTalk};
    c.points = {IID_IPropertyNotifySink, ChatControlEvents::iid};
    plat::test::ExpectContainerParts(c);

// Turns each row of the method list into a null-call entry, so a method added to the interface is
// checked without a change here.
#define TALK_NULL_CALL(kind, id, name, params) PLAT_NULL_CALL_(IChatControl, name),
    static const plat::test::NullCall<IChatControl> calls[] = {ICHATCONTROL_METHODS(TALK_NULL_CALL)};
    plat::test::ExpectNullPointersRefused<IChatControl>(chat.Get(), calls);
    plat::test::ExpectInvokeRefusesBadArguments(chat.Get());
}

// A line's size comes from another player: one of 1500 points shows at the largest size a line can show
// in the panel, whole inside the history (as drawn it would have lain far above the panel).
TEST_F(TalkTest, ALineOfAHugeSizeShowsAtTheLargestSizeALineCanShow) {
    Format huge;
    // At 96 pixels to 72 points this would be 2000 pixels high, in a panel of 200.
    huge.size = 1500;
    huge.color = RGB(255, 0, 0);
    Add(huge, 0, "中");
    plat::test::PumpMessages();
    // Starts inside out, so the first red pixel sets all four sides; with none found, left stays
    // at 320 and right at 0, which the ASSERT below catches.
    RECT ink{320, 200, 0, 0};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (plat::test::ClientPixel(host, x, y) == RGB(255, 0, 0)) {
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                // Right and bottom are exclusive, hence the + 1: bottom minus top is then the
                // height in pixels.
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
    ASSERT_LT(ink.left, ink.right) << "the line is not in sight";
    // A glyph's ink is smaller than its 96-pixel cell, and only pure red pixels count, so the
    // lower bound is loose.
    EXPECT_GT(ink.bottom - ink.top, 60) << "shown at 72 points, 96 pixels";
    EXPECT_LE(ink.bottom - ink.top, 96);
    EXPECT_LE(ink.bottom, 200 - 24) << "above the input row";
}

} // namespace
