// Hosting COM controls: creation through the class table, the control's window, and its events routed
// to the parent's event-sink map.
#include "mfcwnd/wndstate.h"
#include "platform/comobj.h"

#include "platform/ctlsite.h"

BOOL CWnd::CreateControl(REFCLSID clsid, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID) {
    if (m_hWnd || !pParentWnd || !pParentWnd->m_hWnd) return FALSE;
    // Events go to whatever window object holds the parent handle at the time, so a parent destroyed
    // first simply ends the routing.
    HWND parent = pParentWnd->m_hWnd;
    auto route = [parent, nID](DISPID id, DISPPARAMS& params) -> HRESULT {
        CWnd* w = CWnd::FromHandlePermanent(parent);
        if (!w) return DISP_E_MEMBERNOTFOUND;
        try {
            return w->OnEvent(nID, id, &params);
        } catch (const _com_error& e) {
            plat::ReportComError(e);
            return e.Error();
        }
    };
    plat::ControlSite* site = plat::ControlSite::New();
    if (FAILED(site->Create(clsid, parent, rect, nID, dwStyle | WS_CHILD, route))) {
        site->Release();
        return FALSE;
    }
    HWND hwnd = site->Window();
    if (lpszWindowName) ::SetWindowText(hwnd, lpszWindowName);
    if (!SubclassWindow(hwnd)) {
        site->Close();
        site->Release();
        return FALSE;
    }
    m_pCtrlSite = site;
    return TRUE;
}

IUnknown* CWnd::GetControlUnknown() const {
    return m_pCtrlSite ? m_pCtrlSite->Control() : nullptr;
}

void CWnd::ReleaseControlSite() {
    if (plat::ControlSite* site = std::exchange(m_pCtrlSite, nullptr)) {
        site->Close();
        site->Release();
    }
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
