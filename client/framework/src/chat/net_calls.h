// The network control's methods the framework calls, late-bound by dispatch id on its dispatch pointer.
// A missing pointer or a failed call raises the COM error.
#pragma once

#include <platform/comutil.h>

#include <cstddef>

namespace vyn {

constexpr DISPID kNetSendId = 5;    // Send(frame address, length, flags)
constexpr DISPID kNetReceiveId = 9; // Receive(count)

inline void NetSend(IDispatch* net, const void* frame, size_t length) {
    plat::DispatchMethod<SHORT>(net, kNetSendId, reinterpret_cast<LONG_PTR>(frame), SHORT(length), SHORT(0));
}

inline void NetReceive(IDispatch* net, LONG count) {
    plat::DispatchMethod<LONG>(net, kNetReceiveId, count);
}

} // namespace vyn
