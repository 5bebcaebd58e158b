// The tests' application object: every service answers from a field the test sets, and a test derives from
// it where it needs a service to do more.
#pragma once

#include <dialogs/exit_rules.h>
#include <framework/connection_settings.h>
#include <framework/person_store.h>
#include <playerlist/table_show_elements.h>
#include <services/landlord_services.h>

#include <string>
#include <vector>

namespace landlordtest {

// Getters read their field at the time of the call, so a test may change a field between steps,
// and setters write the same field back. Sounds and start failures are recorded for later checks,
// while level names and the invitation calls do nothing.
struct ServicesStub : LandlordServices {
    TableLaunch launch;
    vyn::PersonStore persons;
    DWORD myId = 0;
    std::string directory;
    // Receives the stub while it is still being built: directory above already exists, but style
    // and listBk below are not yet initialised, so moving these members changes what is ready.
    CTableShowElements elements{*this};
    HINSTANCE style = nullptr;
    int styleNo = 0;
    COLORREF listBk = 0;
    ConnectionSettings connection;
    CString tableAdv;
    CString reviewFile;
    int16_t sendTime = 30;
    ExitDesk* exitDesk = nullptr; // what the application's exit command rules over
    int startFailed = 0;
    std::vector<std::string> waves;

    std::vector<PersonRecord*> Players() override { return persons.List(); }
    PersonRecord* Me() override { return persons.FindById(myId); }
    void SetLevelName(PersonRecord*) override {}
    // Head-icon libraries are looked for in the "room" folder under this directory.
    std::string CurrentDirectory() override { return directory; }
    CTableShowElements& ShowElements() override { return elements; }
    COLORREF PersonListBkColor() override { return listBk; }
    vyn::PersonStore& PersonList() override { return persons; }
    PersonRecord* FindPersonBySeat(short seat, short status) override {
        return persons.FindBySeat(seat, status);
    }
    PersonRecord* FindPersonAtDesk(short desk, short seat, short status) override {
        return persons.FindAtDesk(desk, seat, status);
    }
    // The name is copied into a string, so it must not be null but need not outlive the call.
    void PlayWave(const char* name) override { waves.push_back(name); }
    CString TableAdv() override { return tableAdv; }
    CString ComInfo() override { return ""; }
    CString ReviewFileName() override { return reviewFile; }
    // Read from launch, so it agrees with what Launch() hands out.
    BOOL IsReview() override { return launch.m_bReview; }
    ConnectionSettings& Connection() override { return connection; }
    int16_t SendTime() override { return sendTime; }
    CVynTableWnd3_Adv4* TableWindow() override { return nullptr; }
    const TableLaunch& Launch() override { return launch; }
    int GetStyle() override { return styleNo; }
    void SetStyle(int s) override { styleNo = s; }
    HINSTANCE GetStyleDll() override { return style; }
    void SetStyleDll(HINSTANCE s) override { style = s; }
    // Null is the interface's answer when no library loads, so callers take that path unless a
    // test overrides this.
    HINSTANCE LoadStyleLibrary(int) override { return nullptr; }
    // Counts the calls, so a test can tell one mark from several.
    void MarkStartFailed() override { ++startFailed; }
    BOOL StartFailed() override { return startFailed != 0; }
    void FireAgreeOrNot(long) override {}
    void InvitationTimerEnded() override {}
    void OnAppExit() override {
        // Without a desk the exit command does nothing.
        if (exitDesk) RunAppExit(*exitDesk);
    }
};

} // namespace landlordtest
