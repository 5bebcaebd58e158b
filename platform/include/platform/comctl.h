// A full control: a declared dual interface (comiface.h), its event source and the property-notify
// connection point, and the interfaces a container sites, activates, sizes, draws, saves, loads and asks
// for data through.
//
//   class CAdder : public plat::Control<CAdder, IAdder> {
//   public:
//       static const plat::CoClassDesc& CoClass() {             // class info and registration
//           static const plat::CoClassDesc d{&CLSID_Adder, "Adder", &IAdder::Desc(), &AdderEvents::Desc(),
//                                            {.progid = "Sample.Adder", .toolbox_bitmap = 101}};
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
// The window. A control without a window of its own draws nothing. Otherwise the shell makes one (a child
// of the container's window) and hands every message to one hook of ControlCore: OnPaint (the window's
// paint context, clipped to what is to be painted; the default calls OnDraw), OnEraseBackground, OnSize,
// OnTimer, OnMouse, OnKey, OnCommand, OnDrawItem, OnScroll, and OnMessage for the rest. A control whose
// window is a dialog (a composite control: buttons and other children from a template) overrides
// WindowDialog() and gets OnInitDialog too. OnDraw also serves IViewObject::Draw and IDataObject::GetData.
//
// Persistence. Derived may list its persisted properties, saved after the extent ("_cx", "_cy") to a
// stream, a storage (its stream "Contents") or a property bag, and loaded back through the same calls:
//   static std::span<const plat::PersistedProperty> PersistedProperties() {
//       static constexpr plat::PersistedProperty p[] = {
//           plat::Persist<&CBoard::get_BackColor, &CBoard::put_BackColor>("BackColor", DISPID_BACKCOLOR)};
//       return p;
//   }
// A property's put asks the container first (RequestEdit) and announces the change after
// (PropertyChanged: dirty, OnChanged, the view and the data changed).
//
// Optional in Derived: void OnInitNew(), static constexpr DWORD kMiscStatus, static constexpr bool
// kAggregatable, static std::span<const GUID> PropertyPages(). A member of Derived with the signature of
// an interface method replaces the shell's.
#pragma once

#include "platform/comobj.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/ole.h"
#include "platform/olectl.h"

#include <memory>
#include <span>
#include <vector>

namespace plat {

// CP936 text as a NUL-terminated UTF-16 string from the task allocator.
PLATFORM_API HRESULT StringToTaskMemory(const std::string& cp936, LPOLESTR* out);

// A persisted property: its name in a property bag, its dispatch id, the type it is saved as (VT_UI4,
// VT_I4, VT_I2 or VT_DISPATCH, an object saved with OleSaveToStream), and how the control reads and writes
// it (through its own property methods or a member).
struct PersistedProperty {
    const char* name;
    DISPID id;
    VARTYPE vt;
    HRESULT (*get)(void* control, VARIANT* value);
    HRESULT (*put)(void* control, const VARIANT& value);
};

template <class M> struct PropertyMethod;
template <class C, class T> struct PropertyMethod<HRESULT (C::*)(T*)> {
    using Class = C;
    using Type = T;
};
template <class C, class T> struct PropertyMethod<HRESULT (C::*)(T)> {
    using Class = C;
    using Type = T;
};
template <class M> struct MemberOf;
template <class C, class T> struct MemberOf<T C::*> {
    using Class = C;
    using Type = T;
};

template <class T> constexpr VARTYPE PersistVt() {
    if constexpr (std::is_pointer_v<T>)
        return VT_DISPATCH;
    else
        return ParamVt<T>();
}
// The value of a variant of the property's type (an integer property takes any integer variant).
template <class T> bool FromVariant(const VARIANT& v, T* out) {
    if constexpr (std::is_pointer_v<T>) {
        if (v.vt != VT_DISPATCH && v.vt != VT_UNKNOWN && v.vt != VT_EMPTY) return false;
        *out = nullptr;
        return !v.punkVal || v.vt == VT_EMPTY ||
               SUCCEEDED(v.punkVal->QueryInterface(IidOf<std::remove_pointer_t<T>>(),
                                                   reinterpret_cast<void**>(out)));
    } else {
        LONGLONG x = 0;
        if (!VariantToInt64(v, &x)) return false;
        *out = T(x);
        return true;
    }
}
template <class T> void ToVariantOf(T value, VARIANT* v) {
    if constexpr (std::is_pointer_v<T>) {
        v->vt = VT_DISPATCH;
        v->pdispVal = value; // the reference the getter added
    } else {
        *v = ToVariant(value);
    }
}

// A property read by Get (HRESULT (C::*)(T*)) and written by Put (HRESULT (C::*)(T)); for an object,
// Put is the putref.
template <auto Get, auto Put> constexpr PersistedProperty Persist(const char* name, DISPID id) {
    using G = PropertyMethod<decltype(Get)>;
    using T = typename G::Type;
    using C = typename G::Class;
    return {name, id, PersistVt<T>(),
            [](void* c, VARIANT* v) {
                T value{};
                HRESULT hr = (static_cast<C*>(c)->*Get)(&value);
                if (SUCCEEDED(hr)) ToVariantOf(value, v);
                return hr;
            },
            [](void* c, const VARIANT& v) {
                T value{};
                if (!FromVariant(v, &value)) return DISP_E_TYPEMISMATCH;
                HRESULT hr = (static_cast<C*>(c)->*Put)(value);
                if constexpr (std::is_pointer_v<T>)
                    if (value) value->Release();
                return hr;
            }};
}
// A property kept in a member of the control alone (no interface reads it).
template <auto Member> constexpr PersistedProperty PersistMember(const char* name, DISPID id) {
    using M = MemberOf<decltype(Member)>;
    using T = typename M::Type;
    using C = typename M::Class;
    static_assert(!std::is_pointer_v<T>, "an object property is read through its methods");
    return {name, id, PersistVt<T>(),
            [](void* c, VARIANT* v) {
                *v = ToVariant(static_cast<C*>(c)->*Member);
                return S_OK;
            },
            [](void* c, const VARIANT& v) {
                T value{};
                if (!FromVariant(v, &value)) return DISP_E_TYPEMISMATCH;
                static_cast<C*>(c)->*Member = value;
                return S_OK;
            }};
}

// The non-template half of every control: its container, its place, its window and its saved state.
class PLATFORM_API ControlCore {
public:
    ControlCore(const ControlCore&) = delete;
    ControlCore& operator=(const ControlCore&) = delete;

    // The control's window while it is active in place; null otherwise.
    HWND ControlWindow() const { return hwnd_; }
    const SIZEL& Extent() const { return extent_; }
    IOleClientSite* ClientSite() const { return site_.Get(); }
    bool IsDirtyNow() const { return dirty_; }
    void SetDirty(bool dirty) { dirty_ = dirty; }
    bool EventsFrozen() const { return freeze_ > 0; }

    // The control's window: a child of parent at pos, WS_CHILD | WS_VISIBLE, whose messages go to the
    // hooks; the dialog of WindowDialog() when there is one.
    virtual HWND CreateControlWindow(HWND parent, const RECT& pos);
    virtual const DialogTemplate* WindowDialog() const { return nullptr; }
    // Draws the control into hdc at bounds.
    virtual void OnDraw(HDC hdc, const RECT& bounds);

    // ---- Window hooks (the defaults do nothing) ----
    virtual void OnInitDialog() {}
    // Paints the whole client area into dc (an off-screen bitmap copied to the window after).
    virtual void OnPaint(HDC dc, const RECT& client) { OnDraw(dc, client); }
    // True when the background is taken care of (the default: the paint covers the window).
    virtual bool OnEraseBackground(HDC) { return true; }
    virtual void OnSize(UINT, int, int) {}
    virtual void OnTimer(UINT_PTR) {}
    // WM_MOUSEMOVE and the button messages, at client coordinates, with the MK_ keys.
    virtual void OnMouse(UINT, POINT, UINT) {}
    // WM_KEYDOWN, WM_KEYUP and WM_CHAR with their wParam and lParam.
    virtual void OnKey(UINT, WPARAM, LPARAM) {}
    virtual void OnCommand(UINT, UINT, HWND) {}
    virtual void OnDrawItem(UINT, DRAWITEMSTRUCT*) {}
    // WM_HSCROLL and WM_VSCROLL: the code, the position and the bar.
    virtual void OnScroll(UINT, UINT, UINT, HWND) {}
    // Any message, before the hooks above: true when handled, with the answer in *result. WM_NCDESTROY
    // comes here too, last, whatever the answer.
    virtual bool OnMessage(UINT, WPARAM, LPARAM, LRESULT*) { return false; }

    // The messages above, each to its hook; false for one no hook takes.
    bool DispatchToHooks(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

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
    void Freeze(bool freeze) { freeze_ += freeze ? 1 : (freeze_ > 0 ? -1 : 0); }

    // Views and data: one view sink, any number of data sinks.
    HRESULT ViewAdviseSet(DWORD aspects, DWORD advf, IAdviseSink* sink);
    HRESULT ViewAdviseGet(DWORD* aspects, DWORD* advf, IAdviseSink** sink);
    HRESULT DataGet(FORMATETC* format, STGMEDIUM* medium);
    HRESULT DataQuery(FORMATETC* format);
    HRESULT DataAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection);
    HRESULT DataUnadvise(DWORD connection);
    // The drawing changed: the window is invalidated, or the view sink told.
    void FireViewChange();
    void SendOnDataChange();

    // Saved state: the extent, then each property.
    HRESULT SaveProperties(IStream* stream, std::span<const PersistedProperty> props, void* self);
    HRESULT LoadProperties(IStream* stream, std::span<const PersistedProperty> props, void* self);
    HRESULT SaveToBag(IPropertyBag* bag, std::span<const PersistedProperty> props, void* self);
    HRESULT LoadFromBag(IPropertyBag* bag, IErrorLog* log, std::span<const PersistedProperty> props,
                        void* self);

private:
    HRESULT ActivateInPlace(HWND parent, LPCRECT pos);
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void Paint(HWND hwnd);
    // After a window is made and placed: a first OnSize when no WM_SIZE told the size.
    void SizeKnown();

    struct DataSink {
        DWORD cookie;
        ComPtr<IAdviseSink> sink;
        FORMATETC format;
        DWORD advf;
    };

    ComPtr<IOleClientSite> site_;
    ComPtr<IOleInPlaceSite> inplace_;
    HWND hwnd_ = nullptr;
    RECT pos_{};
    SIZEL extent_{};
    SIZE sized_{-1, -1}; // the client size the last OnSize told
    bool active_ = false;
    bool dialog_ = false; // the window is WindowDialog()'s
    bool dirty_ = false;
    int freeze_ = 0;
    ComPtr<IAdviseSink> view_sink_;
    DWORD view_aspects_ = 0, view_advf_ = 0;
    std::vector<DataSink> data_sinks_;
    DWORD next_data_cookie_ = 1;
};

template <class Derived, class Dual, class... Extra>
class Control
    : public Object<Derived, Dual, Extra..., IViewObjectEx, IOleInPlaceObjectWindowless,
                    IOleInPlaceActiveObject, IOleControl, IOleObject, IPersistStreamInit, ISupportErrorInfo,
                    IConnectionPointContainer, ISpecifyPropertyPages, IQuickActivate, IPersistStorage,
                    IDataObject, IProvideClassInfo2, IPersistPropertyBag>,
      public ControlCore {
public:
    // OLEMISC_SETCLIENTSITEFIRST | ACTIVATEWHENVISIBLE | INSIDEOUT | CANTLINKINSIDE | RECOMPOSEONRESIZE
    static constexpr DWORD kDefaultMiscStatus = 0x20191;

    // A class whose class information names a source it never raises declares kOffersEvents = false:
    // then no connection point offers it.
    Control() {
        bool offers = true;
        if constexpr (requires { Derived::kOffersEvents; }) offers = Derived::kOffersEvents;
        if (const InterfaceDesc* source = Derived::CoClass().source; source && offers)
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
        return StringToTaskMemory(ClassDescription(Derived::CoClass()), name);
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

    // IOleWindow, IOleInPlaceObject(Windowless), IOleInPlaceActiveObject, IOleControl.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) { return WindowOf(hwnd); }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() { return Deactivate(); }
    HRESULT STDMETHODCALLTYPE UIDeactivate() { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT pos, LPCRECT) { return PlaceAt(pos); }
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnWindowMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
        LRESULT r = 0;
        auto hold = this->KeepAlive();
        bool handled = DispatchToHooks(msg, wp, lp, &r);
        if (result) *result = r;
        return handled ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget** target) {
        if (target) *target = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG*) { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID) { return S_OK; }
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL freeze) {
        Freeze(freeze);
        return S_OK;
    }

    // IViewObject, IViewObject2, IViewObjectEx.
    HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG, void*, void*, HDC, HDC hdc, LPCRECTL bounds, LPCRECTL,
                                   BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
        return aspect == DVASPECT_CONTENT ? DrawInto(hdc, bounds) : DV_E_DVASPECT;
    }
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD aspects, DWORD advf, IAdviseSink* sink) {
        return ViewAdviseSet(aspects, advf, sink);
    }
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD* aspects, DWORD* advf, IAdviseSink** sink) {
        return ViewAdviseGet(aspects, advf, sink);
    }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG, void*, LPSIZEL size) {
        return GetExtent(aspect, size);
    }
    HRESULT STDMETHODCALLTYPE GetRect(DWORD aspect, RECTL* rect) {
        if (!rect) return E_POINTER;
        if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
        *rect = RECTL{0, 0, Extent().cx, Extent().cy};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetViewStatus(DWORD* status) {
        if (!status) return E_POINTER;
        *status = VIEWSTATUS_OPAQUE | VIEWSTATUS_SOLIDBKGND;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QueryHitPoint(DWORD aspect, LPCRECT bounds, POINT at, LONG, DWORD* hit) {
        if (!bounds || !hit) return E_POINTER;
        if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
        *hit = ::PtInRect(bounds, at) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QueryHitRect(DWORD aspect, LPCRECT bounds, LPCRECT rect, LONG, DWORD* hit) {
        if (!bounds || !rect || !hit) return E_POINTER;
        if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
        RECT both;
        *hit = ::IntersectRect(&both, bounds, rect) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetNaturalExtent(DWORD, LONG, void*, HDC, void*, LPSIZEL) { return E_NOTIMPL; }

    // IDataObject: the drawing as a bitmap (CF_BITMAP on TYMED_GDI), and its change notices.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) {
        return DataGet(format, medium);
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) { return DataQuery(format); }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
        if (out) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC** e) {
        if (e) *e = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) {
        return DataAdvise(format, advf, sink, connection);
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) { return DataUnadvise(connection); }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** e) {
        if (e) *e = nullptr;
        return OLE_E_ADVISENOTSUPPORTED;
    }

    // IPersist, IPersistStreamInit, IPersistStorage, IPersistPropertyBag.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) {
        if (!clsid) return E_POINTER;
        *clsid = *Derived::CoClass().clsid;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsDirty() { return IsDirtyNow() ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) {
        auto hold = this->KeepAlive();
        return LoadProperties(stream, Persisted(), Self());
    }
    HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL clear_dirty) {
        HRESULT hr = SaveProperties(stream, Persisted(), Self());
        if (SUCCEEDED(hr) && clear_dirty) SetDirty(false);
        return hr;
    }
    HRESULT STDMETHODCALLTYPE InitNew() {
        if constexpr (requires(Derived & d) { d.OnInitNew(); }) Self()->OnInitNew();
        SetDirty(false);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InitNew(IStorage* storage) { return storage ? InitNew() : E_POINTER; }
    HRESULT STDMETHODCALLTYPE Load(IStorage* storage) {
        ComPtr<IStream> stream;
        if (!storage) return E_POINTER;
        HRESULT hr = storage->OpenStream(kContents, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                         stream.ReleaseAndGetAddressOf());
        return SUCCEEDED(hr) ? Load(stream.Get()) : hr;
    }
    HRESULT STDMETHODCALLTYPE Save(IStorage* storage, BOOL) {
        ComPtr<IStream> stream;
        if (!storage) return E_POINTER;
        HRESULT hr = storage->CreateStream(kContents, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                           0, stream.ReleaseAndGetAddressOf());
        return SUCCEEDED(hr) ? Save(stream.Get(), TRUE) : hr;
    }
    HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage*) { return S_OK; }
    HRESULT STDMETHODCALLTYPE HandsOffStorage() { return S_OK; }
    HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog* log) {
        auto hold = this->KeepAlive();
        return LoadFromBag(bag, log, Persisted(), Self());
    }
    HRESULT STDMETHODCALLTYPE Save(IPropertyBag* bag, BOOL clear_dirty, BOOL) {
        HRESULT hr = SaveToBag(bag, Persisted(), Self());
        if (SUCCEEDED(hr) && clear_dirty) SetDirty(false);
        return hr;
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

    // IQuickActivate: siting, advising and the view sink in one call.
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
        if (container->cbSize >= sizeof(QACONTAINER) && container->pAdviseSink)
            ViewAdviseSet(DVASPECT_CONTENT, 0, container->pAdviseSink);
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

    // Asks the container whether property id may change; false when a property-notify sink refuses.
    // While events are frozen nobody is asked.
    bool RequestEdit(DISPID id) {
        if (EventsFrozen()) return true;
        bool allowed = true;
        prop_notify_.ForEachSink([&](IUnknown* sink) {
            ComPtr<IPropertyNotifySink> s;
            if (allowed && SUCCEEDED(s.QueryFrom(sink)) && s->OnRequestEdit(id) == S_FALSE) allowed = false;
        });
        return allowed;
    }
    // A property changed: the control is dirty, the container hears OnChanged (unless events are
    // frozen), and the drawing and the data changed.
    void PropertyChanged(DISPID id) {
        SetDirty(true);
        if (!EventsFrozen())
            prop_notify_.ForEachSink([id](IUnknown* sink) {
                ComPtr<IPropertyNotifySink> s;
                if (SUCCEEDED(s.QueryFrom(sink))) s->OnChanged(id);
            });
        FireViewChange();
        SendOnDataChange();
    }

    // The system property frame for this control with its pages, owned by the control's window at
    // (10, 10), captioned with its short type name. S_OK also when there are no pages.
    HRESULT ShowPropertyFrame(LCID lcid) {
        auto hold = this->KeepAlive();
        CAUUID pages{0, nullptr};
        if (FAILED(GetPages(&pages)) || pages.cElems == 0) {
            CoTaskMemFree(pages.pElems);
            return S_OK;
        }
        LPOLESTR name = nullptr;
        GetUserType(USERCLASSTYPE_SHORT, &name);
        IUnknown* self = this->GetUnknown();
        OleCreatePropertyFrame(ControlWindow(), 10, 10, name, 1, &self, pages.cElems, pages.pElems, lcid, 0,
                               nullptr);
        CoTaskMemFree(name);
        CoTaskMemFree(pages.pElems);
        return S_OK;
    }

private:
    static constexpr OLECHAR kContents[] = u"Contents";

    Derived* Self() { return static_cast<Derived*>(this); }
    static std::span<const PersistedProperty> Persisted() {
        if constexpr (requires { Derived::PersistedProperties(); })
            return Derived::PersistedProperties();
        else
            return {};
    }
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
