// The network control's methods the framework calls, late-bound by dispatch id on its dispatch pointer.
// A missing pointer or a failed call raises the COM error.
#pragma once

#include <platform/comutil.h>
#include <vynsock/net_iface.h>

#include <cstddef>

namespace vyn {

constexpr DISPID kNetSendId = NetControlDisp::Send;
constexpr DISPID kNetReceiveId = NetControlDisp::Receive;

inline void NetSend(IDispatch* net, const void* frame, size_t length) {
    plat::DispatchMethod<SHORT>(net, kNetSendId, reinterpret_cast<LONG_PTR>(frame), SHORT(length), SHORT(0));
}

inline void NetReceive(IDispatch* net, LONG count) {
    plat::DispatchMethod<LONG>(net, kNetReceiveId, count);
}

} // namespace vyn
