// The settings dialog: the sound flag and the picture style read from the play table and the application,
// written to the registry of the test, and the skin reload asked of the table window.
#include "dialog_fixture.h"

#include "dialogs/about_dialog.h"

#include <testing/golden.h>
#include <testing/template_walk.h>

#include <filesystem>
#include <fstream>

namespace {

using dialogtest::DialogTest;
using plat::test::ScriptModal;

// Any failed query, not only an absent key, comes back as "<missing>", so a test can compare one
// string for both the value and its absence.
std::string Setting(const char* key) {
    char buf[32] = {};
    LONG size = sizeof buf;
    if (RegQueryValue(HKEY_CURRENT_USER, key, buf, &size) != ERROR_SUCCESS) return "<missing>";
    return buf;
}

bool Checked(HWND dialog, int id) {
    return ::SendMessage(::GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// One row of the table below: the state before the dialog opens, the user's clicks, then what must
// be shown, written and counted.
struct SettingsCase {
    const char* name;
    bool withDesk;
    LONG sound;      // the play table's flag before
    int style;       // the application's style before
    bool clickSound; // the user toggles 音效
    bool clickStyle; // the user picks 青未了
    // Sampled before any click, so these describe how the dialog opens, not what the user picks.
    bool soundShown, styleShown;
    const char* soundWritten;
    const char* styleWritten;
    int styleAfter;
    int reloads;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SettingsCase; failures then name the row instead of dumping its bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsTest : public DialogTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsTest, OkWritesBothValuesAndAChangedStyleReloadsTheSkin) {
    const SettingsCase& c = GetParam();
    desk.sound = c.sound;
    desk.appStyle = c.style;
    bool soundShown = false, styleShown = false;
    // The script must be set before DoModal, which does not return until the dialog is closed. It
    // captures locals by reference, and these outlive the modal call.
    ScriptModal([&](HWND dialog) {
        soundShown = Checked(dialog, IDC_SOUND);
        styleShown = Checked(dialog, IDC_STYLE_FIRST);
        if (c.clickSound) plat::test::Click(::GetDlgItem(dialog, IDC_SOUND));
        if (c.clickStyle) plat::test::Click(::GetDlgItem(dialog, IDC_STYLE_FIRST));
        plat::test::Click(::GetDlgItem(dialog, IDOK));
    });
    CSetDialog dialog(desk);
    if (c.withDesk) dialog.SetFeltDesk(&desk);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Handles messages still queued once the modal loop has ended, so a reload request that was
    // posted is counted before the checks.
    plat::test::PumpMessages();
    EXPECT_EQ(soundShown, c.soundShown);
    EXPECT_EQ(styleShown, c.styleShown);
    EXPECT_EQ(Setting(kSoundKey), c.soundWritten);
    EXPECT_EQ(Setting(kStyleKey), c.styleWritten);
    // In the row without a play table the flag starts at 0 while "1" is written, so the two are
    // not compared there.
    if (c.withDesk) {
        EXPECT_EQ(desk.sound, std::stol(c.soundWritten)) << "the play table's flag";
    }
    EXPECT_EQ(desk.appStyle, c.styleAfter);
    EXPECT_EQ(table.reloads, c.reloads);
}

// A reload is expected when the style differs before and after, not on every OK: 0 to 0 gives
// none, while 1 to -1 and 1 to 0 give one each if a play table is set.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsTest,
    ::testing::Values(SettingsCase{"sound cleared", true, 1, 0, true, false, true, true, "0", "0", 0, 0},
                      SettingsCase{"sound set", true, 0, 0, true, false, false, true, "1", "0", 0, 0},
                      SettingsCase{"unchanged", true, 1, 0, false, false, true, true, "1", "0", 0, 0},
                      // A style other than 0 shows no selection; OK writes -1 and asks for a reload.
                      SettingsCase{"foreign style", true, 1, 1, false, false, true, false, "1", "-1", -1, 1},
                      SettingsCase{"foreign style picked", true, 1, 1, false, true, true, false, "1", "0", 0,
                                   1},
                      // Without a play table the sound shows on and no table window is told.
                      SettingsCase{"no play table", false, 0, 1, false, true, true, false, "1", "0", 0, 0}));

TEST_F(DialogTest, AnUnwritableRegistryStillChangesTheStyle) {
    // A damaged registry file fails every call and is left as it is.
    const std::string path = plat::RegistryPath();
    // An ofstream does not create missing directories; without this the damaged file might
    // silently never be written.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the dialog opens.
    std::ofstream(path) << "\x01\x02 not a registry\n";
    desk.appStyle = 1;
    ScriptModal(plat::test::PressButton(IDOK));
    CSetDialog dialog(desk);
    dialog.SetFeltDesk(&desk);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    plat::test::PumpMessages();
    EXPECT_EQ(desk.appStyle, -1);
    EXPECT_EQ(table.reloads, 1);
    EXPECT_EQ(Setting(kSoundKey), "<missing>");
}

TEST_F(DialogTest, TheSettingsButtonsAreDrawnAtTheirFaceSize) {
    // okUnits is in dialog units, 48 by 14, until MapDialogRect turns it into pixels; only its
    // corner is compared, as the button's size is expected to be 50 by 20.
    CRect ok, cancel, okUnits(35, 62, 83, 76);
    // Measured inside the script because the controls exist only while the dialog is open. The OK
    // rectangle is mapped from screen to client coordinates for the corner check; Cancel needs
    // only its width, which no mapping is required for.
    ScriptModal([&](HWND dialog) {
        ::GetWindowRect(::GetDlgItem(dialog, IDOK), &ok);
        ::GetWindowRect(::GetDlgItem(dialog, IDCANCEL), &cancel);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&ok), 2);
        ::MapDialogRect(dialog, &okUnits);
        plat::test::KeyPress(VK_ESCAPE);
    });
    CSetDialog dialog(desk);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(ok.Width(), 50);
    EXPECT_EQ(ok.Height(), 20);
    EXPECT_EQ(cancel.Width(), 50);
    EXPECT_EQ(ok.TopLeft(), okUnits.TopLeft()) << "resized without moving";
}

TEST_F(DialogTest, EveryTemplateOfTheseDialogsBuilds) {
    plat::test::WalkRegisteredTemplates(main.m_hWnd);
}

TEST_F(DialogTest, TheAboutBoxClosesWithOk) {
    ScriptModal(plat::test::PressButton(IDOK));
    CAboutDlg about;
    EXPECT_EQ(about.DoModal(), IDOK);
}

TEST_F(DialogTest, SnapshotOfTheSettingsDialog) {
    desk.sound = 1;
    ScriptModal([&](HWND dialog) {
        plat::test::PumpMessages();
        // EXPECT rather than ASSERT: a mismatch must not leave the lambda before the Escape that
        // ends DoModal.
        EXPECT_TRUE(plat::test::WindowMatchesGolden(dialog, ORVANE_GOLDEN("settings_dialog.png")));
        plat::test::KeyPress(VK_ESCAPE);
    });
    CSetDialog dialog(desk);
    dialog.SetFeltDesk(&desk);
    dialog.DoModal();
}

} // namespace
