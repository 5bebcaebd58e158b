// Hosting COM controls in windows, and their events.
//
// CWnd::CreateControl creates the control by class id and sites it in the parent through a
// plat::ControlSite (ctlsite.h: siting, in-place activation, the control's window given the control id),
// then takes that window over (the CWnd wraps it, the control's own procedure still handles it). Every
// event of the control's default source goes to the parent window's event-sink map, by control id and
// dispatch id. A control with no OLE object interface gets a hidden placeholder child with the id.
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

class ControlSite; // ctlsite.h

} // namespace plat
