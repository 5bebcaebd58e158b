// Stand-ins for the tests: the IUnknown and IDispatch parts of an object (one reference to begin with,
// deleted at the last release, answering for IUnknown, IDispatch and I; no type information, no late
// binding unless the stand-in gives Invoke), and a recorder of the calls made on an interface into a log
// shared with other recorders. Each recorded method answers S_OK and leaves its out-arguments as they are.
#pragma once

#include <platform/comiface.h>

#include <string>
#include <utility>
#include <vector>

template <class I> class TestObject : public I {
public:
    virtual ~TestObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IDispatch::iid && iid != I::iid) return E_NOINTERFACE;
        *out = static_cast<I*>(this);
        this->AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

private:
    ULONG refs_ = 1;
};

template <class I> class RecorderOf : public TestObject<I> {
public:
    RecorderOf(std::vector<std::string>* log, std::string prefix) : log_(log), prefix_(std::move(prefix)) {}

protected:
    // "name arg arg ...", numbers as numbers.
    template <class... A> HRESULT Note(const char* name, const A&... args) {
        std::string call = prefix_ + name;
        ((call += " " + Text(args)), ...);
        log_->push_back(call);
        return S_OK;
    }
    static std::string Text(const std::string& s) { return '"' + s + '"'; }
    template <class N> static std::string Text(N n) { return std::to_string(n); }

private:
    std::vector<std::string>* log_;
    std::string prefix_;
};

// Records the name of every method of an interface's list macro: LIST(RECORDER_CALL_) in a RecorderOf.
#define RECORDER_CALL_(kind, id, name, params)                                                               \
    HRESULT STDMETHODCALLTYPE name params override {                                                         \
        return this->Note(#name);                                                                            \
    }
