// The container-facing half of every control: siting, in-place activation in a window of its own,
// placement, extent and drawing.
#include "platform/comctl.h"
#include "platform/text.h"
#include "platform/user.h"

#include <cstring>

namespace plat {

namespace {

constexpr char kWindowClass[] = "OrvaneControlWindow";

} // namespace

ControlCore::ControlCore() = default;

ControlCore::~ControlCore() {
    // The window's pointer to this object is cleared before the window is destroyed, so messages
    // sent during destruction do not reach a half-destroyed control.
    if (hwnd_ && ::IsWindow(hwnd_)) {
        ::SetWindowLongPtr(hwnd_, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd_);
    }
}

// The control is found through the window's user data. It is null for messages sent during
// creation, and those go to the default procedure.
LRESULT CALLBACK ControlCore::DefaultWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* core = reinterpret_cast<ControlCore*>(::GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (msg == WM_PAINT && core) {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(hwnd, &ps);
        RECT r;
        ::GetClientRect(hwnd, &r);
        core->OnDraw(hdc, r);
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    // Covers a window destroyed from outside, for example along with its parent. The comparison
    // leaves hwnd_ alone when it no longer names this window.
    if (msg == WM_NCDESTROY && core && core->hwnd_ == hwnd) core->hwnd_ = nullptr;
    return ::DefWindowProc(hwnd, msg, wp, lp);
}

HWND ControlCore::CreateControlWindow(HWND parent, const RECT& pos) {
    // Registration is tried once per process, and a failure is remembered, so every later call
    // returns null.
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = &DefaultWindowProc;
        wc.lpszClassName = kWindowClass;
        return ::RegisterClass(&wc) != 0;
    }();
    if (!registered) return nullptr;
    HWND hwnd =
        ::CreateWindowEx(0, kWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, pos.left, pos.top,
                         pos.right - pos.left, pos.bottom - pos.top, parent, nullptr, nullptr, nullptr);
    if (hwnd) ::SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return hwnd;
}

// Draws nothing by default. Both WM_PAINT and DrawInto end here.
void ControlCore::OnDraw(HDC, const RECT&) {}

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

// State is cleared before anything is called: a nested call returns at once, and WM_NCDESTROY
// finds hwnd_ already null. The site hears of it last, when the window is gone.
HRESULT ControlCore::Deactivate() {
    if (!active_) return S_OK;
    active_ = false;
    if (HWND h = std::exchange(hwnd_, nullptr); h && ::IsWindow(h)) ::DestroyWindow(h);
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
