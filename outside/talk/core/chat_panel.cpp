/*
 * Keeps a bounded history of chat lines and draws it above a row with an input box, a send button
 * and a save button. Attach creates the child windows and Detach forgets them, while the lines
 * stay; calls made without a window change only the stored state. New lines enter at the back of
 * the history and Paint walks it from there upwards. Button clicks arrive through OnCommand and
 * leave through the event interface, whose handler may destroy the panel.
 */
#include "core/chat_panel.h"

#include <platform/controls.h>
#include <platform/gdi.h>
#include <platform/text.h>
#include <platform/user.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace talk {

namespace {

constexpr int kRowHeight = 24; // the input row under the history
constexpr int kButtonWidth = 44;
constexpr int kMargin = 2;
constexpr int kLineGap = 2;
constexpr COLORREF kHighlightBand = RGB(255, 240, 190);
constexpr COLORREF kLinkColor = RGB(0, 0, 204);
// A line's size comes from the sender (another player, through the server): a line of the largest one
// still shows whole in the history; larger ones show at it.
constexpr int kMaxPointSize = 72;

// Point sizes are at 96 pixels per inch.
HFONT FontOf(const LineFormat& f, bool underline) {
    // Zero or a negative size means 9 points, and 200 is shown as 72.
    int size = f.size > 0 ? std::min<int>(f.size, kMaxPointSize) : 9;
    char face[sizeof f.face];
    plat::CopyBounded(face, sizeof face, f.face, sizeof f.face);
    // The negative height asks for a character height in pixels, and the 36 rounds to the nearest:
    // 11 points give (1056 + 36) / 72 = 15.
    return CreateFont(-(size * 96 + 36) / 72, 0, 0, 0, f.style[0] ? FW_BOLD : FW_NORMAL, f.style[1] ? 1 : 0,
                      underline ? 1 : 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

// Draws (or only measures) one text in box; the height it takes.
int DrawPart(HDC dc, const LineFormat& f, const std::string& text, COLORREF color, bool underline, RECT box,
             bool measure) {
    HFONT font = FontOf(f, underline);
    HGDIOBJ old = SelectObject(dc, font);
    // DT_NOPREFIX shows an ampersand as typed instead of underlining the next letter. Measuring
    // and drawing share these flags, so the wrapping and the height agree.
    UINT flags = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL;
    RECT r = box;
    int height = DrawText(dc, text.c_str(), int(text.size()), &r, flags | DT_CALCRECT);
    if (!measure) {
        SetTextColor(dc, color);
        SetBkMode(dc, TRANSPARENT);
        // DT_CALCRECT has shrunk r to the text, so the full box is restored before drawing.
        r = box;
        DrawText(dc, text.c_str(), int(text.size()), &r, flags);
    }
    // The font must be out of the device context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    return height;
}

} // namespace

void ChatPanel::Attach(HWND window) {
    m_hwnd = window;
    m_input = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                             0, 0, 0, 0, m_hwnd, HMENU(UINT_PTR(kInputId)), nullptr, nullptr);
    m_send = CreateWindowEx(0, WC_BUTTON, "发送", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0,
                            0, m_hwnd, HMENU(UINT_PTR(kSendId)), nullptr, nullptr);
    m_save = CreateWindowEx(0, WC_BUTTON, "保存", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0,
                            0, m_hwnd, HMENU(UINT_PTR(kSaveId)), nullptr, nullptr);
    // Matches the buffer in Send, which has room for kInputLimit bytes and the ending zero.
    SendMessage(m_input, EM_LIMITTEXT, kInputLimit, 0);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    Layout(client.right, client.bottom);
}

void ChatPanel::Detach() {
    // Only the handles are dropped; the system destroys the child windows together with their
    // parent.
    m_hwnd = m_input = m_send = m_save = nullptr;
}

void ChatPanel::AddLine(Line line) {
    m_lines.push_back(std::move(line));
    while (m_lines.size() > kMaxLines) m_lines.pop_front();
    // No erase is asked for, since Paint fills the whole client area itself.
    if (m_hwnd) InvalidateRect(m_hwnd, nullptr, FALSE);
}

void ChatPanel::SetBkColor(COLORREF color) {
    m_bkColor = color;
    if (m_hwnd) InvalidateRect(m_hwnd, nullptr, FALSE);
}

void ChatPanel::PutInputText(const std::string& text) {
    // Inserts at the caret or over the selection and leaves the rest of the input as it is. FALSE
    // makes the insertion one that cannot be undone.
    if (m_input) SendMessage(m_input, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void ChatPanel::OnCommand(UINT id, UINT code) {
    if (code != BN_CLICKED) return;
    if (id == kSendId) Send();
    // The id is tested before m_events, so after a Send that destroyed the panel no member is read
    // here.
    if (id == kSaveId && m_events) m_events->SaveLog();
}

// Answers list box messages from the stored lines, so the history can be read as if the window
// were a list box. The index is unsigned: -1 becomes a huge value and gets LB_ERR.
bool ChatPanel::Answer(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) const {
    switch (msg) {
    case LB_GETCOUNT: *result = LRESULT(m_lines.size()); return true;
    case LB_GETTEXTLEN:
        *result = wp < m_lines.size() ? LRESULT(m_lines[wp].text.size()) : LB_ERR;
        return true;
    case LB_GETITEMDATA: *result = wp < m_lines.size() ? LRESULT(m_lines[wp].highlight) : LB_ERR; return true;
    case LB_GETTEXT:
        if (wp >= m_lines.size() || !lp) {
            *result = LB_ERR;
            return true;
        }
        // Copies the ending zero too, so the caller's buffer needs one byte more than
        // LB_GETTEXTLEN reports.
        std::memcpy(reinterpret_cast<char*>(lp), m_lines[wp].text.c_str(), m_lines[wp].text.size() + 1);
        *result = LRESULT(m_lines[wp].text.size());
        return true;
    default: return false;
    }
}

void ChatPanel::Layout(int cx, int cy) {
    if (!m_hwnd) return;
    int top = std::max(0, cy - kRowHeight);
    // The buttons keep their width and the input takes the rest. For cx = 400 the input spans 2 to
    // 306, send 308 to 352 and save 354 to 398. In a very narrow window the input shrinks to width
    // 0.
    int inputRight = std::max(kMargin, cx - 2 * (kButtonWidth + kMargin) - kMargin);
    int h = kRowHeight - 2 * kMargin;
    MoveWindow(m_input, kMargin, top + kMargin, inputRight - kMargin, h, TRUE);
    MoveWindow(m_send, inputRight + kMargin, top + kMargin, kButtonWidth, h, TRUE);
    MoveWindow(m_save, inputRight + 2 * kMargin + kButtonWidth, top + kMargin, kButtonWidth, h, TRUE);
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

// The newest line sits at the bottom of the history; older ones stack above it as far as they fit.
void ChatPanel::Paint(HDC dc, const RECT& client) {
    RECT history = client;
    history.bottom = std::max(client.top, client.bottom - kRowHeight);
    plat::FillSolidRect(dc, RECT{client.left, history.bottom, client.right, client.bottom},
                        GetSysColor(COLOR_BTNFACE));
    plat::FillSolidRect(dc, history, m_bkColor);
    int save = SaveDC(dc);
    // The topmost line may only partly fit; the clip cuts it at the history's edge.
    IntersectClipRect(dc, history.left, history.top, history.right, history.bottom);
    RECT box{history.left + 4, 0, history.right - 4, 0};
    int y = history.bottom - kLineGap;
    for (auto it = m_lines.rbegin(); it != m_lines.rend() && y > history.top; ++it) {
        box.top = 0;
        box.bottom = 0;
        // Lines are placed from the bottom up, so the height must be known before the top. With y
        // = 274, a 16 pixel line is drawn from 258 and the next one ends at 256.
        int height = DrawLine(dc, *it, box, true);
        y -= height;
        RECT at{box.left, y, box.right, y + height};
        if (it->highlight)
            plat::FillSolidRect(dc, RECT{history.left, y, history.right, y + height}, kHighlightBand);
        DrawLine(dc, *it, at, false);
        y -= kLineGap;
    }
    RestoreDC(dc, save);
}

// The text, and a link under it in the link colour; the height of both.
int ChatPanel::DrawLine(HDC dc, const Line& line, RECT box, bool measure) {
    // The tall box leaves room for every wrapped row, as DT_EDITCONTROL drops a last row that fits
    // only partly.
    box.bottom = box.top + 10000;
    int height = DrawPart(dc, line.format, line.text, line.format.color, false, box, measure);
    if (!line.link.empty()) {
        box.top += height;
        height += DrawPart(dc, line.format, line.link, kLinkColor, true, box, measure);
    }
    return height;
}

// The input is emptied before the event, which may destroy the panel.
void ChatPanel::Send() {
    char text[kInputLimit + 1] = {};
    GetWindowText(m_input, text, sizeof text);
    // Empty input raises no event.
    if (!text[0]) return;
    SetWindowText(m_input, "");
    if (m_events) m_events->Submit(m_inputFormat, text);
}

} // namespace talk
