// A container for tests that writes down every call a control makes on it: it sites a control in a window
// of its own (quick activation, or the client site and an advise), initialises, sizes and activates it,
// listens to its property notices, its view and data changes and its events, and keeps a storage and a
// property bag in memory for saving and loading.
#pragma once

#include <platform/comctl.h>
#include <platform/comutil.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace plat::test {

// Named streams in memory.
class MemoryStorage final : public IStorage {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateStream(LPCOLESTR name, DWORD mode, DWORD, DWORD,
                                           IStream** stream) override;
    HRESULT STDMETHODCALLTYPE OpenStream(LPCOLESTR name, void*, DWORD mode, DWORD, IStream** stream) override;

    std::map<std::u16string, ComPtr<IStream>> streams;
};

// Properties by name in memory, as the variants written (objects held by reference).
class MemoryBag final : public IPropertyBag {
public:
    ~MemoryBag();
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) override;
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR name, VARIANT* value) override;

    std::map<std::string, VARIANT> values; // by CP936 name
};

class RecordingContainer final : public IOleClientSite,
                                 public IOleInPlaceSite,
                                 public IPropertyNotifySink,
                                 public IAdviseSink,
                                 public IDispatch {
public:
    // The container's window, a top-level window of size w x h.
    RecordingContainer(int w, int h);
    ~RecordingContainer();
    RecordingContainer(const RecordingContainer&) = delete;
    RecordingContainer& operator=(const RecordingContainer&) = delete;

    // Sites the control at rect of the window, as a container does: QuickActivate (site, notify sink,
    // event sink, view sink) or SetClientSite; InitNew and SetExtent, or `load` (its saved state) instead;
    // DoVerb(OLEIVERB_INPLACEACTIVATE); DAdvise for the drawing as a bitmap.
    HRESULT Site(IUnknown* control, const RECT& rect, const std::function<HRESULT()>& load = {});
    // Deactivates and lets the control go.
    void Close();

    HWND Window() const { return hwnd_; }
    IUnknown* Control() const { return control_.Get(); }

    std::vector<std::string>
        calls;               // "OnRequestEdit -501", "OnChanged -501", "OnViewChange", "OnDataChange", ...
    bool allow_edits = true; // what OnRequestEdit answers

    // Calls whose text starts with prefix, in order.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

    // IUnknown: the container lives on the test's stack.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // IOleClientSite.
    HRESULT STDMETHODCALLTYPE SaveObject() override;
    HRESULT STDMETHODCALLTYPE ShowObject() override;
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
    // IOleInPlaceSite.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(LPRECT pos, LPRECT clip) override;
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }
    // IPropertyNotifySink.
    HRESULT STDMETHODCALLTYPE OnChanged(DISPID id) override;
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID id) override;
    // IAdviseSink.
    void STDMETHODCALLTYPE OnDataChange(FORMATETC* format, STGMEDIUM* medium) override;
    void STDMETHODCALLTYPE OnViewChange(DWORD aspect, LONG index) override;
    void STDMETHODCALLTYPE OnSave() override { calls.push_back("OnSave"); }
    void STDMETHODCALLTYPE OnClose() override { calls.push_back("OnClose"); }
    // IDispatch: the control's events, written down as "event <id>".
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

private:
    HWND hwnd_ = nullptr;
    RECT rect_{};
    IID source_{};
    ComPtr<IUnknown> control_;
    DWORD event_cookie_ = 0, notify_cookie_ = 0, data_cookie_ = 0;
};

} // namespace plat::test
