// Object roots, connection points, event sinks, class factories and modules.
#include "platform/comobj.h"
#include "platform/registry.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace plat {

// ---- ObjectRoot ----

ObjectRoot::~ObjectRoot() {
    if (module_) module_->Unlock();
}

ULONG ObjectRoot::InternalAddRef() {
    return ++refs_;
}

ULONG ObjectRoot::InternalRelease() {
    ULONG n = --refs_;
    if (n == 0) {
        refs_ = 1; // a FinalRelease that takes and drops a reference must not destroy twice
        // This runs before delete, so the object is still whole. With the count set back to 1, a
        // nested AddRef and Release go 1, 2, 1 and do not reach zero again.
        OnFinalRelease();
        delete this;
    }
    // n is a local copy because the object, and refs_ with it, may be gone by now.
    return n;
}

void ObjectRoot::AttachModule(Module* module) {
    // The new module is locked before the old one is unlocked, so attaching the same module again
    // does not let its lock count touch zero in between.
    if (module) module->Lock();
    if (module_) module_->Unlock();
    module_ = module;
}

HRESULT ObjectRoot::FindConnectionPointOf(REFIID riid, IConnectionPoint** cp) {
    if (!cp) return E_POINTER;
    *cp = nullptr;
    // The list is filled by the ConnectionPoint constructors. The AddRef on a match counts on this
    // root, so a caller holding the point keeps the whole object alive.
    for (ConnectionPoint* p : points_) {
        if (p->SourceIid() == riid) {
            p->AddRef();
            *cp = p;
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

namespace {

// The connection points of an object as they were when the enumerator was made; it holds the object.
class PointEnumerator final : public IEnumConnectionPoints {
public:
    PointEnumerator(ObjectRoot* owner, std::vector<IConnectionPoint*> points, size_t next = 0)
        : hold_(owner), owner_(owner), points_(std::move(points)), next_(next) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != IID_IEnumConnectionPoints) return E_NOINTERFACE;
        *ppv = static_cast<IEnumConnectionPoints*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG count, IConnectionPoint** points, ULONG* fetched) override {
        if (fetched) *fetched = 0;
        if (!points || (count > 1 && !fetched)) return E_POINTER;
        ULONG n = 0;
        for (; n < count && next_ < points_.size(); ++n, ++next_) {
            points[n] = points_[next_];
            points[n]->AddRef();
        }
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        size_t left = points_.size() - next_;
        next_ += std::min<size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        next_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** e) override {
        if (!e) return E_POINTER;
        *e = new PointEnumerator(owner_, points_, next_);
        (*e)->AddRef();
        return S_OK;
    }

private:
    std::atomic<ULONG> refs_{0};
    ObjectRoot::Hold hold_;
    ObjectRoot* owner_;
    std::vector<IConnectionPoint*> points_; // borrowed: the held object keeps them
    size_t next_;
};

} // namespace

HRESULT ObjectRoot::EnumConnectionPointsOf(IEnumConnectionPoints** e) {
    if (!e) return E_POINTER;
    std::vector<IConnectionPoint*> points(points_.begin(), points_.end());
    *e = new (std::nothrow) PointEnumerator(this, std::move(points));
    if (!*e) return E_OUTOFMEMORY;
    (*e)->AddRef();
    return S_OK;
}

// ---- ConnectionPoint ----

ConnectionPoint::ConnectionPoint(ObjectRoot* owner, const IID& source_iid) : owner_(owner), iid_(source_iid) {
    // The list holds a plain pointer without a reference; the destructor takes it out again.
    owner_->points_.push_back(this);
}

ConnectionPoint::~ConnectionPoint() {
    // The owner's list must still exist here, so a point has to be destroyed before the root part
    // of its owner.
    auto& points = owner_->points_;
    points.erase(std::remove(points.begin(), points.end(), this), points.end());
    // The sinks are moved out first, so code run by a Release finds an empty list instead of one
    // being walked.
    std::vector<Sink> sinks = std::move(sinks_);
    sinks_.clear();
    for (const Sink& s : sinks) s.sink->Release();
}

HRESULT ConnectionPoint::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IConnectionPoint) return E_NOINTERFACE;
    *ppv = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

ULONG ConnectionPoint::AddRef() {
    // A point has no count of its own. Each reference to it is a reference to the owner, and
    // dropping the last one destroys both.
    return owner_->InternalAddRef();
}

ULONG ConnectionPoint::Release() {
    return owner_->InternalRelease();
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
    if (!iid) return E_POINTER;
    *iid = iid_;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** cpc) {
    if (!cpc) return E_POINTER;
    return owner_->InternalQueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(cpc));
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (!sink || !cookie) return E_POINTER;
    *cookie = 0;
    // The sink is asked for the source interface but kept as IDispatch, since events are delivered
    // through Invoke. The reference from QueryInterface belongs to the sinks_ entry until Unadvise
    // or the destructor releases it.
    IDispatch* d = nullptr;
    if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&d))) || !d)
        return CONNECT_E_CANNOTCONNECT;
    *cookie = next_cookie_++;
    sinks_.push_back({*cookie, d});
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
    auto it = std::find_if(sinks_.begin(), sinks_.end(), [&](const Sink& s) { return s.cookie == cookie; });
    if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
    IDispatch* sink = it->sink;
    sinks_.erase(it);
    sink->Release(); // last: releasing may run code that advises or unadvises again
    return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** e) {
    // Connections cannot be enumerated; the out pointer is still cleared so the caller holds no
    // stale value.
    if (e) *e = nullptr;
    return E_NOTIMPL;
}

void ConnectionPoint::FireParams(DISPID id, DISPPARAMS& params) {
    ForEachSink([&](IUnknown* unknown) {
        // The downcast holds because Advise stores nothing but IDispatch pointers in sinks_.
        ComPtr<IDispatch> sink(static_cast<IDispatch*>(unknown));
        VARIANT result;
        VariantInit(&result);
        try {
            // The returned HRESULT is ignored and a _com_error is reported below, so one failing
            // sink does not keep the event from the next. Exceptions of other types leave the
            // loop. The sinks share one params, so a change made through it by one is seen by
            // those after it.
            sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr,
                         nullptr);
        } catch (const _com_error& e) {
            ReportComError(e);
        }
        VariantClear(&result);
    });
}

// Calls f for the sinks connected at the start, working from a copy of their cookies because a
// sink may advise or unadvise during its call. With cookies 1, 2 and 3, if sink 1 unadvises 2,
// then 2 is skipped and 3 is still called. A sink added meanwhile waits for the next event.
void ConnectionPoint::ForEachSink(const std::function<void(IUnknown* sink)>& f) {
    if (sinks_.empty()) return;
    ObjectRoot::Hold hold(owner_); // a sink may drop the last outside reference
    std::vector<DWORD> cookies;
    for (const Sink& s : sinks_) cookies.push_back(s.cookie);
    for (DWORD cookie : cookies) {
        auto it =
            std::find_if(sinks_.begin(), sinks_.end(), [&](const Sink& s) { return s.cookie == cookie; });
        if (it == sinks_.end()) continue; // unadvised by an earlier sink
        // f gets this local pointer, not the iterator's, because f may change sinks_ and leave the
        // iterator invalid.
        ComPtr<IUnknown> sink(it->sink);
        f(sink.Get());
    }
}

// ---- SinkBase ----

SinkBase::~SinkBase() {
    // QueryInterface below adds no reference, so the source's pointer does not keep this sink
    // alive; the connection has to end before the object does.
    Unadvise();
}

HRESULT SinkBase::Advise(IUnknown* source) {
    // A sink has one connection at a time. The old one is dropped first, even when source turns
    // out to be null.
    Unadvise();
    if (!source) return E_POINTER;
    ComPtr<IConnectionPointContainer> cpc;
    HRESULT hr = cpc.QueryFrom(source);
    if (FAILED(hr)) return hr;
    ComPtr<IConnectionPoint> cp;
    hr = cpc->FindConnectionPoint(iid_, cp.ReleaseAndGetAddressOf());
    if (FAILED(hr)) return hr;
    DWORD cookie = 0;
    hr = cp->Advise(static_cast<IDispatch*>(this), &cookie);
    if (FAILED(hr)) return hr;
    // State is stored only after the source accepted, so every failure above leaves the sink
    // unconnected with cookie_ at 0.
    point_ = std::move(cp);
    cookie_ = cookie;
    return S_OK;
}

void SinkBase::Unadvise() {
    if (!cookie_) return;
    // Both members are emptied before the call out, so a nested Unadvise returns at once, and the
    // local cp keeps the point referenced until the call is done.
    DWORD cookie = std::exchange(cookie_, 0);
    ComPtr<IConnectionPoint> cp = std::move(point_);
    cp->Unadvise(cookie);
}

HRESULT SinkBase::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // iid_ must be answered as well, as it is the interface ConnectionPoint::Advise asks for.
    if (riid != IID_IUnknown && riid != IID_IDispatch && riid != iid_) return E_NOINTERFACE;
    *ppv = static_cast<IDispatch*>(this);
    return S_OK;
}

HRESULT SinkBase::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT SinkBase::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT SinkBase::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return DISP_E_UNKNOWNNAME;
}

// ---- ClassFactory ----

ClassFactory::ClassFactory(CreateFn create, AggregateFn aggregate, Module* module, bool counts)
    : create_(create), aggregate_(aggregate), module_(module), counts_(counts) {
    if (module_ && counts_) module_->Lock();
}

ClassFactory::~ClassFactory() {
    if (module_ && counts_) module_->Unlock();
}

HRESULT ClassFactory::Make(CreateFn create, Module* module, REFIID riid, void** ppv, bool counts,
                           AggregateFn aggregate) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    auto* f = new (std::nothrow) ClassFactory(create, aggregate, module, counts);
    if (!f) return E_OUTOFMEMORY;
    f->AddRef();
    HRESULT hr = f->QueryInterface(riid, ppv);
    f->Release();
    return hr;
}

HRESULT ClassFactory::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

ULONG ClassFactory::AddRef() {
    return ++refs_;
}

ULONG ClassFactory::Release() {
    ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) {
        // A part answers the outer object's IUnknown questions only through its inner unknown.
        if (!aggregate_ || riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
        return aggregate_(module_, outer, ppv);
    }
    return create_(module_, riid, ppv);
}

HRESULT ClassFactory::LockServer(BOOL lock) {
    // The lock is placed on the module, not on this factory, so it outlasts the factory and must
    // be undone by a matching call.
    if (module_) lock ? module_->Lock() : module_->Unlock();
    return S_OK;
}

// ---- Module ----

Module::Module(std::initializer_list<ClassEntry> classes, const char* script, const TypeLibDesc* typelib)
    : classes_(classes), script_(script), typelib_(typelib) {}

HRESULT Module::GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    for (const ClassEntry& c : classes_)
        if (*c.clsid == clsid) return ClassFactory::Make(c.create, this, riid, ppv, true, c.aggregate);
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT Module::RegisterClassObjects(DWORD clsctx, DWORD flags) {
    HRESULT result = S_OK;
    for (const ClassEntry& c : classes_) {
        ComPtr<IUnknown> factory;
        HRESULT hr = ClassFactory::Make(c.create, this, IID_IUnknown, factory.PutVoid(), false, c.aggregate);
        DWORD cookie = 0;
        if (SUCCEEDED(hr)) hr = CoRegisterClassObject(*c.clsid, factory, clsctx, flags, &cookie);
        if (SUCCEEDED(hr))
            cookies_.push_back(cookie);
        else
            result = hr;
    }
    return result;
}

HRESULT Module::RevokeClassObjects() {
    for (DWORD cookie : cookies_) CoRevokeClassObject(cookie);
    cookies_.clear();
    return S_OK;
}

std::vector<std::string> Module::Scripts() const {
    if (script_) return {script_};
    std::vector<std::string> scripts;
    for (const ClassEntry& c : classes_)
        if (c.desc) scripts.push_back(ClassRegistryScript(*c.desc(), c.misc_status, typelib_));
    return scripts;
}

HRESULT Module::RunScripts(const std::string& path, bool do_register) const {
    const ScriptReplacement module[] = {{"MODULE", path}};
    for (const std::string& script : Scripts())
        if (HRESULT hr = UpdateRegistryFromScript(script, do_register, module); FAILED(hr)) return hr;
    return S_OK;
}

HRESULT Module::RegisterServer(const std::string& path) {
    RegistryTransaction tx;
    HRESULT hr = RunScripts(path, true);
    if (SUCCEEDED(hr) && typelib_) hr = RegisterTypeLib(*typelib_, path);
    if (SUCCEEDED(hr) && tx.Commit() != ERROR_SUCCESS) hr = REGDB_E_WRITEREGDB;
    return hr;
}

HRESULT Module::UnregisterServer(const std::string& path) {
    RegistryTransaction tx;
    HRESULT hr = RunScripts(path, false);
    if (SUCCEEDED(hr) && typelib_) {
        hr = UnRegisterTypeLib(typelib_->libid, typelib_->major, typelib_->minor, 0, SYS_WIN32);
        if (hr == TYPE_E_LIBNOTREGISTERED) hr = S_OK;
    }
    if (SUCCEEDED(hr) && tx.Commit() != ERROR_SUCCESS) hr = REGDB_E_WRITEREGDB;
    return hr;
}

std::string Module::PathOf(const void* address) {
    Dl_info info{};
    char buf[PATH_MAX];
    // dladdr names the loaded file that contains address, and realpath makes that name absolute
    // with links resolved.
    if (dladdr(address, &info) && info.dli_fname && *info.dli_fname && realpath(info.dli_fname, buf))
        return buf;
    // Falls back to the running program's own file. readlink writes no terminator, so the string
    // is built from n; on failure the result is empty, which RegisterTypeLib refuses.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

} // namespace plat
