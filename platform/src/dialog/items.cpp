// Controls of a dialog by id.
#include "dialog/dlg.h"

#include <cstdlib>
#include <string>

// Reads and writes a dialog's controls by id, looking each up with GetDlgItem and forwarding to a
// window-text call or a message. Numbers are held as decimal text, so the integer functions work
// through the text ones.
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowText(c, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buf, int size) {
    // Leaves an empty string for the caller even when the control does not exist.
    if (buf && size > 0) buf[0] = 0;
    HWND c = GetDlgItem(dialog, id);
    return c ? UINT(GetWindowText(c, buf, size)) : 0;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
    // The same bits print differently: 0xFFFFFFFF is "-1" when signed and "4294967295" otherwise.
    std::string s = is_signed ? std::to_string(int(value)) : std::to_string(value);
    return SetDlgItemText(dialog, id, s.c_str());
}

// A result of 0 is ambiguous, so translated turns TRUE only after the whole text has parsed; "12a"
// fails.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
    if (translated) *translated = FALSE;
    char buf[32] = {};
    if (!GetDlgItem(dialog, id)) return 0;
    GetDlgItemText(dialog, id, buf, sizeof buf);
    const char* p = buf;
    while (*p == ' ') ++p;
    bool negative = false;
    if (*p == '-' && is_signed) {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    unsigned long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + unsigned(*p - '0');
        // The signed limit is one above INT_MAX to admit -2147483648; the positive case is refused
        // below. Checking at each digit also keeps v from overflowing.
        if (v > (is_signed ? 0x80000000ull : 0xFFFFFFFFull)) return 0;
    }
    while (*p == ' ') ++p;
    if (*p) return 0;
    if (is_signed && !negative && v > 0x7FFFFFFFull) return 0;
    if (translated) *translated = TRUE;
    return negative ? UINT(-(long long)v) : UINT(v);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wp, LPARAM lp) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessage(c, msg, wp, lp) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) return FALSE;
    SendMessage(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND c = GetDlgItem(dialog, id);
    return c ? UINT(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    // A check id outside the range clears the whole range.
    for (int id = first; id <= last; ++id)
        CheckDlgButton(dialog, id, id == check ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}
