// Internal: the window table and the state the window system shares between its files. Everything here
// belongs to the user-interface thread. Window* pointers are never kept across a call into a window
// procedure: the procedure may destroy the window; handles are looked up again afterwards.
#pragma once

#include "gdiobj/gdiobj.h"
#include "platform/display.h"
#include "platform/surface.h"
#include "platform/text.h"
#include "platform/user.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

namespace plat::ui {

struct WndClass {
    std::string name;
    HINSTANCE instance{};
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc{};
    int wnd_extra = 0;
    HICON icon{};
    HICON icon_small{};
    HCURSOR cursor{};
    HBRUSH background{};
    LPCSTR menu_name{};
    std::string menu_name_text;
    std::vector<uint8_t> extra;
    int windows = 0;
};

struct Window {
    HWND hwnd{};
    WndClass* cls{};
    WNDPROC proc{};
    DWORD style = 0;
    DWORD ex_style = 0;
    HWND parent{}; // the desktop for top-level windows, the message root for message-only windows
    HWND owner{};
    std::vector<HWND> children; // z-order, topmost first
    RECT rect{};                // window rectangle, parent's client coordinates
    RECT client{};              // client rectangle, parent's client coordinates
    std::string text;
    LONG_PTR id = 0; // control id, or the menu of a top-level window
    LONG_PTR user_data = 0;
    HINSTANCE instance{};
    std::vector<uint8_t> extra;
    std::optional<Region> region; // window coordinates
    Region update;                // client coordinates
    bool erase = false;
    bool nc_dirty = false;
    bool internal_paint = false;
    bool destroying = false;
    bool message_only = false;
    std::unique_ptr<Surface> surface; // top-level windows only
    RECT dirty{};                     // surface area drawn since the last present
    bool native = false;
    RECT normal_rect{}; // restored rectangle of a top-level window, screen coordinates
    bool restore_maximized = false;
    SCROLLINFO scroll[2]{};
    // VisibleRegion's last answers (window, client area) and the geometry they were computed for.
    uint64_t visible_geometry[2] = {0, 0};
    Region visible[2];
    // ClientOrigin's last answer, likewise.
    mutable uint64_t origin_geometry = 0;
    mutable POINT origin{};
};

// Mouse-drag state of a window move or size started by WM_NCLBUTTONDOWN / WM_SYSCOMMAND.
struct Drag {
    HWND hwnd{};
    int hit = 0; // HTCAPTION or a border code
    POINT start{};
    POINT last{};
    RECT start_rect{}; // screen
};

// What the mouse and keyboard did: buttons and keys held, the pointer and what it is over, click and drag
// tracking, the cursor shown, and the events not yet turned into messages. The input code owns it.
struct RawInput {
    enum Kind { kMove, kButton, kWheel, kKey, kChar } kind;
    POINT pt{};
    int button = 0;
    bool down = false;
    int delta = 0;
    UINT code = 0; // virtual key, or the character byte
};

struct InputState {
    POINT cursor{};
    bool buttons[3] = {};
    uint8_t keys[256] = {};
    HWND mouse_over{}; // window that got the last mouse message
    bool mouse_over_client = false;
    HWND tracking{};
    DWORD track_flags = 0;
    HWND last_click_hwnd{};
    UINT last_click_msg = 0;
    uint64_t last_click_time = 0;
    POINT last_click_pt{};
    std::optional<Drag> drag;
    HCURSOR cursor_shape{};
    int cursor_count = 0;
    std::deque<RawInput> raw;
    std::deque<MSG> cooked;
};

InputState& Input();

struct State {
    HWND desktop{};
    HWND message_root{};
    std::vector<std::unique_ptr<WndClass>> classes;
    ATOM next_atom = 0xC000;
    HWND active{};
    HWND focus{};
    HWND capture{};
    // Device contexts handed out for windows, with their clip in the context's own coordinates.
    struct Dc {
        HWND hwnd;
        Region clip;
        RECT drawable{};       // the clip's box in the surface: presented again when the context is released
        uint64_t geometry = 0; // when it was made
    };
    std::unordered_map<HDC, Dc> dcs;
    std::unique_ptr<Surface> screen_surface;
    // Message time and position of the message last retrieved.
    DWORD msg_time = 0;
    POINT msg_pt{};
    // Counts the changes to what decides where windows show: placement, z-order, visibility, clipping
    // styles, window regions, parents, surfaces, windows made and destroyed.
    uint64_t geometry = 1;
    // Counts the times a window got something to paint (update region, frame, internal paint), and when a
    // look at every window last found none to paint. Until either count moves, none is still the answer
    // (a window hidden before it painted keeps its update region: windows with one are not none).
    uint64_t paint_marks = 0;
    uint64_t none_to_paint_marks = ~uint64_t(0);
    uint64_t none_to_paint_geometry = 0;
};

State& WindowSystem();
// Every change of that kind calls this: what was computed from the old geometry is stale.
inline void GeometryChanged() {
    ++WindowSystem().geometry;
}
// Every change that gives a window something to paint calls this.
inline void PaintMarked() {
    ++WindowSystem().paint_marks;
}
// Whether w has a non-client area (a frame, a caption, scroll bars).
inline bool HasFrame(const Window* w) {
    return !SameRect(w->rect, w->client);
}
// w's frame is to be painted again.
inline void MarkFrameDirty(Window* w) {
    w->nc_dirty = true;
    PaintMarked();
}

// Window table. A handle holds its slot's index and the slot's generation, which moves on when the window
// goes: a stale handle finds nothing. Find is inline: every call into the window system starts with it.
struct WindowSlot {
    std::unique_ptr<Window> w;
    uint32_t generation = 1;
};
extern std::vector<WindowSlot> g_window_slots; // constant-initialised: usable at any time
constexpr unsigned kWindowIndexBits = 20;
// Handles stay clear of the small values Win32 gives meaning (HWND_BOTTOM, HWND_TOPMOST, ...).
constexpr uintptr_t kWindowTag = uintptr_t(1) << 40;
inline WindowSlot* SlotOf(HWND h) {
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    if (!(v & kWindowTag)) return nullptr;
    v &= ~kWindowTag;
    const uint32_t index = uint32_t(v & ((1u << kWindowIndexBits) - 1));
    const uint32_t generation = uint32_t(v >> kWindowIndexBits);
    if (index == 0 || index >= g_window_slots.size()) return nullptr;
    WindowSlot& s = g_window_slots[index];
    return s.w && s.generation == generation ? &s : nullptr;
}
inline Window* Find(HWND h) {
    WindowSlot* s = SlotOf(h);
    return s ? s->w.get() : nullptr;
}
HWND AddWindow(std::unique_ptr<Window> w);
void RemoveWindow(HWND h);
std::vector<HWND> AllWindows();
void EnsureRoots();

// Classes.
WndClass* FindClass(LPCSTR name, HINSTANCE instance);

// Geometry.
inline bool IsTop(const Window* w) {
    return w->parent && w->parent == WindowSystem().desktop;
}
Window* TopLevel(Window* w);         // the top-level window holding w (w itself for a top-level window)
POINT ClientOrigin(const Window* w); // screen
RECT ScreenRect(const Window* w);    // window rectangle, screen
RECT ScreenClient(const Window* w);  // client rectangle, screen
bool VisibleChain(const Window* w);  // w and every ancestor visible, top-level not minimised
// What of w (client area or whole window) can be drawn on, in its top-level surface's coordinates.
Region VisibleRegion(Window* w, bool client_only);
// What the screen shows of w and its children, in its top-level surface's coordinates: the windows above
// it hide it whatever their clipping styles, as they paint after it.
Region ShownArea(Window* w);
// The area w covers (rectangle and window region) in its top-level surface, given the surface's screen
// origin.
Region CoverArea(const Window* w, POINT top_origin);
// The same, given w's window rectangle on the screen.
Region CoverAreaAt(const Window* w, const RECT& screen_rect, POINT top_origin);
inline RECT Offset(RECT r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
RECT NcInsets(DWORD style, DWORD ex_style); // frame widths left, top, right, bottom
HWND HitTestTree(POINT screen, bool skip_disabled, HWND exclude);
bool InWindowArea(const Window* w, POINT screen); // inside rect and window region

// Painting (paint.cpp).
POINT SurfaceOrigin(Window* w, bool client_only); // w's client area (or whole window) in its surface
Region SurfaceClient(Window* w);                  // w's client area in its surface
void InvalidateTree(Window* w, const Region& rgn, UINT flags); // rgn in w's client coordinates
void InvalidateAll(Window* w, bool erase);                     // whole window, frame and children
void InvalidateParentArea(Window* w, const Region& area_in_parent);
HWND FindPaintWindow(HWND filter);
void PresentDirty();
void MarkDirty(Window* top, const RECT& surface_rect);
// Moves the pixels of `to` (surface coordinates) from where they stand `dx`, `dy` earlier.
void CopyWithinSurface(Window* top, const Region& to, int dx, int dy);
void ReleaseWindowDcs(HWND h);
// Tests: the clip a window context was made with, in its own coordinates, as a new region (null if none).
PLATFORM_API HRGN DcClipRgn(HDC dc);
void DefaultNcPaint(HWND h);
LRESULT DefaultEraseBackground(HWND h, HDC dc);

// Window management (winpos.cpp, create.cpp).
void ResizeSurface(Window* w);
void Activate(HWND top, int how);
void ActivateNextAfter(HWND leaving);
bool ApplyShow(HWND h, int cmd);
void SendSizeMove(HWND h);
LRESULT DefWindowPosChanging(HWND h, WINDOWPOS* wp);
void FillMinMax(HWND h, MINMAXINFO* mmi);
NativeWindowInfo NativeInfo(const Window* w);

// Input (input.cpp).
void ForgetWindowInput(HWND h);
void StartDrag(HWND h, int hit);
LRESULT DefNcHitTest(HWND h, POINT screen);
void ResetInput();

// Queue (queue.cpp), loop (loop.cpp) and timers (timer.cpp).
bool IsUiThread();
pid_t UiThread();
void ClaimUiThread(); // the first thread that uses the window system becomes its thread
bool PeekCore(MSG* out, HWND filter, UINT min, UINT max, bool remove);
bool NextInput(MSG* out, HWND filter, UINT min, UINT max, bool remove); // input.cpp
bool RunReadyFds();
void WaitForWork();
bool PumpAll();                                            // false when WM_QUIT is pending
PLATFORM_API void SetIdleHook(std::function<void()> hook); // benchmarks: runs as the loop goes to sleep
// The dialog manager's part in the platform's loops: a message the pre-translate hook takes is neither
// translated nor dispatched; the modal idle hook runs when a nested loop has nothing to do and answers
// whether it did something (tests answer modal loops there).
using PreTranslateHook = bool (*)(MSG*);
using ModalIdleHook = bool (*)();
void SetPreTranslateHook(PreTranslateHook hook);
void SetModalIdleHook(ModalIdleHook hook);
void TranslateAndDispatch(MSG* m);
void DropWindowMessages(HWND h);
void KillWindowTimers(HWND h);
bool NextTimer(MSG* msg, HWND filter, bool remove);
std::optional<uint64_t> NextTimerDue();
void RebaseTimers(uint64_t old_now, uint64_t new_now);
void ResetTimers();
void ResetQueue();

// Hooks (hooks.cpp).
LRESULT CallCbtHook(int code, WPARAM wp, LPARAM lp);

// Display (display.cpp).
DisplayBackend& Backend();
bool BackendChosen();

// Surface pixels.
inline uint32_t Argb(COLORREF c) {
    return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}
void FillSurface(Surface& s, const Region& rgn, uint32_t argb);
HRGN MakeRgn(const Region& r);

} // namespace plat::ui
