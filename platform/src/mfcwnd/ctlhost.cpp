// Hosting COM controls: creation through the class table, the control's window, and its events routed
// to the parent's event-sink map.
#include "mfcwnd/wndstate.h"
#include "platform/comobj.h"

namespace plat {

// The sink advised on the control's event source. Events go to whatever window object holds the parent
// handle at the time, so a parent destroyed first simply ends the routing.
class ControlSite {
public:
    ControlSite(ComPtr<IUnknown> control, const IID& source, HWND parent, UINT id)
        : control_(std::move(control)), sink_(this, source), parent_(parent), id_(id) {
        if (source != IID_NULL) sink_.Advise(control_.Get());
    }
    ~ControlSite() { sink_.Unadvise(); }

    IUnknown* Control() const { return control_.Get(); }

private:
    class Sink final : public SinkBase {
    public:
        Sink(ControlSite* site, const IID& source) : SinkBase(source), site_(site) {}
        HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                         EXCEPINFO*, UINT*) override {
            if (result) VariantInit(result);
            CWnd* parent = CWnd::FromHandlePermanent(site_->parent_);
            if (!parent) return DISP_E_MEMBERNOTFOUND;
            try {
                return parent->OnEvent(site_->id_, id, params);
            } catch (const _com_error& e) {
                ReportComError(e);
                return e.Error();
            }
        }

    private:
        ControlSite* site_;
    };

    ComPtr<IUnknown> control_;
    Sink sink_;
    HWND parent_;
    UINT id_;
};

} // namespace plat

using plat::ComPtr;

BOOL CWnd::CreateControl(REFCLSID clsid, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID) {
    if (m_hWnd || !pParentWnd || !pParentWnd->m_hWnd) return FALSE;
    ComPtr<IUnknown> control;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, control.PutVoid())))
        return FALSE;
    auto windowed = control.As<plat::IWindowedControl>();
    HWND hwnd = nullptr;
    DWORD style = dwStyle | WS_CHILD;
    if (windowed) {
        hwnd = windowed->CreateControlWindow(pParentWnd->m_hWnd, &rect, nID, style);
    } else {
        // No window of its own: a hidden placeholder keeps the id in the parent.
        hwnd = ::CreateWindowEx(0, AfxRegisterWndClass(0), lpszWindowName, style & ~WS_VISIBLE, rect.left,
                                rect.top, rect.right - rect.left, rect.bottom - rect.top, pParentWnd->m_hWnd,
                                reinterpret_cast<HMENU>(UINT_PTR(nID)), nullptr, nullptr);
    }
    if (!hwnd) return FALSE;
    if (lpszWindowName) ::SetWindowText(hwnd, lpszWindowName);
    if (!SubclassWindow(hwnd)) return FALSE;
    IID source = IID_NULL;
    if (windowed && FAILED(windowed->GetEventSourceIid(&source))) source = IID_NULL;
    m_pCtrlSite = new plat::ControlSite(std::move(control), source, pParentWnd->m_hWnd, nID);
    return TRUE;
}

IUnknown* CWnd::GetControlUnknown() const {
    return m_pCtrlSite ? m_pCtrlSite->Control() : nullptr;
}

void CWnd::ReleaseControlSite() {
    delete std::exchange(m_pCtrlSite, nullptr);
}

std::span<const plat::EventSinkEntry> CWnd::GetEventSinkMap() const {
    return {};
}

HRESULT CWnd::OnEvent(UINT nCtlID, DISPID dispid, DISPPARAMS* pParams) {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    for (const plat::EventSinkEntry& e : GetEventSinkMap())
        if (e.ctl_id == nCtlID && e.dispid == dispid) return e.call(*this, pParams ? *pParams : none);
    return DISP_E_MEMBERNOTFOUND;
}
