// The container side of a hosted control: siting, activation, placement, drawing and closing through the
// control's OLE interfaces.
#include "platform/ctlsite.h"
#include "com/untyped_dispatch.h"

#include "platform/comtypes.h"
#include "platform/user.h"

namespace plat {

namespace {

constexpr char kPlaceholderClass[] = "OrvaneControlPlaceholder";

// Stands in for a control that has no window of its own. It is created without WS_VISIBLE and
// Attach does not show it, so it serves only to carry the id.
HWND MakePlaceholder(HWND parent, const RECT& r, UINT id) {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = &::DefWindowProc;
        wc.lpszClassName = kPlaceholderClass;
        return ::RegisterClass(&wc) != 0;
    }();
    if (!registered) return nullptr;
    return ::CreateWindowEx(0, kPlaceholderClass, "", WS_CHILD, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, parent, reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr,
                            nullptr);
}

} // namespace

// Hears the control's default source for the host.
class ControlSite::Sink final : public detail::UntypedDispatch {
public:
    // The count starts at 1, and that reference belongs to the ControlSite, which releases it in
    // Close.
    Sink(const IID& source, EventHandler handler) : source_(source), handler_(std::move(handler)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        // The control's own source interface is answered with the plain IDispatch pointer, because
        // events of a dispatch interface arrive through Invoke.
        if (riid != IID_IUnknown && riid != IID_IDispatch && riid != source_) return E_NOINTERFACE;
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        if (result) VariantInit(result);
        // After Disconnect, late events end here and no longer reach the host.
        if (!handler_) return DISP_E_MEMBERNOTFOUND;
        // The handler takes a reference, so a null params is replaced by an empty argument list.
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        return handler_(id, params ? *params : none);
    }
    // Ends the routing; the connection point may hold the sink a little longer.
    void Disconnect() { handler_ = nullptr; }

private:
    std::atomic<ULONG> refs_{1};
    IID source_;
    EventHandler handler_;
};

ControlSite::ControlSite() = default;

ControlSite::~ControlSite() {
    Close();
}

ControlSite* ControlSite::New() {
    return new ControlSite();
}

// The two site interfaces are separate bases, so each cast must pick the right one. IUnknown is
// always answered through IOleClientSite, which keeps the object's identity the same for every
// caller.
HRESULT ControlSite::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IOleClientSite)
        *ppv = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IOleInPlaceSite || riid == IID_IOleWindow)
        *ppv = static_cast<IOleInPlaceSite*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG ControlSite::AddRef() {
    return ++refs_;
}

ULONG ControlSite::Release() {
    ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
}

// The local reference to the new control ends with this call; Attach stores its own.
HRESULT ControlSite::Create(REFCLSID clsid, HWND parent, const RECT& rect, UINT id, DWORD style,
                            EventHandler events) {
    ComPtr<IUnknown> control;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, control.PutVoid());
    if (FAILED(hr)) return hr;
    return Attach(control.Get(), parent, rect, id, style, std::move(events));
}

// The name may be a GUID in braces or a ProgID, as CLSIDFromString accepts both.
HRESULT ControlSite::Create(const std::string& name, HWND parent, const RECT& rect, UINT id, DWORD style,
                            EventHandler events) {
    CLSID clsid;
    HRESULT hr = CLSIDFromString(Bstr(name).Get(), &clsid);
    if (FAILED(hr)) return hr;
    return Create(clsid, parent, rect, id, style, std::move(events));
}

// Runs in a fixed order: find the event interface, site the control and connect events, initialise
// it, give it its size, activate it, then settle which window stands for it. A failed step skips
// those after it and ends in Close, which undoes what was done.
HRESULT ControlSite::Attach(IUnknown* control, HWND parent, const RECT& rect, UINT id, DWORD style,
                            EventHandler events) {
    if (!control) return E_POINTER;
    if (!parent || !::IsWindow(parent)) return E_INVALIDARG;
    // One control at a time; Close must come before another Attach.
    if (control_) return E_UNEXPECTED;
    auto hold = ComPtr<ControlSite>(this); // the control may release the site while it is sited
    control_ = control;
    parent_ = parent;
    rect_ = rect;

    // The events' interface, from the class information.
    source_ = IID_NULL;
    // Must come before the sink is made, since the sink answers to this interface. Without class
    // information or a handler there is no sink, and the control runs without events.
    if (auto info = control_.As<IProvideClassInfo2>())
        if (FAILED(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source_))) source_ = IID_NULL;
    if (events && source_ != IID_NULL) sink_ = new Sink(source_, std::move(events));

    auto object = control_.As<IOleObject>();
    HRESULT hr = S_OK;
    // Quick activation hands over site and sink in one call and returns the event cookie.
    // Otherwise the site is set first and the sink is connected separately. Failing to connect
    // events that way does not fail the attach.
    if (auto quick = control_.As<IQuickActivate>()) {
        QACONTAINER qc{sizeof(QACONTAINER), static_cast<IOleClientSite*>(this), nullptr, sink_};
        QACONTROL qctl{sizeof(QACONTROL), 0, 0, 0};
        hr = quick->QuickActivate(&qc, &qctl);
        cookie_ = qctl.dwEventCookie;
    } else {
        if (object) hr = object->SetClientSite(this);
        if (SUCCEEDED(hr) && sink_)
            if (auto cpc = control_.As<IConnectionPointContainer>()) {
                ComPtr<IConnectionPoint> cp;
                if (SUCCEEDED(cpc->FindConnectionPoint(source_, cp.ReleaseAndGetAddressOf())))
                    cp->Advise(sink_, &cookie_);
            }
    }
    // A new control needs InitNew before it is used. Only one of the two persistence interfaces is
    // asked, the stream one first; a control with neither goes on as it is.
    if (SUCCEEDED(hr)) {
        if (auto init = control_.As<IPersistStreamInit>())
            hr = init->InitNew();
        else if (auto bag = control_.As<IPersistPropertyBag>())
            hr = bag->InitNew();
    }
    if (SUCCEEDED(hr) && object) {
        // The size is set before activation, in HIMETRIC units instead of pixels. During DoVerb
        // the control can call back into this site, so parent_ and rect_ are already filled in
        // above.
        SIZEL size{PixelsToHimetric(rect.right - rect.left), PixelsToHimetric(rect.bottom - rect.top)};
        object->SetExtent(DVASPECT_CONTENT, &size);
        hr = object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, parent, &rect_);
    }
    if (SUCCEEDED(hr) && object) {
        // A control without IOleObject is not activated or asked for a window, so it gets the
        // placeholder.
        auto window = control_.As<IOleWindow>();
        if (!window || FAILED(window->GetWindow(&window_))) window_ = nullptr;
    }
    if (SUCCEEDED(hr) && !window_) {
        window_ = MakePlaceholder(parent, rect, id);
        placeholder_ = window_ != nullptr;
        if (!window_) hr = E_FAIL;
    }
    if (FAILED(hr)) {
        Close();
        return hr;
    }
    ::SetWindowLongPtr(window_, GWLP_ID, LONG_PTR(id));
    // Only the control's own window follows the WS_VISIBLE bit of style.
    if (!placeholder_) ::ShowWindow(window_, (style & WS_VISIBLE) ? SW_SHOW : SW_HIDE);
    return S_OK;
}

void ControlSite::Move(const RECT& rect) {
    rect_ = rect;
    // An active control moves its own window through SetObjectRects, with the full rectangle also
    // as the clip. Otherwise the known window, such as the placeholder, is moved directly.
    if (auto inplace = control_.As<IOleInPlaceObject>(); inplace && active_) {
        inplace->SetObjectRects(&rect_, &rect_);
    } else if (window_) {
        ::MoveWindow(window_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    }
    if (auto object = control_.As<IOleObject>()) {
        SIZEL size{PixelsToHimetric(rect.right - rect.left), PixelsToHimetric(rect.bottom - rect.top)};
        object->SetExtent(DVASPECT_CONTENT, &size);
    }
}

// Draws through IViewObject, which needs no window and no activation. The index -1 means the whole
// content.
HRESULT ControlSite::Draw(HDC hdc, const RECT& bounds) {
    auto view = control_.As<IViewObject>();
    if (!view) return E_NOINTERFACE;
    RECTL r{bounds.left, bounds.top, bounds.right, bounds.bottom};
    return view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, hdc, &r, nullptr, nullptr, 0);
}

void ControlSite::Close() {
    // A second call, or one before Attach, does nothing.
    if (!control_) return;
    auto hold = ComPtr<ControlSite>(this);
    // This reference keeps the control alive to the end of the function, whatever its callbacks
    // do.
    ComPtr<IUnknown> control = control_;
    if (auto inplace = control.As<IOleInPlaceObject>()) inplace->InPlaceDeactivate();
    auto object = control.As<IOleObject>();
    if (object) object->Close(OLECLOSE_NOSAVE);
    // The cookie comes from either quick activation or Advise, and zero means no connection.
    // source_ must still hold the interface used to connect, or the connection point would not be
    // found.
    if (cookie_)
        if (auto cpc = control.As<IConnectionPointContainer>()) {
            ComPtr<IConnectionPoint> cp;
            if (SUCCEEDED(cpc->FindConnectionPoint(source_, cp.ReleaseAndGetAddressOf())))
                cp->Unadvise(cookie_);
        }
    cookie_ = 0;
    if (sink_) {
        sink_->Disconnect();
        sink_->Release();
        sink_ = nullptr;
    }
    if (object) object->SetClientSite(nullptr);
    // Only the placeholder is destroyed here; the control's own window is left to the control.
    if (placeholder_ && window_ && ::IsWindow(window_)) ::DestroyWindow(window_);
    placeholder_ = false;
    window_ = nullptr;
    control_.Reset();
}

// Returns the parent window, not the control's, because an in-place site is asked where the
// control should put its window.
HRESULT ControlSite::GetWindow(HWND* hwnd) {
    if (!hwnd) return E_POINTER;
    *hwnd = parent_;
    return parent_ ? S_OK : E_FAIL;
}

HRESULT ControlSite::OnInPlaceActivate() {
    active_ = true;
    return S_OK;
}

// Position and clip are the same rectangle, so the control is not clipped to less than its place.
HRESULT ControlSite::GetWindowContext(LPRECT pos, LPRECT clip) {
    if (!pos || !clip) return E_POINTER;
    *pos = rect_;
    *clip = rect_;
    return S_OK;
}

HRESULT ControlSite::OnInPlaceDeactivate() {
    active_ = false;
    return S_OK;
}

// A move asked for by the control takes the same path as one made by the host, so rect_ and the
// extent stay in step.
HRESULT ControlSite::OnPosRectChange(LPCRECT pos) {
    if (!pos) return E_POINTER;
    Move(*pos);
    return S_OK;
}

} // namespace plat
