// The "AtlAxWin" host window and its host object; the container side is the shared control site.
#include "platform/axhost.h"
#include "platform/comobj.h"
#include "platform/ctlsite.h"
#include "platform/gdi.h"
#include "platform/ole.h"
#include "platform/text.h"
#include "platform/user.h"

#include <map>
#include <vector>

namespace plat {
namespace {

// Gives each window of the class a host object, found through a map from window handle to host
// that the window procedure and the exported functions share. WM_NCCREATE makes the entry,
// WM_CREATE may load the control named by the window text, WM_SIZE passes the new client area on,
// and WM_NCDESTROY removes the entry and closes the control. The host leaves containment to a
// control site, which it replaces whenever another control is attached.
class AxHost;
std::map<HWND, AxHost*>& Hosts() {
    static std::map<HWND, AxHost*> hosts;
    return hosts;
}

// The host object of one window: the IAxWinHostWindow face of the container site that holds its control.
class AxHost : public Object<AxHost, IAxWinHostWindow> {
public:
    void Bind(HWND hwnd) { hwnd_ = hwnd; }

    // The window is going: the control and its connection go with it.
    void Unbind() {
        // Outside code may still hold the host after this; with hwnd_ null, AttachControl then
        // answers E_UNEXPECTED.
        Close();
        hwnd_ = nullptr;
    }

    void Resize() {
        // WM_SIZE can arrive while no control is attached. Nothing is lost, since AttachControl
        // reads the client area itself.
        if (site_) site_->Move(ClientRect());
    }

    HRESULT STDMETHODCALLTYPE CreateControl(LPCOLESTR name, HWND hwnd, IStream* stream) {
        return CreateControlEx(name, hwnd, stream, nullptr, IID_NULL, nullptr);
    }

    HRESULT STDMETHODCALLTYPE CreateControlEx(LPCOLESTR name, HWND hwnd, IStream*, IUnknown** control,
                                              REFIID advise_iid, IUnknown* sink) {
        // Cleared before any check, so each failing return leaves the caller a null pointer.
        if (control) *control = nullptr;
        if (!name || !*name) return E_INVALIDARG;
        CLSID clsid{};
        // A leading brace selects the CLSID text form; anything else is looked up as a ProgID.
        HRESULT hr = name[0] == u'{' ? CLSIDFromString(name, &clsid) : CLSIDFromProgID(name, &clsid);
        if (FAILED(hr)) return hr;
        ComPtr<IUnknown> made;
        hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, made.PutVoid());
        if (FAILED(hr)) return hr;
        hr = AttachControl(made.Get(), hwnd);
        if (FAILED(hr)) return hr;
        // Must follow AttachControl, because Advise reaches the control through site_. A sink that
        // cannot be connected does not fail the call.
        if (sink) Advise(advise_iid, sink);
        // Hands the creation reference to the caller; otherwise made drops it on return.
        if (control) *control = made.Detach();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE AttachControl(IUnknown* control, HWND hwnd) {
        if (!control) return E_INVALIDARG;
        // A null hwnd stands for the host's own window; a different window is refused.
        if (hwnd && hwnd != hwnd_) return E_INVALIDARG;
        if (!hwnd_) return E_UNEXPECTED;
        // Comes after the argument checks, so a refused call leaves the present control in place.
        Close();
        site_ = ControlSite::New();
        HRESULT hr = site_->Attach(control, hwnd_, ClientRect(), 0, WS_VISIBLE);
        // Drops the half-attached site, so Control() gives null again.
        if (FAILED(hr)) Close();
        return hr;
    }

    HRESULT STDMETHODCALLTYPE QueryControl(REFIID riid, void** ppv) {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (!Control()) return E_FAIL;
        return Control()->QueryInterface(riid, ppv);
    }

    IUnknown* Control() const { return site_ ? site_->Control() : nullptr; }

private:
    RECT ClientRect() const {
        RECT r{};
        GetClientRect(hwnd_, &r);
        return r;
    }

    void Advise(REFIID iid, IUnknown* sink) {
        ComPtr<IConnectionPointContainer> cpc;
        if (FAILED(Control()->QueryInterface(IID_IConnectionPointContainer, cpc.PutVoid()))) return;
        ComPtr<IConnectionPoint> point;
        if (FAILED(cpc->FindConnectionPoint(iid, point.ReleaseAndGetAddressOf()))) return;
        // point_ is set only once the connection exists, so Close never calls Unadvise with a
        // cookie that was not issued.
        if (SUCCEEDED(point->Advise(sink, &cookie_))) point_ = point;
    }

    void Close() {
        // The sink is disconnected before the site closes the control. A second Close finds both
        // pointers null and does nothing.
        if (point_) point_->Unadvise(cookie_);
        point_ = nullptr;
        cookie_ = 0;
        // site_ is emptied first, so a call coming back into the host during site->Close() sees no
        // control.
        if (ControlSite* site = std::exchange(site_, nullptr)) {
            site->Close();
            site->Release();
        }
    }

    HWND hwnd_ = nullptr;
    // Holds one reference, released by hand in Close.
    ControlSite* site_ = nullptr;
    ComPtr<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};

AxHost* HostOf(HWND hwnd) {
    auto it = Hosts().find(hwnd);
    return it == Hosts().end() ? nullptr : it->second;
}

LRESULT CALLBACK AxWinProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_NCCREATE: {
        // The control fills the host, which draws nothing of its own.
        SetWindowLongPtr(hwnd, GWL_STYLE, GetWindowLongPtr(hwnd, GWL_STYLE) | WS_CLIPCHILDREN);
        auto* host = new AxHost();
        host->InternalAddRef(); // the window's reference
        host->Bind(hwnd);
        Hosts()[hwnd] = host;
        break;
    }
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        if (cs->lpszName && *cs->lpszName) {
            std::u16string name = Cp936ToUtf16(cs->lpszName);
            if (AxHost* host = HostOf(hwnd)) host->CreateControl(name.c_str(), hwnd, nullptr);
        }
        return 0;
    }
    case WM_SIZE:
        if (AxHost* host = HostOf(hwnd)) host->Resize();
        return 0;
    case WM_NCDESTROY:
        if (AxHost* host = HostOf(hwnd)) {
            Hosts().erase(hwnd);
            host->Unbind();
            host->InternalRelease();
        }
        break;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

// Registers the window class during static initialization, which is why AtlAxWinInit has nothing
// left to do.
struct Registrar {
    Registrar() {
        WNDCLASSEX wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
        wc.lpfnWndProc = AxWinProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = ATLAXWIN_CLASS;
        RegisterClassEx(&wc);
    }
} registrar;

} // namespace
} // namespace plat

BOOL AtlAxWinInit() {
    return TRUE;
}

HRESULT AtlAxGetHost(HWND hwnd, IUnknown** host) {
    if (!host) return E_POINTER;
    *host = nullptr;
    plat::AxHost* h = plat::HostOf(hwnd);
    // Windows without an entry in the map, such as those of other classes, end here. On success
    // the caller owns a reference.
    if (!h) return E_FAIL;
    *host = h->GetUnknown();
    (*host)->AddRef();
    return S_OK;
}

HRESULT AtlAxGetControl(HWND hwnd, IUnknown** control) {
    if (!control) return E_POINTER;
    *control = nullptr;
    plat::AxHost* h = plat::HostOf(hwnd);
    // E_FAIL covers both a window without a host and a host without a control.
    if (!h || !h->Control()) return E_FAIL;
    *control = h->Control();
    (*control)->AddRef();
    return S_OK;
}

void plat::PaintHostedControls(HWND parent, HDC dc) {
    std::vector<HWND> hosts;
    for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (HostOf(c) && ::IsWindowVisible(c)) hosts.push_back(c);
    for (auto it = hosts.rbegin(); it != hosts.rend(); ++it) {
        HWND win = ::GetWindow(*it, GW_CHILD);
        if (!win || ::GetWindow(win, GW_CHILD)) continue;
        ComPtr<IUnknown> unk;
        if (FAILED(AtlAxGetControl(*it, unk.ReleaseAndGetAddressOf()))) continue;
        auto view = unk.As<IViewObject>();
        if (!view) continue;
        PaintChildOn(dc, win, [&](HDC on, const RECT& client) {
            if (client.right <= 0 || client.bottom <= 0) return;
            RECTL bounds{0, 0, client.right, client.bottom};
            view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, on, &bounds, nullptr, nullptr, 0);
        });
    }
}
