/*
 * Plays the container's side of the COM control protocol for tests, with memory-backed storage and
 * property bag objects to save into and load from. Site connects a control, gives it a fresh or a
 * loaded state, and activates it in the container's window; from then on the control calls back
 * into the sink and site methods, many of which add a line of text to calls. Close undoes the
 * connections, using the cookies and the source interface that Site kept. Nothing here is
 * reference-counted, so each object must outlive whatever a control still holds of it.
 */
#include "testing/container.h"

#include <platform/comtypes.h>
#include <platform/text.h>
#include <platform/user.h>

namespace plat::test {

// ---- MemoryStorage ----

HRESULT MemoryStorage::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IStorage) return E_NOINTERFACE;
    *ppv = static_cast<IStorage*>(this);
    return S_OK;
}

HRESULT MemoryStorage::CreateStream(LPCOLESTR name, DWORD, DWORD, DWORD, IStream** stream) {
    if (!name || !stream) return E_POINTER;
    ComPtr<IStream> s;
    if (HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, s.ReleaseAndGetAddressOf()); FAILED(hr)) return hr;
    // The map keeps one reference and the caller gets the other, so the contents outlive the
    // caller's release. Creating a name again replaces the stream kept under it.
    streams[name] = s;
    *stream = s.Detach();
    return S_OK;
}

HRESULT MemoryStorage::OpenStream(LPCOLESTR name, void*, DWORD, DWORD, IStream** stream) {
    if (!name || !stream) return E_POINTER;
    *stream = nullptr;
    auto it = streams.find(name);
    if (it == streams.end()) return STG_E_FILENOTFOUND;
    // The caller gets the stored stream itself, not a clone: everyone who opens a name shares one
    // position, and each open moves it back to the start.
    it->second->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    *stream = ComPtr<IStream>(it->second).Detach();
    return S_OK;
}

// ---- MemoryBag ----

MemoryBag::~MemoryBag() {
    // VARIANT has no destructor, so strings and object references would leak without this.
    for (auto& [name, v] : values) VariantClear(&v);
}

HRESULT MemoryBag::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IPropertyBag) return E_NOINTERFACE;
    *ppv = static_cast<IPropertyBag*>(this);
    return S_OK;
}

HRESULT MemoryBag::Read(LPCOLESTR name, VARIANT* value, IErrorLog*) {
    if (!name || !value) return E_POINTER;
    auto it = values.find(Utf16ToCp936(name));
    if (it == values.end()) return E_INVALIDARG;
    // Drops the type the caller may have set in vt: the property comes back as the type it was
    // written with, unconverted.
    VariantInit(value);
    return VariantCopy(value, &it->second);
}

HRESULT MemoryBag::Write(LPCOLESTR name, VARIANT* value) {
    if (!name || !value) return E_POINTER;
    // A new name starts as a zeroed variant, which is VT_EMPTY, so clearing it is harmless; for a
    // name written before, the clear frees the old value.
    VARIANT& slot = values[Utf16ToCp936(name)];
    VariantClear(&slot);
    return VariantCopy(&slot, value);
}

// ---- RecordingContainer ----

RecordingContainer::RecordingContainer(int w, int h) {
    // A popup without border or caption has no frame, so the client area is the full w x h that
    // controls are placed in.
    hwnd_ = ::CreateWindowEx(0, "Static", "container", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr,
                             nullptr, nullptr);
}

RecordingContainer::~RecordingContainer() {
    Close();
    if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

std::vector<std::string> RecordingContainer::CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    // rfind from position 0 can match only at the start. The match is on text, not whole words:
    // "OnChanged -50" also picks "OnChanged -501".
    for (const std::string& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

HRESULT RecordingContainer::Site(IUnknown* control, const RECT& rect, const std::function<HRESULT()>& load) {
    if (!control) return E_POINTER;
    control_ = control;
    rect_ = rect;
    // Has to be known before the control is connected: a control may ask the event sink for its
    // own source interface, and QueryInterface recognises it by source_. IID_NULL stands for none.
    source_ = IID_NULL;
    if (auto info = control_.As<IProvideClassInfo2>())
        if (FAILED(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source_))) source_ = IID_NULL;
    auto object = control_.As<IOleObject>();
    HRESULT hr = S_OK;
    // Quick activation hands over the site and the sinks in one call and returns the cookies Close
    // needs. Without it only the client site is set here, both cookies stay 0, and Close skips
    // their Unadvise calls.
    if (auto quick = control_.As<IQuickActivate>()) {
        QACONTAINER qc{sizeof(QACONTAINER), this, this, static_cast<IDispatch*>(this), this};
        QACONTROL q{sizeof(QACONTROL), 0, 0, 0};
        hr = quick->QuickActivate(&qc, &q);
        event_cookie_ = q.dwEventCookie;
        notify_cookie_ = q.dwPropNotifyCookie;
    } else if (object) {
        hr = object->SetClientSite(this);
    }
    if (FAILED(hr)) return hr;
    // Either load or InitNew gives the control its state, not both.
    if (load)
        hr = load();
    else if (auto init = control_.As<IPersistStreamInit>())
        hr = init->InitNew();
    // A failure from here on leaves control_ set, so Close, or the destructor, still disconnects
    // what was connected.
    if (FAILED(hr)) return hr;
    if (object) {
        SIZEL size{PixelsToHimetric(rect.right - rect.left), PixelsToHimetric(rect.bottom - rect.top)};
        // A loaded control keeps the extent from its saved state; setting one here would hide an
        // extent lost in saving.
        if (!load) object->SetExtent(DVASPECT_CONTENT, &size);
        hr = object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, hwnd_, &rect_);
    }
    if (FAILED(hr)) return hr;
    if (auto data = control_.As<IDataObject>()) {
        FORMATETC f{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
        data->DAdvise(&f, ADVF_NODATA, this, &data_cookie_);
    }
    return S_OK;
}

void RecordingContainer::Close() {
    if (!control_) return;
    // Emptying the member first makes a second Close, such as the destructor's, return at once,
    // while the local reference keeps the control alive through the steps below.
    ComPtr<IUnknown> control = std::move(control_);
    if (auto data = control.As<IDataObject>(); data && data_cookie_) data->DUnadvise(data_cookie_);
    // Deactivation comes while the site is still set, so that the control can report
    // OnInPlaceDeactivate to it.
    if (auto inplace = control.As<IOleInPlaceObject>()) inplace->InPlaceDeactivate();
    auto object = control.As<IOleObject>();
    if (object) object->Close(OLECLOSE_NOSAVE);
    if (auto cpc = control.As<IConnectionPointContainer>()) {
        ComPtr<IConnectionPoint> cp;
        if (event_cookie_ && SUCCEEDED(cpc->FindConnectionPoint(source_, cp.ReleaseAndGetAddressOf())))
            cp->Unadvise(event_cookie_);
        if (notify_cookie_ &&
            SUCCEEDED(cpc->FindConnectionPoint(IID_IPropertyNotifySink, cp.ReleaseAndGetAddressOf())))
            cp->Unadvise(notify_cookie_);
    }
    // A null sink ends the view notices.
    if (auto view = control.As<IViewObject>()) view->SetAdvise(0, 0, nullptr);
    // Last of the calls on the control, as the earlier ones may still call back to the site.
    if (object) object->SetClientSite(nullptr);
    event_cookie_ = notify_cookie_ = data_cookie_ = 0;
}

HRESULT RecordingContainer::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Five bases each bring an IUnknown. COM identity needs the same pointer each time, so the
    // IOleClientSite one is used throughout.
    if (riid == IID_IUnknown || riid == IID_IOleClientSite)
        *ppv = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IOleInPlaceSite || riid == IID_IOleWindow)
        *ppv = static_cast<IOleInPlaceSite*>(this);
    else if (riid == IID_IPropertyNotifySink)
        *ppv = static_cast<IPropertyNotifySink*>(this);
    else if (riid == IID_IAdviseSink)
        *ppv = static_cast<IAdviseSink*>(this);
    else if (riid == IID_IDispatch || (riid == source_ && source_ != IID_NULL))
        *ppv = static_cast<IDispatch*>(this);
    else
        return E_NOINTERFACE;
    return S_OK;
}

HRESULT RecordingContainer::SaveObject() {
    calls.push_back("SaveObject");
    return S_OK;
}

HRESULT RecordingContainer::ShowObject() {
    calls.push_back("ShowObject");
    return S_OK;
}

HRESULT RecordingContainer::GetWindow(HWND* hwnd) {
    if (!hwnd) return E_POINTER;
    *hwnd = hwnd_;
    return S_OK;
}

HRESULT RecordingContainer::CanInPlaceActivate() {
    calls.push_back("CanInPlaceActivate");
    return S_OK;
}

HRESULT RecordingContainer::OnInPlaceActivate() {
    calls.push_back("OnInPlaceActivate");
    return S_OK;
}

// Position and clip are the same rectangle, so the control is not clipped within its place.
HRESULT RecordingContainer::GetWindowContext(LPRECT pos, LPRECT clip) {
    if (!pos || !clip) return E_POINTER;
    *pos = *clip = rect_;
    return S_OK;
}

HRESULT RecordingContainer::OnInPlaceDeactivate() {
    calls.push_back("OnInPlaceDeactivate");
    return S_OK;
}

HRESULT RecordingContainer::OnChanged(DISPID id) {
    calls.push_back("OnChanged " + std::to_string(id));
    return S_OK;
}

HRESULT RecordingContainer::OnRequestEdit(DISPID id) {
    calls.push_back("OnRequestEdit " + std::to_string(id));
    // S_FALSE refuses the edit; the request is written down either way.
    return allow_edits ? S_OK : S_FALSE;
}

void RecordingContainer::OnDataChange(FORMATETC*, STGMEDIUM*) {
    calls.push_back("OnDataChange");
}

void RecordingContainer::OnViewChange(DWORD, LONG) {
    calls.push_back("OnViewChange");
}

HRESULT RecordingContainer::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT RecordingContainer::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                   UINT*) {
    // Initialised, not cleared: the caller's result is an out value and may hold garbage.
    if (result) VariantInit(result);
    calls.push_back("event " + std::to_string(id));
    return S_OK;
}

} // namespace plat::test
