// The SDL2 back-end's windows: creating, showing, placing and painting the native mirror of each top-level
// window, and the cursor.
#include "sdl/backend.h"

#include "platform/surface.h"
#include "platform/user.h"
#include "sdl/native.h"
#include "user/wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace plat::sdl {
namespace {

std::unique_ptr<DisplayBackend> Make() {
    // Ctrl-C must still end the program, and a card table must not keep the screen awake.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Closing a window is its own business; the last one closing does not end the program by itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click that activates a window is that window's click as well. Without this, X11 drops a press read
    // within 10 ms of the window's focus, which is any click on a dialog shown while the program was busy.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    return std::make_unique<SdlBackend>();
}

[[maybe_unused]] const bool kRegistered = (RegisterDisplayBackend("sdl", &Make), true);

bool ClassIs(HWND h, const char* name) {
    char buf[64];
    int n = GetClassName(h, buf, sizeof buf);
    return n > 0 && strcasecmp(buf, name) == 0;
}

// Windows no window manager places or stacks, and that never take the keyboard.
constexpr Uint32 kUnmanaged = SDL_WINDOW_TOOLTIP | SDL_WINDOW_POPUP_MENU;

Uint32 WindowFlags(const NativeWindowInfo& info, bool decorated) {
    Uint32 f = SDL_WINDOW_HIDDEN;
    if (!decorated) f |= SDL_WINDOW_BORDERLESS;
    if (decorated && (info.style & WS_THICKFRAME)) f |= SDL_WINDOW_RESIZABLE;
    if (info.ex_style & WS_EX_TOPMOST) f |= SDL_WINDOW_ALWAYS_ON_TOP;
    // Owned and tool windows have no taskbar button of their own.
    if (info.owner || (info.ex_style & WS_EX_TOOLWINDOW)) f |= SDL_WINDOW_SKIP_TASKBAR;
    if ((info.style & WS_POPUP) && !decorated) {
        if (ClassIs(info.hwnd, "#32768")) f |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
        if (ClassIs(info.hwnd, "tooltips_class32")) f |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR;
    }
    return f;
}

// The part of the surface a decorated window leaves out: its frame and caption, as far as they lie outside
// the client area (a window that draws its own caption inside its client area keeps it).
RECT Inset(HWND h, bool decorated) {
    if (!decorated) return RECT{};
    DWORD style = DWORD(GetWindowLong(h, GWL_STYLE)), ex = DWORD(GetWindowLong(h, GWL_EXSTYLE));
    RECT frame = ui::NcInsets(style, ex & (WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME));
    RECT wr{}, cr{};
    POINT o{0, 0};
    GetWindowRect(h, &wr);
    GetClientRect(h, &cr);
    ClientToScreen(h, &o);
    RECT off{o.x - wr.left, o.y - wr.top, wr.right - (o.x + cr.right), wr.bottom - (o.y + cr.bottom)};
    auto side = [](LONG a, LONG b) { return std::max<LONG>(0, std::min(a, b)); };
    return RECT{side(frame.left, off.left), side(frame.top, off.top), side(frame.right, off.right),
                side(frame.bottom, off.bottom)};
}

SDL_Rect Content(const NativeWindow& n) {
    int w = int(n.rect.right - n.rect.left - n.inset.left - n.inset.right);
    int h = int(n.rect.bottom - n.rect.top - n.inset.top - n.inset.bottom);
    return SDL_Rect{int(n.rect.left + n.inset.left), int(n.rect.top + n.inset.top), std::max(1, w),
                    std::max(1, h)};
}

// Copies rows straight when the native surface is 32-bit RGB, else lets SDL convert.
void CopyPixels(const Surface& s, const SDL_Rect& from, SDL_Surface* dst, SDL_Rect to) {
    Uint32 fmt = dst->format->format;
    if ((fmt == SDL_PIXELFORMAT_RGB888 || fmt == SDL_PIXELFORMAT_ARGB8888) && SDL_LockSurface(dst) == 0) {
        for (int y = 0; y < from.h; ++y) {
            auto* row = static_cast<uint8_t*>(dst->pixels) + size_t(to.y + y) * size_t(dst->pitch);
            memcpy(row + size_t(to.x) * 4, s.Row(from.y + y) + from.x, size_t(from.w) * 4);
        }
        SDL_UnlockSurface(dst);
        return;
    }
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(s.pixels.data()), s.width, s.height, 32, s.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!src) return;
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_Rect f = from;
    SDL_BlitSurface(src, &f, dst, &to);
    SDL_FreeSurface(src);
}

SDL_SystemCursor CursorFor(int idc) {
    switch (idc) {
    case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514: return SDL_SYSTEM_CURSOR_WAIT;
    case 32515: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32642: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32643: return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32644: return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32645: return SDL_SYSTEM_CURSOR_SIZENS;
    case 32646: return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32648: return SDL_SYSTEM_CURSOR_NO;
    case 32649: return SDL_SYSTEM_CURSOR_HAND;
    case 32650: return SDL_SYSTEM_CURSOR_WAITARROW;
    default: return SDL_SYSTEM_CURSOR_ARROW; // also the program's own cursors, which are not drawn
    }
}

} // namespace

SdlBackend::SdlBackend() {
    const char* driver = SDL_GetCurrentVideoDriver();
    x11_ = driver && strcmp(driver, "x11") == 0;
    // Under X11 the window's own framebuffer (shared memory) is exact and needs no GPU.
    if (x11_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_EventState(SDL_DROPFILE, SDL_IGNORE);
    SDL_EventState(SDL_DROPTEXT, SDL_IGNORE);
    SDL_EventState(SDL_DROPBEGIN, SDL_IGNORE);
    SDL_EventState(SDL_DROPCOMPLETE, SDL_IGNORE);
}

SdlBackend::~SdlBackend() {
    for (auto& [h, n] : windows_) SDL_DestroyWindow(n.window);
    windows_.clear();
    for (SDL_Cursor* c : cursors_)
        if (c) SDL_FreeCursor(c);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SIZE SdlBackend::ScreenSize() {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) == 0 && r.w > 0 && r.h > 0) return SIZE{r.w, r.h};
    return SIZE{1024, 768};
}

NativeWindow* SdlBackend::Find(HWND hwnd) {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : &it->second;
}

NativeWindow* SdlBackend::FindId(Uint32 id) {
    for (auto& [h, n] : windows_)
        if (n.id == id) return &n;
    return nullptr;
}

void SdlBackend::CreateNativeWindow(const NativeWindowInfo& info) {
    DestroyNativeWindow(info.hwnd);
    NativeWindow n;
    n.hwnd = info.hwnd;
    n.decorated = (info.style & WS_CAPTION) == WS_CAPTION;
    n.rect = info.rect;
    n.inset = Inset(info.hwnd, n.decorated);
    SDL_Rect c = Content(n);
    n.window = SDL_CreateWindow(info.title.c_str(), c.x, c.y, c.w, c.h, WindowFlags(info, n.decorated));
    if (!n.window) {
        fprintf(stderr, "sdl: cannot create a window: %s\n", SDL_GetError());
        return;
    }
    n.id = SDL_GetWindowID(n.window);
    if (NativeWindow* owner = Find(info.owner)) SDL_SetWindowModalFor(n.window, owner->window);
    if (x11_ && x11_fd_ < 0) x11_fd_ = X11ConnectionFd(n.window);
    windows_[info.hwnd] = n;
}

void SdlBackend::DestroyNativeWindow(HWND hwnd) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    SDL_DestroyWindow(it->second.window);
    windows_.erase(it);
}

void SdlBackend::PlaceNative(NativeWindow& n) {
    SDL_Rect c = Content(n);
    int x, y, w, h;
    SDL_GetWindowPosition(n.window, &x, &y);
    SDL_GetWindowSize(n.window, &w, &h);
    if (x != c.x || y != c.y) SDL_SetWindowPosition(n.window, c.x, c.y);
    if (w != c.w || h != c.h) SDL_SetWindowSize(n.window, c.w, c.h);
}

// A style changed since (a caption taken away or given): decoration and inset follow.
bool SdlBackend::Refresh(NativeWindow& n) {
    bool decorated = (DWORD(GetWindowLong(n.hwnd, GWL_STYLE)) & WS_CAPTION) == WS_CAPTION;
    if (decorated != n.decorated) SDL_SetWindowBordered(n.window, decorated ? SDL_TRUE : SDL_FALSE);
    RECT inset = Inset(n.hwnd, decorated);
    bool changed = decorated != n.decorated || !EqualRect(&inset, &n.inset);
    n.decorated = decorated;
    n.inset = inset;
    return changed;
}

void SdlBackend::MoveNativeWindow(HWND hwnd, const RECT& screen) {
    NativeWindow* n = Find(hwnd);
    if (!n) return;
    n->rect = screen;
    Refresh(*n);
    Uint32 f = SDL_GetWindowFlags(n->window);
    if (f & SDL_WINDOW_MINIMIZED) return;
    // A maximised window's place is the window manager's: tell the window system where it really is.
    if (f & SDL_WINDOW_MAXIMIZED) {
        n->moved = n->resized = true;
        return;
    }
    PlaceNative(*n);
}

void SdlBackend::ShowNativeWindow(HWND hwnd, NativeShow show) {
    NativeWindow* n = Find(hwnd);
    if (!n) return;
    Uint32 f = SDL_GetWindowFlags(n->window);
    switch (show) {
    case NativeShow::kHidden: SDL_HideWindow(n->window); return;
    case NativeShow::kNormal:
        if (f & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) {
            SDL_RestoreWindow(n->window);
            n->moved = n->resized = false;
            PlaceNative(*n);
        }
        if (x11_ && (f & kUnmanaged))
            X11ShowKeepingFocus(n->window);
        else
            SDL_ShowWindow(n->window);
        break;
    case NativeShow::kMinimized:
        SDL_ShowWindow(n->window);
        if (!(f & SDL_WINDOW_MINIMIZED)) SDL_MinimizeWindow(n->window);
        return;
    case NativeShow::kMaximized:
        SDL_ShowWindow(n->window);
        if (!(f & SDL_WINDOW_MAXIMIZED)) SDL_MaximizeWindow(n->window);
        break;
    }
    KeepAbove(hwnd);
}

void SdlBackend::SetNativeTitle(HWND hwnd, const std::string& utf8) {
    if (NativeWindow* n = Find(hwnd)) SDL_SetWindowTitle(n->window, utf8.c_str());
}

// Menus and tooltips the window system stacks above h go back above it, bottom first: no window manager
// keeps them there. Other windows are the manager's to stack (raising one would also give it the focus).
void SdlBackend::KeepAbove(HWND h) {
    ui::Window* desk = ui::Find(ui::WindowSystem().desktop);
    if (!desk) return;
    auto& order = desk->children; // topmost first
    auto at = std::find(order.begin(), order.end(), h);
    for (auto it = at; it != order.begin();) {
        --it;
        NativeWindow* n = Find(*it);
        if (n && IsWindowVisible(*it) && (SDL_GetWindowFlags(n->window) & kUnmanaged))
            SDL_RaiseWindow(n->window);
    }
}

void SdlBackend::RaiseNativeWindow(HWND hwnd) {
    NativeWindow* n = Find(hwnd);
    ui::Window* desk = ui::Find(ui::WindowSystem().desktop);
    if (!n || !desk || !IsWindowVisible(hwnd)) return;
    // Raised only when nothing but topmost windows stands above it now; those are put back above it.
    bool topmost = GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST;
    for (HWND above : desk->children) {
        if (above == hwnd) break;
        if (IsWindowVisible(above) && !topmost && !(GetWindowLong(above, GWL_EXSTYLE) & WS_EX_TOPMOST))
            return;
    }
    SDL_RaiseWindow(n->window);
    KeepAbove(hwnd);
}

void SdlBackend::Present(HWND hwnd, const Surface& surface, const RECT& dirty) {
    NativeWindow* n = Find(hwnd);
    if (!n) return;
    if (Refresh(*n)) MoveNativeWindow(hwnd, n->rect);
    SDL_Surface* dst = SDL_GetWindowSurface(n->window);
    if (!dst) return;
    RECT shown{n->inset.left, n->inset.top, surface.width - n->inset.right, surface.height - n->inset.bottom};
    RECT area = dirty;
    if (dst != n->shown || dst->w != n->shown_w || dst->h != n->shown_h) {
        area = shown; // a new native surface holds nothing yet
        n->shown = dst;
        n->shown_w = dst->w;
        n->shown_h = dst->h;
    }
    RECT bounds{n->inset.left, n->inset.top, n->inset.left + dst->w, n->inset.top + dst->h};
    if (!IntersectRect(&area, &area, &shown) || !IntersectRect(&area, &area, &bounds)) return;
    SDL_Rect from{int(area.left), int(area.top), int(area.right - area.left), int(area.bottom - area.top)};
    SDL_Rect to{from.x - int(n->inset.left), from.y - int(n->inset.top), from.w, from.h};
    CopyPixels(surface, from, dst, to);
    SDL_UpdateWindowSurfaceRects(n->window, &to, 1);
}

void SdlBackend::SetCursorShape(int idc) {
    if (idc == 0) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_SystemCursor which = CursorFor(idc);
    SDL_Cursor*& c = cursors_[which];
    if (!c) c = SDL_CreateSystemCursor(which);
    if (c) SDL_SetCursor(c);
    SDL_ShowCursor(SDL_ENABLE);
}

unsigned long X11WindowOf(HWND hwnd) {
    auto* b = dynamic_cast<SdlBackend*>(&GetDisplayBackend());
    NativeWindow* n = b ? b->Find(hwnd) : nullptr;
    return n ? X11WindowId(n->window) : 0;
}

} // namespace plat::sdl
