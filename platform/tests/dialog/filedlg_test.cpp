// The file dialogs: a typed or picked name, filters, the overwrite question and a small buffer.
#include "dlg_fixture.h"

#include "platform/text.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace dlgtest;
namespace fs = std::filesystem;

namespace {

class FileDialogTest : public DlgTest {
protected:
    void SetUp() override {
        DlgTest::SetUp();
        // ORVANE_TEST_DIR has to be set, as its value goes straight into a path.
        dir = fs::path(getenv("ORVANE_TEST_DIR")) / "files";
        // Clearing the folder first gives each test the same start: three files and one empty
        // subfolder, whatever an earlier run left.
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
        for (const char* name : {"a.txt", "b.log", "c.TXT"}) std::ofstream(dir / name) << "x";
        dir_cp936 = plat::Utf8ToCp936(dir.string());
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = parent;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        // ofn keeps bare pointers to dir_cp936 and file, which is why both are members that live
        // as long as ofn. Changing dir_cp936 after this line could leave the pointer dangling.
        ofn.lpstrInitialDir = dir_cp936.c_str();
    }
    // The entries of the file list as shown.
    static std::vector<std::string> Listed(HWND d) {
        std::vector<std::string> out;
        HWND list = GetDlgItem(d, plat::test::kFileList);
        int n = int(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // LB_GETTEXT is not told the buffer's size, so buf must be longer than the longest
            // entry.
            char buf[260] = {};
            SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
            out.push_back(buf);
        }
        return out;
    }

    fs::path dir;
    std::string dir_cp936;
    char file[MAX_PATH] = {};
    OPENFILENAME ofn{};
};

// Three scripts serve two modals: after No the first file dialog is still open and takes the third
// script, so it is recorded once.
TEST_F(FileDialogTest, SaveAsksBeforeReplacingAndReturnsTheTypedName) {
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    plat::test::ScriptModal(plat::test::AnswerFileDialog("a.txt"));
    plat::test::ScriptModal(plat::test::PressButton(IDNO)); // keep a.txt: the dialog stays
    plat::test::ScriptModal(plat::test::AnswerFileDialog("牌局.txt"));
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_EQ(std::string(file), dir_cp936 + "/牌局.txt");
    // Both offsets count bytes from the start of file. With a folder path of n bytes the name
    // starts at n + 1, and the extension at n + 6, after four bytes of CP936 name and the dot.
    EXPECT_EQ(std::string(file + ofn.nFileOffset), "牌局.txt");
    EXPECT_EQ(std::string(file + ofn.nFileExtension), "txt");
    const auto& shown = plat::test::ShownModals();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, plat::test::ModalKind::kFileDialog);
    EXPECT_EQ(shown[0].caption, "另存为");
    EXPECT_EQ(shown[1].kind, plat::test::ModalKind::kMessageBox);
    EXPECT_NE(shown[1].text.find("a.txt"), std::string::npos);
    EXPECT_EQ(shown[1].buttons, (std::vector<int>{IDYES, IDNO}));
}

TEST_F(FileDialogTest, SaveReplacesAfterYesAndWithoutThePromptFlagAsksNothing) {
    ofn.Flags = OFN_OVERWRITEPROMPT;
    plat::test::ScriptModal(plat::test::AnswerFileDialog("a.txt"));
    plat::test::ScriptModal(plat::test::PressButton(IDYES));
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_EQ(std::string(file), dir_cp936 + "/a.txt");
    // b.log exists too, but with the flag cleared no question may come up. The record runs on
    // across both calls, giving 2 + 1 modals.
    ofn.Flags = 0;
    plat::test::ScriptModal(plat::test::AnswerFileDialog("b.log"));
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_EQ(plat::test::ShownModals().size(), 3u); // dialog, question, dialog
}

TEST_F(FileDialogTest, OpenListsTheFilterAndPicksFromTheList) {
    // The filter is a list of description and pattern pairs closed by an empty string; the
    // literal's own terminator supplies that last zero.
    ofn.lpstrFilter = "文本文件\0*.txt\0全部\0*.*\0";
    ofn.Flags = OFN_FILEMUSTEXIST;
    std::vector<std::string> listed;
    plat::test::ScriptModal([&](HWND d) {
        // The list has to be read inside the script, because its window is gone once the dialog
        // closes.
        listed = Listed(d);
        HWND list = GetDlgItem(d, plat::test::kFileList);
        SendMessage(list, LB_SETCURSEL, 3, 0); // c.TXT, then a double click opens it
        RECT r{};
        GetClientRect(list, &r);
        int h = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
        // Row 3 starts at h * 3, and half a row more hits its middle: with h = 16 that is y = 56.
        // Two clicks on the same spot make the double click.
        plat::test::Click(list, 10, h * 3 + h / 2);
        plat::test::Click(list, 10, h * 3 + h / 2);
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    // Folders appear whatever the pattern, b.log is filtered out, and *.txt matches c.TXT because
    // case is ignored.
    EXPECT_EQ(listed, (std::vector<std::string>{"[..]", "[sub]", "a.txt", "c.TXT"}));
    EXPECT_EQ(std::string(file), dir_cp936 + "/c.TXT");
    EXPECT_EQ(ofn.nFilterIndex, 1u);
}

TEST_F(FileDialogTest, OpenInsistsOnAnExistingFileAndCancelAnswersFalse) {
    ofn.Flags = OFN_FILEMUSTEXIST;
    plat::test::ScriptModal(plat::test::AnswerFileDialog("missing.txt"));
    plat::test::ScriptModal(plat::test::PressButton(IDOK));       // the notice
    plat::test::ScriptModal(plat::test::AnswerFileDialog("sub")); // a folder is entered
    plat::test::ScriptModal([&](HWND d) {
        EXPECT_EQ(Listed(d), (std::vector<std::string>{"[..]"}));
        plat::test::Click(GetDlgItem(d, IDCANCEL));
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    // Cancel and failure both return FALSE; a zero error code is what tells a cancel apart.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(plat::test::ShownModals()[1].kind, plat::test::ModalKind::kMessageBox);
}

// Flags is still 0, so the existing a.txt raises no question and one script is enough.
TEST_F(FileDialogTest, TooSmallABufferIsReported) {
    char tiny[8] = {};
    ofn.lpstrFile = tiny;
    ofn.nMaxFile = sizeof tiny;
    plat::test::ScriptModal(plat::test::AnswerFileDialog("a.txt"));
    EXPECT_FALSE(GetSaveFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
    WORD need = 0;
    memcpy(&need, tiny, sizeof need);
    // On this error the first two bytes of the buffer hold the size needed: the folder, six bytes
    // for "/a.txt" and one for the terminator.
    EXPECT_EQ(need, WORD(dir_cp936.size() + 7));
}

} // namespace
