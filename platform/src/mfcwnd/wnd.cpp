// CWnd: the permanent map, attaching and subclassing, creation and destruction.
#include "mfcwnd/handlemap.h"
#include "mfcwnd/wndstate.h"
#include "platform/comutil.h"

#include <cstdio>
#include <map>
#include <string>

namespace plat::mfc {
namespace {

// The object waiting for the next window created on this thread; null when none waits.
CWnd* g_attach_next = nullptr;
HHOOK g_hook = nullptr; // one hook while any creation is under way
int g_hook_users = 0;

// Wrappers made by FromHandle for windows without an attached object. They stay out of
// PermanentMap, so messages are not routed to them.
TempMap<HWND, CWnd>& Temporaries() {
    static auto* map = new TempMap<HWND, CWnd>;
    return *map;
}

LRESULT CALLBACK CreateHookProc(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_CREATEWND && g_attach_next) {
        CWnd* wnd = g_attach_next;
        // Cleared before subclassing, so that a window created from within this one's creation,
        // such as a child made in WM_CREATE, is not offered the same object.
        g_attach_next = nullptr;
        wnd->SubclassWindow(reinterpret_cast<HWND>(wp));
    }
    return CallNextHookEx(g_hook, code, wp, lp);
}

} // namespace

std::unordered_map<HWND, CWnd*>& PermanentMap() {
    static auto* map = new std::unordered_map<HWND, CWnd*>;
    return *map;
}

// Creations nest: a handler may create another window while an outer creation is still running.
// Each scope keeps the object that was waiting before it and puts it back at the end, and the user
// count keeps the single hook installed until the outermost scope closes.
CreationHook::CreationHook(CWnd* wnd) : saved_(g_attach_next) {
    g_attach_next = wnd;
    if (g_hook_users++ == 0)
        g_hook = SetWindowsHookEx(WH_CBT, &CreateHookProc, nullptr, GetCurrentThreadId());
}

CreationHook::~CreationHook() {
    if (--g_hook_users == 0) {
        UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
    }
    g_attach_next = saved_;
}

namespace {
MSG g_current{};
}

CurrentMessage::CurrentMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) : saved_(g_current) {
    // Only the window, message and parameters are known here; the time and the cursor position are
    // left zero.
    g_current = MSG{h, msg, wp, lp, 0, {}};
}
CurrentMessage::~CurrentMessage() {
    g_current = saved_;
}
const MSG& CurrentMessage::Get() {
    return g_current;
}

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    // A window whose object has been detached may still have this procedure, so its messages get
    // the default handling.
    if (!wnd) return ::DefWindowProc(hwnd, msg, wp, lp);
    // Handlers can send further messages and re-enter this procedure. The scope restores the outer
    // message on return, and also when the handler throws.
    CurrentMessage scope(hwnd, msg, wp, lp);
    LRESULT r = 0;
    try {
        r = wnd->WindowProc(msg, wp, lp);
    } catch (const _com_error& e) {
        // A failed call on a control inside a handler: reported, and the message counts as handled.
        plat::ReportComError(e);
    }
    // An OnNcDestroy that did not reach the base still leaves no dead handle in the map.
    if (msg == WM_NCDESTROY) {
        // The handler may already have detached or even deleted the object. The pointer is
        // therefore only compared with the map entry, and the object is used only while it is
        // still registered for this handle.
        auto& map = PermanentMap();
        if (auto it = map.find(hwnd); it != map.end() && it->second == wnd) {
            wnd->Detach();
            wnd->PostNcDestroy();
        }
    }
    return r;
}

} // namespace plat::mfc

using namespace plat::mfc;

// Z-order positions in CWnd form, because SetWindowPos takes its insert-after window as a CWnd
// pointer.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CCmdTarget::~CCmdTarget() = default;

BOOL CCmdTarget::OnCmdMsg(UINT, int) {
    return FALSE;
}

CWnd::~CWnd() {
    // Only the registered owner destroys the window; a temporary wrapper is not in the map, so
    // deleting it leaves the window alone.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        // The window outlives nothing of its object: destroy it while the object is whole enough to
        // take its last messages as a plain window.
        HWND h = m_hWnd;
        // The earlier procedure is put back only while AfxWndProc is still the current one. If
        // something else subclassed the window later, overwriting its procedure would cut it out
        // of the chain.
        if (m_pfnSuper && WNDPROC(::GetWindowLongPtr(h, GWLP_WNDPROC)) == &AfxWndProc)
            ::SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        // Detached before the window is destroyed, so AfxWndProc can no longer find this
        // half-destroyed object and call its virtual methods.
        Detach();
        ::DestroyWindow(h);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto& map = PermanentMap();
    auto it = map.find(hwnd);
    return it == map.end() ? nullptr : it->second;
}

// An attached object is preferred; otherwise a temporary wrapper is handed out. Its m_hWnd is set
// directly rather than through Attach, which would register it as the window's owner.
CWnd* CWnd::FromHandle(HWND hwnd) {
    if (CWnd* w = FromHandlePermanent(hwnd)) return w;
    return Temporaries().Get(
        hwnd,
        [](HWND h) {
            auto w = std::make_unique<CWnd>();
            w->m_hWnd = h;
            return w;
        },
        [](HWND h) { return ::IsWindow(h) != FALSE; }, [](CWnd* w) { w->m_hWnd = nullptr; });
}

BOOL CWnd::Attach(HWND hwnd) {
    // Refuses a null or dead handle, and an object that already has a window, which would
    // otherwise leave its old map entry behind.
    if (!hwnd || m_hWnd || !::IsWindow(hwnd)) return FALSE;
    auto& map = PermanentMap();
    if (map.count(hwnd)) return FALSE; // one object per window
    // A temporary wrapper for this handle gives way to the object, and its handle is cleared so
    // that it no longer refers to the window.
    Temporaries().Drop(hwnd, [](CWnd* w) { w->m_hWnd = nullptr; });
    map[hwnd] = this;
    m_hWnd = hwnd;
    return TRUE;
}

// A hosted control goes with the window it was given.
HWND CWnd::Detach() {
    ReleaseControlSite();
    HWND h = m_hWnd;
    if (h) {
        auto& map = PermanentMap();
        // The entry is erased only when it belongs to this object, so detaching a temporary
        // wrapper cannot unregister the real owner.
        if (auto it = map.find(h); it != map.end() && it->second == this) map.erase(it);
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    // Attached before the procedure is swapped, so the first message to reach AfxWndProc already
    // finds its object.
    if (!Attach(hwnd)) return FALSE;
    WNDPROC old = WNDPROC(::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // If AfxWndProc was already installed it is not saved as the previous procedure, since passing
    // messages on to it would lead straight back here. DefWindowProc fills in when no other is
    // known.
    if (old != &AfxWndProc) m_pfnSuper = old;
    if (!m_pfnSuper) m_pfnSuper = &::DefWindowProc;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (!pParent) return FALSE;
    HWND item = ::GetDlgItem(pParent->m_hWnd, int(nID));
    return item && SubclassWindow(item);
}

HWND CWnd::UnsubclassWindow() {
    if (!m_hWnd) return nullptr;
    // The saved procedure goes back before the object is detached, so the window resumes its own
    // behaviour.
    if (m_pfnSuper) ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    // The rectangle becomes a position and a size: left 10 and right 110 give x 10 and width 100.
    // The child id travels in the menu parameter, as CreateWindowEx expects.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(UINT_PTR(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    if (m_hWnd) return FALSE;
    // The fields of CREATESTRUCT run in the reverse order of the CreateWindowEx arguments. Going
    // through the structure lets PreCreateWindow change any of them before the call.
    CREATESTRUCT cs{lpParam, AfxGetInstanceHandle(), nIDorHMenu,     hWndParent,    nHeight,  nWidth, y,
                    x,       LONG(dwStyle),          lpszWindowName, lpszClassName, dwExStyle};
    if (!PreCreateWindow(cs)) {
        // An override of PostNcDestroy may delete the object, so no member is touched after this
        // call.
        PostNcDestroy();
        return FALSE;
    }
    HWND h;
    {
        // The scope covers just the creation call, so the object cannot be attached to some later
        // window.
        CreationHook hook(this);
        h = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, DWORD(cs.style), cs.x, cs.y, cs.cx,
                             cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    }
    if (!h) {
        // Refused (WM_CREATE answered -1): the window is gone and the object detached.
        if (m_hWnd) Detach();
        return FALSE;
    }
    // True only when the hook attached this object to the window that was created.
    return m_hWnd == h;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

void CWnd::PostNcDestroy() {}

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    // The name is built from the arguments, so equal arguments share one window class. Map nodes
    // do not move and the map is never destroyed, so the returned pointer stays valid.
    static auto* names = new std::map<std::string, std::string>;
    char name[96];
    std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor),
                  static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    auto [it, added] = names->emplace(name, name);
    WNDCLASS wc{};
    if (!::GetClassInfo(AfxGetInstanceHandle(), it->second.c_str(), &wc)) {
        wc.style = nClassStyle;
        wc.lpfnWndProc = &::DefWindowProc;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.hIcon = hIcon;
        wc.lpszClassName = it->second.c_str();
        ::RegisterClass(&wc);
    }
    return it->second.c_str();
}
