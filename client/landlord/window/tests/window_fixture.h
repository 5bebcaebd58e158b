// What the table-window and main-frame tests share: every control registered into the test's registry and
// created by class id, the generator's style and picture libraries, an application stand-in that records
// what it is asked, and a play table on the framework's test game layer that records the landlord calls
// the window routes to it.
#pragma once

#include "chat/chat_fixture.h"
#include "desk/desk_fixture.h"

#include "window/game_managers.h"
#include "window/main_frame.h"
#include "window/table_wnd.h"

#include <game/landlord_show_board_imp.h>
#include <playerlist/table_person_list_imp.h>
#include <playerlist/table_show_elements.h>
#include <services_stub.h>

#include <framework/connection_settings.h>
#include <framework/person_store.h>
#include <platform/resource.h>

#include <string>
#include <vector>

namespace windowtest {

// The landlord play table's operations that the window calls, recorded.
class LandDesk : public TestDesk {
public:
    // Takes the services only to fit the constructor call and keeps no reference to them.
    explicit LandDesk(LandlordServices&) {}
    // Null means nothing is recorded. Shared by every desk in the process, so the calls of two
    // desks would land in one list, in call order.
    static inline std::vector<std::string>* log = nullptr;
    // Counts over all desks since SetUp last zeroed it, so a test can see a desk go after its
    // pointer is no longer usable.
    static inline int destroyed = 0;
    LONG m_bHandInProgress = 0;

    ~LandDesk() override { ++destroyed; }
    // FALSE either when the control cannot be created or when it lacks the interface asked for
    // below. The empty rectangle and the missing WS_VISIBLE keep the control off the screen.
    BOOL CreateArithmeticControl(CWnd* pParent) override {
        if (!m_wndArithmetic.CreateControl(CLSID_Arithmetic, "Arithmetic", WS_CHILD, CRect(), pParent,
                                           TableWndIds::kRules))
            return FALSE;
        return SUCCEEDED(m_pArithmetic.QueryFrom(m_wndArithmetic.GetControlUnknown()));
    }
    void ConnectGameServer() override { Note("ConnectGameServer"); }
    BOOL LoadReview() override {
        Note("LoadReview");
        return reviewLoads;
    }
    // What LoadReview answers. It is static and SetUp does not reset it, so a test that sets FALSE
    // has to put TRUE back for those after it in the same process.
    static inline BOOL reviewLoads = TRUE;
    void OnTimer(CWnd*, int id) override { Note("OnTimer(" + std::to_string(id) + ")"); }
    // Only the length is kept; the VARIANT's data is never read, so a test may pass any payload.
    void OnReceive(CWnd*, VARIANT, LONG length) override {
        Note("OnReceive(" + std::to_string(length) + ")");
    }

    // Without override the compiler does not check these six against a base virtual, so a changed
    // name or parameter is not reported here.
    void SendBid(short score) { Note("SendBid(" + std::to_string(score) + ")"); }
    void SendExpose() { Note("SendExpose"); }
    void SendPass() { Note("SendPass"); }
    void LightSendButton(short on) { Note("LightSendButton(" + std::to_string(on) + ")"); }
    void LightPassButton(short on) { Note("LightPassButton(" + std::to_string(on) + ")"); }
    void AutoReviewStep() { Note("AutoReviewStep"); }
    void OnRequestSend(short count, card*) override { Note("OnRequestSend(" + std::to_string(count) + ")"); }
    void OnTimeOut(short loc) override { Note("OnTimeOut(" + std::to_string(loc) + ")"); }
    void OnRequestDeal() override { Note("OnRequestDeal"); }
    void OnPause() override { Note("OnPause"); }
    void OnExitOneHand() override { Note("OnExitOneHand"); }
    void OnExitOneTrick() override { Note("OnExitOneTrick"); }
    void StartTrick(short loc) override { Note("StartTrick(" + std::to_string(loc) + ")"); }
    void RecordTrickStart(short loc) override { Note("RecordTrickStart(" + std::to_string(loc) + ")"); }
    // Records the trick number as it stands at the call: with m_nTrickNo at 3 the entry is
    // "ShowTrick(3)", which shows whether the number was moved before or after the call.
    void ShowTrick() override { Note("ShowTrick(" + std::to_string(m_nTrickNo) + ")"); }
    void SaveHand() override { Note("SaveHand"); }
    void ReviewStepBack() override { Note("ReviewStepBack"); }
    void ReviewStep() override { Note("ReviewStep"); }
    void ReviewPrevTrick() override { Note("ReviewPrevTrick"); }
    void ReviewNextTrick() override { Note("ReviewNextTrick"); }
    void SendExit(short flag) override { Note("SendExit(" + std::to_string(flag) + ")"); }
    void SendLeaveBeforeStart() override { Note("SendLeaveBeforeStart"); }

    static void Note(const std::string& s) {
        if (log) log->push_back(s);
    }
};

// The chat adapter as the landlord's would be: the chat control in the chat pane.
struct Chat : chattest::TestChatImp {
    explicit Chat(LandlordServices&) {}
};
using Manager = CGameManager<LandDesk, LandDesk, CLandLordShowBoardImp, Chat, CTablePersonListImp>;
using TableWnd = CTableWndT<Manager>;
using MainFrame = CMainFrameT<TableWnd>;

// The application: launch data, services, and what it was asked.
struct App : landlordtest::ServicesStub {
    PersonRecord me;
    bool loadFails = false;
    std::vector<std::string> log;

    App() {
        directory = PACK_DIR;
        listBk = RGB(250, 248, 240);
        sendTime = 20;
    }
    // The one player is the same object Me() returns, so a change to it shows through both; the
    // pointer is good as long as this App.
    std::vector<PersonRecord*> Players() override { return {&me}; }
    PersonRecord* Me() override { return &me; }
    // The request is logged before loadFails is looked at, so a refused load leaves an entry too.
    // Style 0 gives "landres01.dll", the file SetUp also loads into style.
    HINSTANCE LoadStyleLibrary(int s) override {
        log.push_back("LoadStyleLibrary(" + std::to_string(s) + ")");
        return loadFails
                   ? nullptr
                   : LoadLibrary((std::string(PACK_DIR) + "\\landres" + std::to_string(s) + "1.dll").c_str());
    }
    void MarkStartFailed() override { startFailed = 1; }
    void PlayWave(LPCSTR name) override { log.push_back(std::string("PlayWave(") + name + ")"); }
    void FireAgreeOrNot(long id) override { log.push_back("AgreeOrNot(" + std::to_string(id) + ")"); }
    void InvitationTimerEnded() override { log.push_back("InvitationTimerEnded"); }
};

class WindowFixture : public ::testing::Test {
protected:
    // The registry is switched first because the registrations below write to it. A failed ASSERT
    // ends SetUp early and skips the test body, but TearDown still runs.
    void SetUp() override {
        plat::test::UseRegistryOfThisTest();
        plat::SetClock(&clock);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        for (const char* library : {RULES_LIBRARY, TABLE_LIBRARY, POKE_LIBRARY, VYNSOCK_LIBRARY, TALK_LIBRARY,
                                    ROSTER_LIBRARY, SHOWBOARD_LIBRARY, BROWSER_LIBRARY})
            if (!skipRegistration || std::string(library) != skipRegistration) {
                // Compared by text, not by pointer. skipRegistration must be set before this SetUp
                // runs, since a test's body comes too late to leave a library out.
                ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {desktest::RealPath(library)}), 0)
                    << library;
            }
        picture = LoadLibrary(PACK_DIR "\\picture11.dll");
        app.style = LoadLibrary(PACK_DIR "\\landres01.dll");
        ASSERT_TRUE(picture && app.style) << plat::LastResourceError();
        app.elements.LoadPictures(picture);
        app.me.id = 7;
        std::strcpy(app.me.username, "alice");
        std::strcpy(app.me.nickname, "Alice");
        app.me.seatno = 0;
        app.me.deskno = 1;
        app.me.status = 4;
        LandDesk::log = &calls;
        LandDesk::destroyed = 0;
    }
    void TearDown() override {
        // Detached first, so whatever desks are asked during the rest of the teardown is dropped.
        // The skin is released before its libraries are freed, and the clock goes last.
        LandDesk::log = nullptr;
        app.elements.ReleaseSkin();
        if (app.style) FreeLibrary(app.style);
        FreeLibrary(picture);
        plat::test::ResetModals();
        plat::test::ResetWindowSystem();
        CoUninitialize();
        plat::SetClock(nullptr);
    }

    // The frame as ShowWindow makes it; owned by its window (it deletes itself when closed).
    MainFrame* OpenFrame(int show = SW_SHOWMAXIMIZED) {
        auto* frame = new MainFrame(app);
        if (!frame->Create(nullptr, "斗地主", WS_OVERLAPPEDWINDOW)) {
            // No window was made to own the frame, so it is deleted here and the caller gets null.
            delete frame;
            return nullptr;
        }
        // Points into the frame's own table window, so it must not be used once the frame has
        // closed. It is set before the frame is shown and messages are pumped.
        app.exitDesk = &frame->m_wndTable.GetExitDesk();
        frame->ShowWindow(show);
        frame->UpdateWindow();
        // Messages posted while the frame was made and shown are handled before the test gets it,
        // so calls and app.log may already hold entries.
        plat::test::PumpMessages();
        return frame;
    }

    plat::ManualClock clock;
    App app;
    HMODULE picture = nullptr;
    std::vector<std::string> calls;
    // The library SetUp leaves unregistered, to test a control that is not installed; null
    // registers all eight.
    const char* skipRegistration = nullptr;
};

} // namespace windowtest
