// The chat panel: a history of lines, each in its own face, size and colour (highlighted lines on a band),
// an input line of at most kInputLimit CP936 bytes, a send button and a button that asks for the log to
// be saved. The history answers LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT and LB_GETITEMDATA (1 for a
// highlighted line) for its lines, as a list box would, so a program can read what the panel shows.
#pragma once

#include <platform/base.h>
#include <platform/user_defs.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace talk {

// The 44-byte text format callers hand over by address.
struct LineFormat {
    uint32_t senderId = 0;
    int32_t reserved = 0;
    char face[20] = "宋体";
    COLORREF color = 0;
    int16_t size = 9;
    int16_t style[5] = {}; // style[0]: bold, style[1]: italic
};
static_assert(sizeof(LineFormat) == 44);
static_assert(offsetof(LineFormat, face) == 8 && offsetof(LineFormat, color) == 28);
static_assert(offsetof(LineFormat, size) == 32 && offsetof(LineFormat, style) == 34);

struct Line {
    LineFormat format;
    bool highlight = false;
    std::string link; // shown after the text, underlined; empty for a plain line
    std::string text;
};

// What the user asks of the panel.
class PanelEvents {
public:
    virtual void Submit(const LineFormat& format, const std::string& text) = 0;
    virtual void SaveLog() = 0;

protected:
    ~PanelEvents() = default;
};

class ChatPanel {
public:
    static constexpr int kInputLimit = 199;  // leaves room for the sender's prefix in a 400-byte body
    static constexpr size_t kMaxLines = 500; // the oldest lines go first
    static constexpr UINT kInputId = 1001;
    static constexpr UINT kSendId = 1002;
    static constexpr UINT kSaveId = 1003;

    explicit ChatPanel(PanelEvents* events) : m_events(events) {}
    ChatPanel(const ChatPanel&) = delete;
    ChatPanel& operator=(const ChatPanel&) = delete;

    // The panel lives in `window` (its owner's): the input line and the buttons become its children.
    void Attach(HWND window);
    // The window is going: its children go with it.
    void Detach();
    HWND Window() const { return m_hwnd; }

    void AddLine(Line line);
    void SetBkColor(COLORREF color);
    void PutInputText(const std::string& text);

    // What the window hears: its size, painting its client area, the buttons, and the history's queries
    // (true with the answer in *result).
    void Layout(int cx, int cy);
    void Paint(HDC dc, const RECT& client);
    void OnCommand(UINT id, UINT code);
    bool Answer(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) const;

private:
    int DrawLine(HDC dc, const Line& line, RECT box, bool measure);
    void Send();

    PanelEvents* m_events;
    HWND m_hwnd = nullptr;
    HWND m_input = nullptr;
    HWND m_send = nullptr;
    HWND m_save = nullptr;
    COLORREF m_bkColor = RGB(255, 255, 255);
    LineFormat m_inputFormat; // the format the user's lines go with
    std::deque<Line> m_lines;
};

} // namespace talk
