// A full control: a declared dual interface (comiface.h), its event source and the property-notify
// connection point, and the interfaces a container sites, activates, sizes and draws it through.
//
//   class CAdder : public plat::Control<CAdder, IAdder> {
//   public:
//       static const plat::CoClassDesc& CoClass() {             // class info: interface and events
//           static const plat::CoClassDesc d{&CLSID_Adder, "Adder", &IAdder::Desc(), &AdderEvents::Desc()};
//           return d;
//       }
//       HRESULT STDMETHODCALLTYPE Add(LONG a, LONG b, LONG* sum) {
//           if (HRESULT hr = RequirePointers("Add", sum); FAILED(hr)) return hr;
//           *sum = a + b;
//           AdderEvents::Added(Events(), *sum);
//           return S_OK;
//       }
//   };
//
// Optional in Derived: HWND CreateControlWindow(HWND parent, const RECT& pos) and void OnDraw(HDC, const
// RECT&) (overrides of ControlCore; the default window is a plain child painted by OnDraw), void
// OnInitNew(), static constexpr DWORD kMiscStatus, static std::span<const GUID> PropertyPages(). A
// member of Derived with the signature of an interface method replaces the shell's.
#pragma once

#include "platform/comobj.h"
#include "platform/ole.h"

#include <memory>
#include <span>

namespace plat {

// CP936 text as a NUL-terminated UTF-16 string from the task allocator.
PLATFORM_API HRESULT StringToTaskMemory(const std::string& cp936, LPOLESTR* out);

// The non-template half of every control: its container, its place and its window.
class PLATFORM_API ControlCore {
public:
    ControlCore(const ControlCore&) = delete;
    ControlCore& operator=(const ControlCore&) = delete;

    // The control's window while it is active in place; null otherwise.
    HWND ControlWindow() const { return hwnd_; }
    const SIZEL& Extent() const { return extent_; }
    IOleClientSite* ClientSite() const { return site_.Get(); }

    // A child of parent at pos, WS_CHILD | WS_VISIBLE; the default paints with OnDraw.
    virtual HWND CreateControlWindow(HWND parent, const RECT& pos);
    virtual void OnDraw(HDC hdc, const RECT& bounds);

protected:
    ControlCore();
    virtual ~ControlCore();

    HRESULT SiteSet(IOleClientSite* site);
    HRESULT SiteGet(IOleClientSite** site);
    HRESULT Verb(LONG verb, IOleClientSite* site, HWND parent, LPCRECT pos);
    HRESULT Deactivate();
    HRESULT PlaceAt(LPCRECT pos);
    HRESULT WindowOf(HWND* hwnd);
    HRESULT ExtentSet(const SIZEL* size);
    HRESULT ExtentGet(SIZEL* size);
    HRESULT DrawInto(HDC hdc, LPCRECTL bounds);

private:
    HRESULT ActivateInPlace(HWND parent, LPCRECT pos);
    static LRESULT CALLBACK DefaultWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    ComPtr<IOleClientSite> site_;
    ComPtr<IOleInPlaceSite> inplace_;
    HWND hwnd_ = nullptr;
    RECT pos_{};
    SIZEL extent_{};
    bool active_ = false;
};

template <class Derived, class Dual, class... Extra>
class Control
    : public Object<Derived, Dual, Extra..., IViewObject2, IOleInPlaceObject, IOleInPlaceActiveObject,
                    IOleControl, IOleObject, IPersistStreamInit, IPersistPropertyBag, ISupportErrorInfo,
                    IConnectionPointContainer, ISpecifyPropertyPages, IQuickActivate, IProvideClassInfo2>,
      public ControlCore {
public:
    // OLEMISC_SETCLIENTSITEFIRST | ACTIVATEWHENVISIBLE | INSIDEOUT | CANTLINKINSIDE | RECOMPOSEONRESIZE
    static constexpr DWORD kDefaultMiscStatus = 0x20191;

    Control() {
        if (const InterfaceDesc* source = Derived::CoClass().source)
            events_ = std::make_unique<ConnectionPoint>(this, *source->iid);
    }

    // IOleObject.
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) { return SiteSet(site); }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) { return SiteGet(site); }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD) { return Deactivate(); }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, const MSG*, IOleClientSite* site, LONG, HWND parent,
                                     LPCRECT pos) {
        auto hold = this->KeepAlive();
        return Verb(verb, site, parent, pos);
    }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* clsid) { return GetClassID(clsid); }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR* name) {
        if (!name) return E_POINTER;
        *name = nullptr;
        return StringToTaskMemory(std::string(Derived::CoClass().name) + " Class", name);
    }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) {
        return aspect == DVASPECT_CONTENT ? ExtentSet(size) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) {
        return aspect == DVASPECT_CONTENT ? ExtentGet(size) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) {
        if (!status) return E_POINTER;
        *status = MiscStatus();
        return S_OK;
    }

    // IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject, IOleControl.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) { return WindowOf(hwnd); }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() { return Deactivate(); }
    HRESULT STDMETHODCALLTYPE UIDeactivate() { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT pos, LPCRECT) { return PlaceAt(pos); }
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG*) { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID) { return S_OK; }
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL) { return S_OK; }

    // IViewObject2.
    HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG, void*, void*, HDC, HDC hdc, LPCRECTL bounds, LPCRECTL,
                                   BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
        return aspect == DVASPECT_CONTENT ? DrawInto(hdc, bounds) : DV_E_DVASPECT;
    }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG, void*, LPSIZEL size) {
        return GetExtent(aspect, size);
    }

    // IPersist, IPersistStreamInit, IPersistPropertyBag: a new control is initialised, nothing is saved.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) {
        if (!clsid) return E_POINTER;
        *clsid = *Derived::CoClass().clsid;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsDirty() { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE Load(IStream*) { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Save(IStream*, BOOL) { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Load(IPropertyBag*, IErrorLog*) { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Save(IPropertyBag*, BOOL, BOOL) { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitNew() {
        if constexpr (requires(Derived & d) { d.OnInitNew(); }) static_cast<Derived*>(this)->OnInitNew();
        return S_OK;
    }

    // ISupportErrorInfo: the dual interface sets error information.
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) {
        return riid == Dual::iid ? S_OK : S_FALSE;
    }

    // ISpecifyPropertyPages.
    HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) {
        if (!pages) return E_POINTER;
        *pages = CAUUID{0, nullptr};
        std::span<const GUID> list;
        if constexpr (requires { Derived::PropertyPages(); }) list = Derived::PropertyPages();
        if (list.empty()) return S_OK;
        auto* elems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID) * list.size()));
        if (!elems) return E_OUTOFMEMORY;
        for (size_t i = 0; i < list.size(); ++i) elems[i] = list[i];
        *pages = CAUUID{ULONG(list.size()), elems};
        return S_OK;
    }

    // IQuickActivate: siting and advising in one call.
    HRESULT STDMETHODCALLTYPE QuickActivate(QACONTAINER* container, QACONTROL* control) {
        if (!container || !control) return E_POINTER;
        *control = QACONTROL{sizeof(QACONTROL), MiscStatus(), 0, 0};
        HRESULT hr = SetClientSite(container->pClientSite);
        if (FAILED(hr)) return hr;
        if (container->pUnkEventSink && events_) {
            hr = events_->Advise(container->pUnkEventSink, &control->dwEventCookie);
            if (FAILED(hr)) return hr;
        }
        if (container->pPropertyNotifySink)
            prop_notify_.Advise(container->pPropertyNotifySink, &control->dwPropNotifyCookie);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetContentExtent(LPSIZEL size) { return ExtentSet(size); }
    HRESULT STDMETHODCALLTYPE GetContentExtent(LPSIZEL size) { return ExtentGet(size); }

    // IProvideClassInfo2: the class information names the default source.
    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) {
        return MakeTypeInfo(Derived::CoClass(), info);
    }
    HRESULT STDMETHODCALLTYPE GetGUID(DWORD kind, GUID* guid) {
        if (!guid) return E_POINTER;
        *guid = GUID_NULL;
        const InterfaceDesc* source = Derived::CoClass().source;
        if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID || !source) return E_INVALIDARG;
        *guid = *source->iid;
        return S_OK;
    }

protected:
    // The default source; only for a class whose CoClass() names one.
    ConnectionPoint& Events() { return *events_; }
    // Announces a changed property to the container.
    void PropertyChanged(DISPID id) {
        // Sinks are IPropertyNotifySink, not IDispatch: each is called directly.
        prop_notify_.ForEachSink([id](IUnknown* sink) {
            ComPtr<IPropertyNotifySink> s;
            if (SUCCEEDED(s.QueryFrom(sink))) s->OnChanged(id);
        });
    }

private:
    static DWORD MiscStatus() {
        if constexpr (requires { Derived::kMiscStatus; })
            return Derived::kMiscStatus;
        else
            return kDefaultMiscStatus;
    }

    std::unique_ptr<ConnectionPoint> events_;
    ConnectionPoint prop_notify_{this, IID_IPropertyNotifySink};
};

} // namespace plat
