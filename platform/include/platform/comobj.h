// Writing COM objects: reference counting and QueryInterface, dual interfaces (vtable methods that
// Invoke also reaches by dispatch id), connection points that raise events, event sinks for clients,
// class factories and the four entry points of a control library.
//
// Controls are written on the control shell instead (comiface.h declares an interface once, comctl.h is
// the full control, README "Writing a control"); the hand-written dispatch map below suits small
// in-process objects and tests.
//
// A control library with one class, one method and one event:
//
//   struct IAdder : IDispatch {                               // a dual interface
//       static constexpr IID iid = plat::MakeGuid("{...}");
//       using Base = IDispatch;
//       virtual HRESULT STDMETHODCALLTYPE Add(LONG a, LONG b, LONG* sum) = 0;
//   };
//   inline constexpr IID DIID__IAdderEvents = plat::MakeGuid("{...}");
//
//   class CAdder : public plat::Object<CAdder, IAdder, IConnectionPointContainer> {
//   public:
//       HRESULT STDMETHODCALLTYPE Add(LONG a, LONG b, LONG* sum) override {
//           *sum = a + b;
//           events_.Fire(1, *sum);                            // event 1 (LONG) to every sink, in order
//           return S_OK;
//       }
//       static auto DispatchMap() {                           // Invoke(1, ...) reaches Add
//           static constexpr DispEntry map[] = {Method<1, &CAdder::Add>};
//           return std::span(map);
//       }
//   private:
//       plat::ConnectionPoint events_{this, DIID__IAdderEvents};
//   };
//
//   static plat::Module g_module({plat::ClassOf<CAdder>(CLSID_Adder)}, kRegistryScript, &kTypeLib);
//   PLAT_DLL_ENTRY_POINTS(g_module)
//
// A client creates it by class id (CoCreateInstance, or ComPtr::CreateInstance) and listens with an
// EventSink<Owner> whose map names the owner's handlers.
//
// Lifetime: a connection point holds its object alive while it fires, so a sink may release the object
// inside an event; a method that still uses members after firing holds `auto hold = KeepAlive();`.
// Invoke always holds the object for the length of the call.
#pragma once

#include "platform/com.h"
#include "platform/comdisp.h"
#include "platform/comiface.h"
#include "platform/comutil.h"

#include <atomic>
#include <functional>
#include <initializer_list>
#include <new>
#include <span>
#include <string>
#include <vector>

namespace plat {

class ConnectionPoint;
class Module;

// Reference count, module lock and connection points of an object; the interfaces come from Object<>.
//
// An aggregated object (created with an outer object) hands its IUnknown calls to the outer one; only
// the inner unknown, which the outer object keeps, answers them itself.
class PLATFORM_API ObjectRoot {
public:
    ObjectRoot(const ObjectRoot&) = delete;
    ObjectRoot& operator=(const ObjectRoot&) = delete;

    ULONG InternalAddRef();
    ULONG InternalRelease();
    virtual HRESULT InternalQueryInterface(REFIID riid, void** ppv) = 0;
    // Counts the object against its library's DllCanUnloadNow until it is destroyed.
    void AttachModule(Module* module);

    // Makes the object a part of outer (before anyone else holds it).
    void SetOuter(IUnknown* outer) { outer_ = outer; }
    IUnknown* Outer() const { return outer_; }
    // The unknown that answers for the object itself, whether or not it is aggregated.
    IUnknown* InnerUnknown() { return &inner_; }

    class Hold {
    public:
        explicit Hold(ObjectRoot* o) : o_(o) { o_->InternalAddRef(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { o_->InternalRelease(); }

    private:
        ObjectRoot* o_;
    };
    [[nodiscard]] Hold KeepAlive() { return Hold(this); }

protected:
    ObjectRoot() : inner_(this) {}
    virtual ~ObjectRoot();
    virtual void OnFinalRelease() {}
    HRESULT FindConnectionPointOf(REFIID riid, IConnectionPoint** cp);
    // Every connection point, in the order they were made.
    HRESULT EnumConnectionPointsOf(IEnumConnectionPoints** e);

private:
    friend class ConnectionPoint;
    class Inner final : public IUnknown {
    public:
        explicit Inner(ObjectRoot* o) : o_(o) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
            return o_->InternalQueryInterface(riid, ppv);
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return o_->InternalAddRef(); }
        ULONG STDMETHODCALLTYPE Release() override { return o_->InternalRelease(); }

    private:
        ObjectRoot* o_;
    };
    std::atomic<ULONG> refs_{0};
    Module* module_ = nullptr;
    std::vector<ConnectionPoint*> points_;
    IUnknown* outer_ = nullptr;
    Inner inner_;
};

// p as the interface riid names, if I is that interface or one of its parents; null otherwise.
template <class I> void* CastToInterface(I* p, REFIID riid) {
    if (riid == I::iid) return p;
    if constexpr (!std::is_void_v<typename I::Base>) {
        static_assert(I::iid != I::Base::iid, "an interface declares its own iid");
        return CastToInterface<typename I::Base>(p, riid);
    }
    return nullptr;
}

// An object answering Itfs... (each with its parents). Derived may define HRESULT FinalConstruct(),
// void FinalRelease(), and, when an interface is dual, a static DispatchMap() (see the top).
// Members carry no `override`: which base declares them depends on Itfs.
template <class I>
concept DeclaredDual = std::is_base_of_v<IDispatch, I> && requires {
    I::Desc();
};

// The first declared dual interface of Itfs..., or void.
template <class... Itfs> struct FirstDeclared { using type = void; };
template <class I, class... Rest> struct FirstDeclared<I, Rest...> {
    using type = std::conditional_t<DeclaredDual<I>, I, typename FirstDeclared<Rest...>::type>;
};

template <class Derived, class... Itfs>
class Object : public ObjectRoot, public DispMap<Derived>, public Itfs... {
    using First = std::tuple_element_t<0, std::tuple<Itfs...>>;
    using Dual = typename FirstDeclared<Itfs...>::type;
    static constexpr bool kDeclared = !std::is_void_v<Dual>;
    static std::string_view SourceName() {
        if constexpr (requires { Derived::CoClass(); })
            return Derived::CoClass().name;
        else
            return {};
    }

public:
    using DispEntry = plat::DispEntry<Derived>;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) {
        if (IUnknown* outer = Outer()) return outer->QueryInterface(riid, ppv);
        return InternalQueryInterface(riid, ppv);
    }
    ULONG STDMETHODCALLTYPE AddRef() {
        if (IUnknown* outer = Outer()) return outer->AddRef();
        return InternalAddRef();
    }
    ULONG STDMETHODCALLTYPE Release() {
        if (IUnknown* outer = Outer()) return outer->Release();
        return InternalRelease();
    }

    HRESULT InternalQueryInterface(REFIID riid, void** ppv) {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (riid == IID_IUnknown) {
            *ppv = Outer() ? InnerUnknown() : static_cast<IUnknown*>(static_cast<First*>(this));
        } else {
            ((*ppv = *ppv ? *ppv : CastToInterface<Itfs>(this, riid)), ...);
        }
        if (!*ppv) return E_NOINTERFACE;
        static_cast<IUnknown*>(*ppv)->AddRef(); // the outer object's count when the object is a part
        return S_OK;
    }
    IUnknown* GetUnknown() { return static_cast<First*>(this); }

    // IDispatch, for a dual interface: a declared one (comiface.h) brings its type information, names and
    // dispatch; otherwise Derived::DispatchMap() dispatches and nothing is known by name.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) {
        if (!count) return E_POINTER;
        *count = kDeclared ? 1 : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
        if (!info) return E_POINTER;
        *info = nullptr;
        if constexpr (kDeclared) {
            if (index != 0) return DISP_E_BADINDEX;
            return MakeTypeInfo(Dual::Desc(), info);
        }
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
        if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        if constexpr (kDeclared) return IdsOfNames(Dual::Desc(), names, count, ids);
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* excep, UINT* arg_err) {
        if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        auto hold = KeepAlive();
        try {
            if constexpr (requires { Derived::DispatchMap(); }) {
                return InvokeFromMap<Derived>(*static_cast<Derived*>(this), Derived::DispatchMap(), id, flags,
                                              params, result, arg_err);
            } else {
                static_assert(kDeclared,
                              "a dual interface is declared with PLAT_INTERFACE or has a DispatchMap");
                return InvokeDesc(Dual::Desc(), static_cast<Dual*>(static_cast<Derived*>(this)), id, flags,
                                  params, result, excep, arg_err, SourceName());
            }
        } catch (const _com_error& e) {
            return e.Error();
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }

    // For a method that fails: sets the thread's error information, naming the call, and returns hr.
    HRESULT Error(HRESULT hr, std::string_view call) {
        const IID& iid = []() -> const IID& {
            if constexpr (kDeclared) return Dual::iid;
            return IID_NULL;
        }();
        return SetErrorText(hr, iid, SourceName(), std::string(call) + ": " + HresultName(hr));
    }
    // Out-pointers and card arrays of a vtable call: E_POINTER, with error information, when one is null.
    template <class... P> HRESULT RequirePointers(std::string_view call, P*... p) {
        return ((p != nullptr) && ...) ? S_OK : Error(E_POINTER, call);
    }
    // An array of count items: E_POINTER, with error information, when it has items but no address.
    template <class T> HRESULT RequireArray(std::string_view call, LONG count, const T* items) {
        return count > 0 && !items ? Error(E_POINTER, call) : S_OK;
    }

    // IConnectionPointContainer.
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** cp) {
        return FindConnectionPointOf(riid, cp);
    }
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** e) {
        return EnumConnectionPointsOf(e);
    }

protected:
    void OnFinalRelease() {
        if constexpr (requires(Derived & d) { d.FinalRelease(); })
            static_cast<Derived*>(this)->FinalRelease();
    }
};

// One source interface of an object: sinks in advise order, cookies from 1 and never reused.
class PLATFORM_API ConnectionPoint final : public IConnectionPoint {
public:
    ConnectionPoint(ObjectRoot* owner, const IID& source_iid);
    ~ConnectionPoint();
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** cpc) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** e) override;

    const IID& SourceIid() const { return iid_; }
    size_t SinkCount() const { return sinks_.size(); }

    // Raises event `id` on every sink connected when firing starts and still connected at its turn, one
    // after the other, before returning; what a sink answers is ignored.
    template <class... A> void Fire(DISPID id, const A&... args) {
        VARIANT argv[sizeof...(A) + 1];
        size_t i = sizeof...(A);
        ((argv[--i] = ToVariant(args)), ...);
        DISPPARAMS params{argv, nullptr, UINT(sizeof...(A)), 0};
        FireParams(id, params);
    }
    void FireParams(DISPID id, DISPPARAMS& params);
    // Calls f with every sink connected when it starts and still connected at its turn, holding the owner;
    // for source interfaces that are not dispatch interfaces (property notification).
    void ForEachSink(const std::function<void(IUnknown* sink)>& f);

private:
    struct Sink {
        DWORD cookie;
        IDispatch* sink;
    };
    ObjectRoot* owner_;
    IID iid_;
    std::vector<Sink> sinks_;
    DWORD next_cookie_ = 1;
};

// The non-template half of EventSink.
class PLATFORM_API SinkBase : public IDispatch {
public:
    SinkBase(const SinkBase&) = delete;
    SinkBase& operator=(const SinkBase&) = delete;

    // Connects to the source's connection point for the sink's interface; a connected sink moves.
    HRESULT Advise(IUnknown* source);
    void Unadvise();
    bool Connected() const { return cookie_ != 0; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;

protected:
    explicit SinkBase(const IID& iid) : iid_(iid) {}
    ~SinkBase();

private:
    IID iid_;
    ComPtr<IConnectionPoint> point_; // keeps the source alive while connected
    DWORD cookie_ = 0;
};

// A client's listener for one source interface, a member of its owner (its lifetime is the owner's):
//   plat::EventSink<CTableWnd> sink_{this, DIID__ITableEvents, TableEvents()};
// with TableEvents() returning a span of EventSink<CTableWnd>::Method<2, &CTableWnd::OnRequestSend>, ...
// Events not in the map answer DISP_E_MEMBERNOTFOUND; a _com_error out of a handler is reported.
template <class Owner> class EventSink final : public SinkBase, public DispMap<Owner> {
public:
    EventSink(Owner* owner, const IID& source_iid, std::span<const DispEntry<Owner>> map)
        : SinkBase(source_iid), owner_(owner), map_(map) {}

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO*, UINT* arg_err) override {
        if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        try {
            return InvokeFromMap<Owner>(*owner_, map_, id, flags, params, result, arg_err);
        } catch (const _com_error& e) {
            ReportComError(e);
            return e.Error();
        }
    }

private:
    Owner* owner_;
    std::span<const DispEntry<Owner>> map_;
};

// ---- Creation ----

// Creates a T for a class factory: new, FinalConstruct, QueryInterface.
template <class T> HRESULT CreateInstanceOf(Module* module, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    T* obj = new (std::nothrow) T();
    if (!obj) return E_OUTOFMEMORY;
    if (module) obj->AttachModule(module);
    obj->InternalAddRef();
    HRESULT hr = S_OK;
    if constexpr (requires(T & t) { t.FinalConstruct(); }) hr = obj->FinalConstruct();
    if (SUCCEEDED(hr)) hr = obj->InternalQueryInterface(riid, ppv);
    obj->InternalRelease();
    return hr;
}

// Creates a T as a part of outer for a class factory; *inner receives the object's inner unknown.
template <class T> HRESULT AggregateInstanceOf(Module* module, IUnknown* outer, void** inner) {
    if (!inner) return E_POINTER;
    *inner = nullptr;
    T* obj = new (std::nothrow) T();
    if (!obj) return E_OUTOFMEMORY;
    if (module) obj->AttachModule(module);
    obj->SetOuter(outer);
    obj->InternalAddRef();
    HRESULT hr = S_OK;
    if constexpr (requires(T & t) { t.FinalConstruct(); }) hr = obj->FinalConstruct();
    if (FAILED(hr)) {
        obj->InternalRelease();
        return hr;
    }
    *inner = obj->InnerUnknown();
    return S_OK;
}

// An object made in-process without a factory; empty when FinalConstruct fails.
template <class T, class I = IUnknown> ComPtr<I> MakeObject() {
    ComPtr<I> p;
    CreateInstanceOf<T>(nullptr, IidOf<I>(), p.PutVoid());
    return p;
}

class PLATFORM_API ClassFactory final : public IClassFactory {
public:
    using CreateFn = HRESULT (*)(Module* module, REFIID riid, void** ppv);
    using AggregateFn = HRESULT (*)(Module* module, IUnknown* outer, void** inner);
    // A new factory for `create`, answering riid. A library's factory counts against its module while it
    // lives; an executable's (`counts` false) does not, or a server offering it could never end. Without
    // `aggregate` the class cannot be a part of another object (CLASS_E_NOAGGREGATION).
    static HRESULT Make(CreateFn create, Module* module, REFIID riid, void** ppv, bool counts = true,
                        AggregateFn aggregate = nullptr);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    ClassFactory(CreateFn create, AggregateFn aggregate, Module* module, bool counts);
    ~ClassFactory();
    std::atomic<ULONG> refs_{0};
    CreateFn create_;
    AggregateFn aggregate_;
    Module* module_;
    bool counts_;
};

// A class of a module: how it is made and, for a class with CoClass(), how it is registered.
struct ClassEntry {
    const CLSID* clsid;
    ClassFactory::CreateFn create;
    ClassFactory::AggregateFn aggregate = nullptr; // null: not aggregatable
    const CoClassDesc* (*desc)() = nullptr;
    DWORD misc_status = 0;
};
// T may declare `static constexpr bool kAggregatable = true` and `static constexpr DWORD kMiscStatus`.
template <class T> ClassEntry ClassOf(const CLSID& clsid) {
    ClassEntry e{&clsid, &CreateInstanceOf<T>};
    if constexpr (requires { T::kAggregatable; })
        if (T::kAggregatable) e.aggregate = &AggregateInstanceOf<T>;
    if constexpr (requires { T::CoClass(); }) e.desc = [] { return &T::CoClass(); };
    if constexpr (requires { T::kMiscStatus; })
        e.misc_status = T::kMiscStatus;
    else if constexpr (requires { T::kDefaultMiscStatus; })
        e.misc_status = T::kDefaultMiscStatus;
    return e;
}

// The registry script of a class (see ClassRegistration): its ProgIDs and its CLSID key.
PLATFORM_API std::string ClassRegistryScript(const CoClassDesc& c, DWORD misc_status, const TypeLibDesc* lib);

// The classes, registry script and type library of one library (or executable), and its lock count:
// live objects, live factories and LockServer locks. Without a script the module registers each class
// from its description (ClassRegistryScript).
class PLATFORM_API Module {
public:
    Module(std::initializer_list<ClassEntry> classes, const char* script = nullptr,
           const TypeLibDesc* typelib = nullptr);
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    virtual ~Module() = default;

    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv);
    HRESULT CanUnloadNow() const { return locks_.load() == 0 ? S_OK : S_FALSE; }
    // Runs the script with %MODULE% = path and registers the type library at path.
    HRESULT RegisterServer(const std::string& path);
    HRESULT UnregisterServer(const std::string& path);

    // The new count. An executable's module may act when the count falls to 0.
    virtual LONG Lock() { return ++locks_; }
    virtual LONG Unlock() { return --locks_; }
    LONG LockCount() const { return locks_.load(); }

    // An executable offers its classes to other processes (CoRegisterClassObject with clsctx and flags),
    // with factories that do not count against the module; revoked all at once.
    HRESULT RegisterClassObjects(DWORD clsctx, DWORD flags);
    HRESULT RevokeClassObjects();

    // The full path of the loaded file that holds `address`.
    static std::string PathOf(const void* address);
    // The registry scripts the module runs: its own, or one made for each described class.
    std::vector<std::string> Scripts() const;

private:
    HRESULT RunScripts(const std::string& path, bool do_register) const;

    std::vector<ClassEntry> classes_;
    const char* script_;
    const TypeLibDesc* typelib_;
    std::atomic<LONG> locks_{0};
    std::vector<DWORD> cookies_;
};

} // namespace plat

// The exported entry points of a control library, served by `module`.
#define PLAT_DLL_ENTRY_POINTS(module)                                                                        \
    extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID c, REFIID i,        \
                                                                                void** p) {                  \
        return (module).GetClassObject(c, i, p);                                                             \
    }                                                                                                        \
    extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {                            \
        return (module).CanUnloadNow();                                                                      \
    }                                                                                                        \
    extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {                          \
        return (module).RegisterServer(                                                                      \
            plat::Module::PathOf(reinterpret_cast<const void*>(&DllRegisterServer)));                        \
    }                                                                                                        \
    extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() {                        \
        return (module).UnregisterServer(                                                                    \
            plat::Module::PathOf(reinterpret_cast<const void*>(&DllUnregisterServer)));                      \
    }
