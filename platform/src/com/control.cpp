// The container-facing half of every control: siting, in-place activation in a window of its own (a plain
// window or a dialog) whose messages go to the control's hooks, placement, extent, drawing, and the view
// and data notices.
#include "platform/comctl.h"
#include "platform/gdi.h"
#include "platform/text.h"
#include "platform/user.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

constexpr char kWindowClass[] = "OrvaneControlWindow";

ControlCore* CoreOf(HWND hwnd, int slot) {
    return reinterpret_cast<ControlCore*>(::GetWindowLongPtr(hwnd, slot));
}

} // namespace

ControlCore::ControlCore() = default;

ControlCore::~ControlCore() {
    if (hwnd_ && ::IsWindow(hwnd_)) {
        HWND h = std::exchange(hwnd_, nullptr);
        ::SetWindowLongPtr(h, dialog_ ? DWLP_USER : GWLP_USERDATA, 0);
        ::DestroyWindow(h);
    }
}

// ---- The window and its messages ----

bool ControlCore::DispatchToHooks(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    *result = 0;
    if (OnMessage(msg, wp, lp, result)) return true;
    switch (msg) {
    case WM_ERASEBKGND:
        if (!OnEraseBackground(reinterpret_cast<HDC>(wp))) return false;
        *result = 1;
        return true;
    case WM_SIZE:
        sized_ = SIZE{LOWORD(lp), HIWORD(lp)};
        OnSize(UINT(wp), LOWORD(lp), HIWORD(lp));
        return true;
    case WM_TIMER: OnTimer(wp); return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: OnMouse(msg, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, UINT(wp)); return true;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: OnKey(msg, wp, lp); return true;
    case WM_COMMAND: OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp)); return true;
    case WM_DRAWITEM:
        OnDrawItem(UINT(wp), reinterpret_cast<DRAWITEMSTRUCT*>(lp));
        *result = TRUE;
        return true;
    case WM_HSCROLL:
    case WM_VSCROLL: OnScroll(msg, LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp)); return true;
    default: return false;
    }
}

// The client area drawn where it is to be painted. Nothing shows before the loop presents the window, so
// parts drawn over each other never flicker.
void ControlCore::Paint(HWND hwnd) {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(hwnd, &ps);
    RECT client{};
    ::GetClientRect(hwnd, &client);
    if (dc && client.right > 0 && client.bottom > 0) {
        const int saved = ::SaveDC(dc);
        OnPaint(dc, client);
        ::RestoreDC(dc, saved);
    }
    ::EndPaint(hwnd, &ps);
}

LRESULT CALLBACK ControlCore::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        ::SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        if (auto* core = static_cast<ControlCore*>(cs->lpCreateParams)) core->hwnd_ = hwnd;
    }
    ControlCore* core = CoreOf(hwnd, GWLP_USERDATA);
    if (!core) return ::DefWindowProc(hwnd, msg, wp, lp);
    if (msg == WM_PAINT) {
        core->Paint(hwnd);
        return 0;
    }
    if (msg == WM_NCDESTROY) {
        LRESULT ignored = 0;
        core->OnMessage(msg, wp, lp, &ignored);
        ::SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        if (core->hwnd_ == hwnd) core->hwnd_ = nullptr;
        return ::DefWindowProc(hwnd, msg, wp, lp);
    }
    LRESULT result = 0;
    if (core->DispatchToHooks(msg, wp, lp, &result)) return result;
    return ::DefWindowProc(hwnd, msg, wp, lp);
}

INT_PTR CALLBACK ControlCore::DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        auto* core = reinterpret_cast<ControlCore*>(lp);
        ::SetWindowLongPtr(hwnd, DWLP_USER, lp);
        core->hwnd_ = hwnd;
        core->OnInitDialog();
        return FALSE;
    }
    ControlCore* core = CoreOf(hwnd, DWLP_USER);
    if (!core) return FALSE;
    if (msg == WM_NCDESTROY) {
        LRESULT ignored = 0;
        core->OnMessage(msg, wp, lp, &ignored);
        ::SetWindowLongPtr(hwnd, DWLP_USER, 0);
        if (core->hwnd_ == hwnd) core->hwnd_ = nullptr;
        return FALSE;
    }
    LRESULT result = 0;
    if (!core->DispatchToHooks(msg, wp, lp, &result)) return FALSE;
    ::SetWindowLongPtr(hwnd, DWLP_MSGRESULT, result);
    return TRUE;
}

HWND ControlCore::CreateControlWindow(HWND parent, const RECT& pos) {
    int w = pos.right - pos.left, h = pos.bottom - pos.top;
    HWND hwnd = nullptr;
    if (const DialogTemplate* dialog = WindowDialog()) {
        hwnd = ::CreateDialogIndirectParam(nullptr, dialog, parent, &ControlCore::DialogProc,
                                           reinterpret_cast<LPARAM>(this));
        if (!hwnd) return nullptr;
        dialog_ = true;
        ::SetWindowPos(hwnd, nullptr, pos.left, pos.top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
        ::ShowWindow(hwnd, SW_SHOWNA);
    } else {
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = &ControlCore::WindowProc;
            wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
            wc.lpszClassName = kWindowClass;
            return ::RegisterClass(&wc) != 0;
        }();
        if (!registered) return nullptr;
        hwnd =
            ::CreateWindowEx(0, kWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                             pos.left, pos.top, w, h, parent, nullptr, nullptr, this);
        if (!hwnd) return nullptr;
        dialog_ = false;
    }
    hwnd_ = hwnd;
    SizeKnown();
    return hwnd;
}

void ControlCore::SizeKnown() {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    if (client.right != sized_.cx || client.bottom != sized_.cy) {
        sized_ = SIZE{client.right, client.bottom};
        OnSize(SIZE_RESTORED, client.right, client.bottom);
    }
}

// Draws nothing by default. Both WM_PAINT and DrawInto end here.
void ControlCore::OnDraw(HDC, const RECT&) {}

// ---- Siting and activation ----

HRESULT ControlCore::SiteSet(IOleClientSite* site) {
    site_ = site;
    return S_OK;
}

// The caller gets its own reference. With no site set the result is S_OK and a null pointer.
HRESULT ControlCore::SiteGet(IOleClientSite** site) {
    if (!site) return E_POINTER;
    *site = ComPtr<IOleClientSite>(site_).Detach();
    return S_OK;
}

// The site passed with the verb is adopted only if none was set before. Hiding keeps the control
// active and its window alive.
HRESULT ControlCore::Verb(LONG verb, IOleClientSite* site, HWND parent, LPCRECT pos) {
    if (site && !site_) site_ = site;
    switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_UIACTIVATE:
    case OLEIVERB_INPLACEACTIVATE: return ActivateInPlace(parent, pos);
    case OLEIVERB_HIDE:
        if (hwnd_) ::ShowWindow(hwnd_, SW_HIDE);
        return S_OK;
    default: return E_NOTIMPL;
    }
}

// The container's in-place site gives the parent window and the place; without one the verb's own
// parent and place serve.
HRESULT ControlCore::ActivateInPlace(HWND parent, LPCRECT pos) {
    // Once active, a further call ignores the new parent and place; PlaceAt is what moves the
    // control.
    if (active_) return S_OK;
    inplace_.Reset();
    if (site_) inplace_.QueryFrom(site_.Get());
    RECT place = pos ? *pos : RECT{};
    if (inplace_) {
        if (inplace_->CanInPlaceActivate() != S_OK) {
            inplace_.Reset();
            return E_FAIL;
        }
        // From here on the site believes the control is active, so each failure below must call
        // OnInPlaceDeactivate before it returns.
        inplace_->OnInPlaceActivate();
        HWND site_window = nullptr;
        if (SUCCEEDED(inplace_->GetWindow(&site_window)) && site_window) parent = site_window;
        RECT clip;
        inplace_->GetWindowContext(&place, &clip);
    }
    if (!parent) {
        if (inplace_) inplace_->OnInPlaceDeactivate();
        inplace_.Reset();
        return E_INVALIDARG;
    }
    // By now place holds the site's rectangle if there is one, otherwise the verb's, or an empty
    // one if neither was given.
    pos_ = place;
    hwnd_ = CreateControlWindow(parent, place);
    if (!hwnd_) {
        if (inplace_) inplace_->OnInPlaceDeactivate();
        inplace_.Reset();
        return E_FAIL;
    }
    active_ = true;
    if (site_) site_->ShowObject();
    return S_OK;
}

HRESULT ControlCore::Deactivate() {
    if (!active_) return S_OK;
    active_ = false;
    if (HWND h = std::exchange(hwnd_, nullptr); h && ::IsWindow(h)) ::DestroyWindow(h);
    sized_ = SIZE{-1, -1};
    if (auto site = std::move(inplace_)) site->OnInPlaceDeactivate();
    return S_OK;
}

// The place is kept even when there is no window to move.
HRESULT ControlCore::PlaceAt(LPCRECT pos) {
    if (!pos) return E_POINTER;
    pos_ = *pos;
    if (hwnd_) ::MoveWindow(hwnd_, pos->left, pos->top, pos->right - pos->left, pos->bottom - pos->top, TRUE);
    return S_OK;
}

HRESULT ControlCore::WindowOf(HWND* hwnd) {
    if (!hwnd) return E_POINTER;
    *hwnd = hwnd_;
    return hwnd_ ? S_OK : E_FAIL;
}

HRESULT ControlCore::ExtentSet(const SIZEL* size) {
    if (!size) return E_POINTER;
    extent_ = *size;
    return S_OK;
}

HRESULT ControlCore::ExtentGet(SIZEL* size) {
    if (!size) return E_POINTER;
    *size = extent_;
    return S_OK;
}

// Null bounds give OnDraw an empty rectangle at the origin.
HRESULT ControlCore::DrawInto(HDC hdc, LPCRECTL bounds) {
    if (!hdc) return E_INVALIDARG;
    RECT r{};
    if (bounds) r = RECT{bounds->left, bounds->top, bounds->right, bounds->bottom};
    OnDraw(hdc, r);
    return S_OK;
}

// ---- The view and the data ----

HRESULT ControlCore::ViewAdviseSet(DWORD aspects, DWORD advf, IAdviseSink* sink) {
    view_sink_ = sink;
    view_aspects_ = aspects;
    view_advf_ = advf;
    return S_OK;
}

HRESULT ControlCore::ViewAdviseGet(DWORD* aspects, DWORD* advf, IAdviseSink** sink) {
    if (aspects) *aspects = view_aspects_;
    if (advf) *advf = view_advf_;
    if (sink) *sink = ComPtr<IAdviseSink>(view_sink_).Detach();
    return S_OK;
}

void ControlCore::FireViewChange() {
    if (hwnd_) {
        ::InvalidateRect(hwnd_, nullptr, TRUE);
    } else if (auto sink = view_sink_) {
        sink->OnViewChange(DVASPECT_CONTENT, -1);
    }
}

namespace {

bool OffersBitmap(const FORMATETC* f) {
    return f->cfFormat == CF_BITMAP && (f->tymed & TYMED_GDI) && f->dwAspect == DVASPECT_CONTENT;
}

} // namespace

HRESULT ControlCore::DataQuery(FORMATETC* format) {
    if (!format) return E_POINTER;
    if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (format->cfFormat != CF_BITMAP) return DV_E_FORMATETC;
    return (format->tymed & TYMED_GDI) ? S_OK : DV_E_TYMED;
}

// The drawing at the extent's size in pixels (the window's, for an extent of nothing).
HRESULT ControlCore::DataGet(FORMATETC* format, STGMEDIUM* medium) {
    if (!format || !medium) return E_POINTER;
    *medium = STGMEDIUM{};
    if (HRESULT hr = DataQuery(format); FAILED(hr)) return hr;
    SIZE px{HimetricToPixels(extent_.cx), HimetricToPixels(extent_.cy)};
    if ((px.cx <= 0 || px.cy <= 0) && hwnd_) {
        RECT client{};
        ::GetClientRect(hwnd_, &client);
        px = SIZE{client.right, client.bottom};
    }
    if (px.cx <= 0 || px.cy <= 0) return OLE_E_BLANK;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, px.cx, px.cy);
    ::ReleaseDC(nullptr, screen);
    if (!mem || !bmp) {
        if (mem) ::DeleteDC(mem);
        if (bmp) ::DeleteObject(bmp);
        return E_OUTOFMEMORY;
    }
    HGDIOBJ old = ::SelectObject(mem, bmp);
    RECT all{0, 0, px.cx, px.cy};
    FillSolidRect(mem, all, RGB(255, 255, 255));
    OnDraw(mem, all);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    medium->tymed = TYMED_GDI;
    medium->hBitmap = bmp;
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

HRESULT ControlCore::DataAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) {
    if (!format || !sink || !connection) return E_POINTER;
    *connection = 0;
    if (!OffersBitmap(format) && format->cfFormat != 0) return DV_E_FORMATETC;
    data_sinks_.push_back({next_data_cookie_++, ComPtr<IAdviseSink>(sink), *format, advf});
    *connection = data_sinks_.back().cookie;
    if (advf & ADVF_PRIMEFIRST) {
        FORMATETC f = *format;
        STGMEDIUM none{};
        sink->OnDataChange(&f, &none);
    }
    return S_OK;
}

HRESULT ControlCore::DataUnadvise(DWORD connection) {
    auto it = std::find_if(data_sinks_.begin(), data_sinks_.end(),
                           [&](const DataSink& s) { return s.cookie == connection; });
    if (it == data_sinks_.end()) return OLE_E_NOCONNECTION;
    ComPtr<IAdviseSink> sink = std::move(it->sink); // released after the list is consistent
    data_sinks_.erase(it);
    return S_OK;
}

// Each sink hears the change without the data (ADVF_NODATA) or with a fresh bitmap it then owns.
void ControlCore::SendOnDataChange() {
    std::vector<DataSink> sinks = data_sinks_; // a sink may unadvise while it hears
    for (DataSink& s : sinks) {
        STGMEDIUM medium{};
        if (!(s.advf & ADVF_NODATA) && OffersBitmap(&s.format)) DataGet(&s.format, &medium);
        s.sink->OnDataChange(&s.format, &medium);
        ReleaseStgMedium(&medium);
    }
}

HRESULT StringToTaskMemory(const std::string& cp936, LPOLESTR* out) {
    if (!out) return E_POINTER;
    Bstr text(cp936);
    // The count includes the terminator: "abc" needs 4 units, or 8 bytes. A Bstr ends with a zero
    // unit, so the copy brings the terminator along; a null one has nothing to copy and gets it
    // written by hand.
    size_t bytes = (size_t(text.Length()) + 1) * sizeof(OLECHAR);
    *out = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!*out) return E_OUTOFMEMORY;
    if (text.Get())
        std::memcpy(*out, text.Get(), bytes);
    else
        (*out)[0] = 0;
    return S_OK;
}

} // namespace plat
