// The landlord player list as the table window meets it: the person-list control stand-in registered and
// created by class id, the generated picture library, head-icon libraries and style library loaded, and
// the application's services played by a small stand-in of the test's own.
#pragma once

#include "playerlist/table_person_list_imp.h"
#include "playerlist/table_show_elements.h"
#include "services_stub.h"

#include "testing/process.h"
#include "testing/registry.h"

#include <framework/connection_settings.h>
#include <framework/globals.h>
#include <framework/person_store.h>
#include <platform/clock.h>
#include <platform/resource.h>
#include <platform/uitest.h>
#include <platform/uitest_modal.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace landlord::test {

// A path that realpath cannot resolve comes back unchanged, so the caller always has a string to
// pass on.
inline std::string RealPath(const char* path) {
    char full[PATH_MAX];
    return realpath(path, full) ? full : path;
}

// The application object as far as the player list asks it.
struct Services : landlordtest::ServicesStub {
    std::vector<PersonRecord*> players;
    PersonRecord* me = nullptr;
    std::vector<std::string> level_names; // by game score / 100, as the launch data would give them
    std::vector<PersonRecord*> levelled;

    Services() {
        directory = PACK_DIR;
        listBk = RGB(250, 248, 240);
    }
    std::vector<PersonRecord*> Players() override { return players; }
    PersonRecord* Me() override { return me; }
    void SetLevelName(PersonRecord* p) override {
        levelled.push_back(p);
        size_t i = p->gamescore < 0 ? 0 : size_t(p->gamescore / 100);
        if (i < level_names.size())
            std::strncpy(p->level_name, level_names[i].c_str(), sizeof p->level_name - 1);
    }
};

// The table window: the control's events reach the adapter as the table window's sink map sends them.
class TableWindow : public CWnd {
public:
    CTablePersonListImp* list = nullptr;
    std::vector<PersonRecord*> picked;
    void OnPersonMenu(PersonRecord* p) {
        // The list is null until SetUp has made the adapter, and a menu event before that is
        // dropped.
        if (list) list->ShowPersonPopup(p);
    }
    void OnPersonPicked(PersonRecord* p) { picked.push_back(p); }
    std::span<const plat::EventSinkEntry> GetEventSinkMap() const override {
        // The map is static because the returned span only points at it and must stay valid after
        // the call.
        static constexpr plat::EventSinkEntry map[] = {
            plat::OnEvent<&TableWindow::OnPersonMenu>(IDC_PERSONLIST, PersonListEvent::PersonMenu),
            plat::OnEvent<&TableWindow::OnPersonPicked>(IDC_PERSONLIST, PersonListEvent::PersonPicked),
        };
        return map;
    }
};

inline PersonRecord Person(const char* username, const char* nickname, int16_t status, int16_t head) {
    PersonRecord p;
    std::strncpy(p.username, username, sizeof p.username - 1);
    std::strncpy(p.nickname, nickname, sizeof p.nickname - 1);
    p.status = status;
    p.headpicid = head;
    return p;
}

class PlayerListTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::UseRegistryOfThisTest();
        plat::SetClock(&clock);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {RealPath(ROSTER_LIBRARY)}), 0);
        picture = LoadLibrary(PACK_DIR "\\picture11.dll");
        services.style = LoadLibrary(PACK_DIR "\\landres01.dll");
        ASSERT_TRUE(picture && services.style) << plat::LastResourceError();
        services.elements.LoadPictures(picture);
        services.elements.m_PersonList.LoadHeadIconDlls();
        g_nSeatCount = 4;
        g_bDoubleStyle = FALSE;
        ASSERT_TRUE(
            table.CreateEx(0, nullptr, "table", WS_POPUP | WS_VISIBLE, 0, 0, 460, 200, nullptr, nullptr));
        imp = std::make_unique<CTablePersonListImp>(services);
        table.list = imp.get();
        ASSERT_TRUE(imp->Create(&table, &table));
        imp->Move(0, 0, 460, 200);
        state = plat::ComPtr<IUnknown>(imp->Control()).As<IPersonListState>();
        ASSERT_TRUE(state);
    }
    void TearDown() override {
        state.Reset();
        imp.reset();
        table.DestroyWindow();
        services.elements.ReleaseSkin();
        FreeLibrary(picture);
        FreeLibrary(services.style);
        plat::test::ResetModals();
        plat::test::ResetWindowSystem();
        CoUninitialize();
        plat::SetClock(nullptr);
    }
    PersonListState State() {
        PersonListState s{};
        state->GetState(&s);
        return s;
    }
    std::string Cell(LONG row, LONG column) {
        char text[64];
        state->GetCellText(row, column, text, sizeof text);
        return text;
    }
    // The pop-up card shown for a right click on a row: its items as shown.
    std::vector<plat::test::ShownMenuItem> PopupOfRow(int row) {
        plat::test::ScriptModal(plat::test::PressKey(VK_ESCAPE));
        clock.advance(1000);
        plat::test::Click(imp->ControlWindow().m_hWnd, 60, 20 + row * 18 + 9, plat::MouseButton::kRight);
        plat::test::PumpMessages();
        const auto& shown = plat::test::ShownModals();
        return shown.empty() ? std::vector<plat::test::ShownMenuItem>{} : shown.back().items;
    }

    plat::ManualClock clock;
    Services services;
    HINSTANCE picture = nullptr;
    TableWindow table;
    std::unique_ptr<CTablePersonListImp> imp;
    plat::ComPtr<IPersonListState> state;
};

} // namespace landlord::test
