// Hosting COM controls in windows, and their events.
//
// The host contract: a control that has a window answers plat::IWindowedControl. CWnd::CreateControl
// creates the object by class id (CoCreateInstance), asks it for its window as a child of the parent with
// the control id, takes that window over (the CWnd wraps it, the control's own procedure still handles
// it), and advises the control's event source (IWindowedControl::GetEventSourceIid) with a sink that routes
// every event to the parent window's event-sink map, by control id and dispatch id. A control without the
// interface (one that has no window of its own) gets a hidden placeholder child window with the id; it
// names no event source, so nothing of it is advised.
//
// An event-sink map (the container's table of {control id, dispid, handler}):
//
//   class CTableWnd : public CWnd {
//       void OnSockConnectResult(SHORT result);
//       void OnDataArrived(VARIANT data, LONG length);
//       std::span<const plat::EventSinkEntry> GetEventSinkMap() const override {
//           static constexpr plat::EventSinkEntry map[] = {
//               plat::OnEvent<&CTableWnd::OnSockConnectResult>(20481, 1),
//               plat::OnEvent<&CTableWnd::OnDataArrived>(20481, 2),
//           };
//           return map;
//       }
//   };
//
// The arguments are unpacked by their C++ types as comdisp.h describes (SHORT from VT_I2, LONG from VT_I4,
// pointers from VT_I8, VARIANT as it is, BSTR ...). Events without an entry are ignored
// (DISP_E_MEMBERNOTFOUND to the source); a _com_error thrown by a handler is reported and answered with its
// HRESULT.
#pragma once

#include "platform/com.h"
#include "platform/comdisp.h"

#include <span>
#include <utility>

class CWnd;

namespace plat {

// A control's side of hosting. The control owns the window it creates.
struct IWindowedControl : IUnknown {
    static constexpr IID iid = MakeGuid("{6C1D7F3A-2B54-4E8E-9A61-0F3C5D2B7E10}");
    using Base = IUnknown;
    // The control's window as a child of parent (style includes WS_CHILD), at rect, with control id id;
    // null when it cannot be made.
    virtual HWND STDMETHODCALLTYPE CreateControlWindow(HWND parent, const RECT* rect, UINT id,
                                                       DWORD style) = 0;
    // The dispatch interface of the control's events (its default source); IID_NULL when it raises none.
    virtual HRESULT STDMETHODCALLTYPE GetEventSourceIid(IID* source) = 0;
};

struct EventSinkEntry {
    UINT ctl_id;
    DISPID dispid;
    HRESULT (*call)(CWnd& self, DISPPARAMS& params);
};

template <class F> struct HandlerOwner;
template <class C, class R, class... A> struct HandlerOwner<R (C::*)(A...)> { using type = C; };

// An entry calling Handler, a member function of a window class returning void or HRESULT.
template <auto Handler> constexpr EventSinkEntry OnEvent(UINT ctl_id, DISPID dispid) {
    using F = MemberFn<decltype(Handler)>;
    return {ctl_id, dispid, [](CWnd& self, DISPPARAMS& params) -> HRESULT {
                using Owner = typename HandlerOwner<decltype(Handler)>::type;
                return F::template Call<Owner, Handler>(static_cast<Owner&>(self), params, nullptr, nullptr,
                                                        std::make_index_sequence<F::N>{});
            }};
}

class ControlSite; // what a CWnd keeps of the control it hosts (mfcwnd)

} // namespace plat
