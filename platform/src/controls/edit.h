// Internal: the edit control's state, its line layout and its painting.
#pragma once

#include "controls/ctl.h"

#include <string>
#include <vector>

namespace plat::ctl {

constexpr int kEditMargin = 1;

struct EditLine {
    size_t begin = 0; // byte offsets into the text; the line break is not part of the line
    size_t end = 0;
};

struct EditState {
    std::string text;  // CP936
    size_t caret = 0;  // byte offset on a character boundary
    size_t anchor = 0; // the other end of the selection
    int scroll_x = 0;  // pixels scrolled off the left
    int first_line = 0;
    size_t limit = 30000;
    bool focus = false;
    bool modified = false;
    bool mouse_down = false;
    int lead = -1; // a CP936 lead byte waiting for its trail byte
    HFONT font{};

    size_t SelStart() const { return std::min(caret, anchor); }
    size_t SelEnd() const { return std::max(caret, anchor); }
};

// Measuring and drawing work on a DC with the control's font selected.
class EditDc {
public:
    EditDc(HWND h, const EditState& s);
    ~EditDc();
    EditDc(const EditDc&) = delete;
    EditDc& operator=(const EditDc&) = delete;
    HDC dc() const { return dc_; }
    int Width(const std::string& text, size_t begin, size_t end) const;

private:
    HWND hwnd_;
    HDC dc_;
    HGDIOBJ old_;
};

bool IsMultiLine(HWND h);
// The text area inside the margins, client coordinates.
RECT EditArea(HWND h);
// Lines as shown: multi-line text breaks at line ends and, without ES_AUTOHSCROLL, wraps at the area width.
std::vector<EditLine> Layout(HWND h, const EditState& s, const EditDc& m);
int LineOf(const std::vector<EditLine>& lines, size_t offset);
// The character boundary nearest to x (pixels from the line's start) within a line.
size_t OffsetAt(const EditState& s, const EditDc& m, const EditLine& line, int x);
// Moves scroll_x / first_line so that the caret can be seen.
void ScrollToCaret(HWND h, EditState& s);
size_t HitTest(HWND h, EditState& s, POINT client);
void PaintEdit(HWND h, EditState& s);

// Character steps in CP936 text.
size_t NextChar(const std::string& s, size_t i);
size_t PrevChar(const std::string& s, size_t i);
size_t SnapToChar(const std::string& s, size_t i);

} // namespace plat::ctl
