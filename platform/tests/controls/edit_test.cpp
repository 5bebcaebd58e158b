// The edit control: CP936 typed byte by byte, the limit, selection and caret keys, read-only, multi-line.
#include "ctl_fixture.h"

using namespace ctltest;

namespace {

// Types into real edit controls and checks text, selection and notifications after each step. Edit
// creates the control and gives it the focus, which the simulated characters and keys depend on.
// Sel and Changes read back the caret range and the number of EN_CHANGE notes. Positions, lengths
// and limits count CP936 bytes, so a Chinese character counts as two, yet caret and deletion keys
// treat it as one step.
class EditTest : public CtlTest {
protected:
    HWND Edit(DWORD style = ES_AUTOHSCROLL, int w = 200, int h = 20) {
        HWND e = Control(WC_EDIT, "", style | WS_BORDER, 20, 10, 10, w, h);
        SetFocus(e);
        return e;
    }
    // The range comes back through the two pointers; when nothing is selected both ends equal the
    // caret position.
    static std::pair<DWORD, DWORD> Sel(HWND e) {
        DWORD a = 0, b = 0;
        SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        return {a, b};
    }
    int Changes() {
        int n = 0;
        for (auto& c : Commands())
            if (c.second == EN_CHANGE) ++n;
        return n;
    }
};

TEST_F(EditTest, TypesCp936BytesAsWholeCharacters) {
    HWND e = Edit();
    plat::test::Char("\xC5"); // a lead byte alone is not text yet
    EXPECT_EQ(TextOf(e), "");
    plat::test::Char("\xC6");
    EXPECT_EQ(TextOf(e), "牌");
    plat::test::Char("局 ok");
    EXPECT_EQ(TextOf(e), "牌局 ok");
    // Two characters of two bytes each plus three ASCII bytes.
    EXPECT_EQ(GetWindowTextLength(e), 7);
    plat::test::KeyPress(VK_HOME);
    plat::test::KeyPress(VK_RIGHT); // over one whole character
    EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{2, 2}));
    plat::test::KeyPress(VK_BACK);
    EXPECT_EQ(TextOf(e), "局 ok");
    plat::test::KeyPress(VK_DELETE);
    EXPECT_EQ(TextOf(e), " ok");
    // The lone lead byte changed no text and so sent no EN_CHANGE; the five typed are 牌, 局, the
    // space, o and k.
    EXPECT_EQ(Changes(), 7); // five characters typed, two deleted
}

TEST_F(EditTest, LimitCutsOnCharacterBoundariesAndReportsMaxText) {
    HWND e = Edit();
    SendMessage(e, EM_LIMITTEXT, 5, 0);
    EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 5);
    // "ab牌" takes four of the five bytes. 局 would make six, so it is dropped whole, and the byte
    // left over takes the c below.
    plat::test::Char("ab牌局");
    EXPECT_EQ(TextOf(e), "ab牌"); // the second character would need bytes 6 and 7
    plat::test::Char("c");
    EXPECT_EQ(TextOf(e), "ab牌c");
    plat::test::Char("d");
    EXPECT_EQ(TextOf(e), "ab牌c");
    int maxtext = 0;
    for (auto& c : Commands())
        if (c.second == EN_MAXTEXT) ++maxtext;
    // One for the refused 局 and one for the refused d. The count is taken before EM_REPLACESEL
    // tries the limit again.
    EXPECT_EQ(maxtext, 2);
    SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("xyz"));
    EXPECT_EQ(TextOf(e), "ab牌c");
}

TEST_F(EditTest, SelectionIsReplacedByTypingAndMovedWithShift) {
    HWND e = Edit();
    SetWindowText(e, "hello world");
    SendMessage(e, EM_SETSEL, 0, 5);
    EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{0, 5}));
    // The first letter replaces the selected "hello"; the other two are inserted after it.
    plat::test::Char("bye");
    EXPECT_EQ(TextOf(e), "bye world");
    plat::test::KeyPress(VK_END);
    plat::test::KeyDown(VK_SHIFT);
    // From the end at 9, five steps left extend the selection back to 4, covering "world".
    for (int i = 0; i < 5; ++i) plat::test::KeyPress(VK_LEFT);
    plat::test::KeyUp(VK_SHIFT);
    EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{4, 9}));
    plat::test::KeyPress(VK_BACK);
    EXPECT_EQ(TextOf(e), "bye ");
    // An end of -1 means the end of the text, so this selects everything.
    SendMessage(e, EM_SETSEL, 0, -1);
    EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{0, 4}));
}

TEST_F(EditTest, ReadOnlyKeepsItsTextAndClicksPlaceTheCaret) {
    HWND e = Edit(ES_AUTOHSCROLL | ES_READONLY);
    // Read-only blocks the user's input but not text set by the program.
    SetWindowText(e, "iiii");
    plat::test::Char("x");
    plat::test::KeyPress(VK_BACK);
    EXPECT_EQ(TextOf(e), "iiii");
    plat::test::Click(e, 150, 8); // past the end
    EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{4, 4}));
    plat::test::Click(e, 0, 8);
    EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{0, 0}));
    EXPECT_TRUE(SendMessage(e, EM_SETREADONLY, FALSE, 0));
    // The last click left the caret at 0, so the letter lands in front.
    plat::test::Char("x");
    EXPECT_EQ(TextOf(e), "xiiii");
}

TEST_F(EditTest, MultiLineBreaksLinesAndWraps) {
    HWND e = Edit(ES_MULTILINE | ES_AUTOVSCROLL, 60, 80);
    plat::test::Char("ab");
    plat::test::KeyPress(VK_RETURN);
    plat::test::Char("cd");
    EXPECT_EQ(TextOf(e), "ab\r\ncd");
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 2);
    // The first line is "ab" plus the two bytes of the line break, so the second starts at byte 4.
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 4);
    plat::test::KeyPress(VK_UP);
    // A character index of -1 asks for the line that holds the caret.
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, WPARAM(-1), 0), 0);
    plat::test::KeyPress(VK_END);
    plat::test::KeyPress(VK_RIGHT); // over the line break as one step
    EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{4, 4}));
    SetWindowText(e, "one two three four five six seven");
    EXPECT_GT(SendMessage(e, EM_GETLINECOUNT, 0, 0), 2); // wrapped at the width
    char line[64] = {};
    WORD room = sizeof line - 1;
    // EM_GETLINE expects the buffer's capacity in its first WORD. The copied line is not
    // null-terminated, so the string below is built from the returned count.
    memcpy(line, &room, sizeof room);
    LRESULT n = SendMessage(e, EM_GETLINE, 0, reinterpret_cast<LPARAM>(line));
    EXPECT_GT(n, 0);
    EXPECT_EQ(std::string(line, size_t(n)).find("one"), 0u);
}

TEST_F(EditTest, SingleLineWithoutAutoScrollRefusesWhatCannotBeSeen) {
    // Style 0 leaves out ES_AUTOHSCROLL, so input has to stop once the 40-pixel box is full: some
    // of the twenty letters fit, but not all.
    HWND e = Edit(0, 40);
    plat::test::Char("wwwwwwwwwwwwwwwwwwww");
    EXPECT_LT(GetWindowTextLength(e), 20);
    EXPECT_GT(GetWindowTextLength(e), 0);
}

} // namespace
