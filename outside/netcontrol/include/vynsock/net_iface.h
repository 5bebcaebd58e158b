// The network control "VynSock" as its callers meet it: the dispatch interface INetControl, called late-bound
// by dispatch id, and its events, which come back through the host window's event-sink map.
#pragma once

#include <platform/comiface.h>

// Send's frame address is pointer-sized; BOOL results come back as LONG.
#define INETCONTROL_METHODS(X)                                                                               \
    X(Method, 2, Close, ())                                                                                  \
    X(Method, 3, Connect, (BSTR host, LONG port, LONG * connected))                                          \
    X(Method, 5, Send, (LONG_PTR frame, SHORT length, SHORT flags, SHORT * sent))                            \
    X(Method, 7, SetProxy, (SHORT kind, BSTR host, LONG port))                                               \
    X(Method, 8, SetProxyLogin, (SHORT kind, BSTR host, LONG port, BSTR user, BSTR password))                \
    X(Method, 9, Receive, (LONG count, LONG * accepted))                                                     \
    X(Method, 10, Configure, (LONG value))
PLAT_INTERFACE(INetControl, IDispatch, "{4172CC4E-E019-446C-92E6-6369B5B2C28A}", INETCONTROL_METHODS);
PLAT_DISPIDS(NetControlDisp, INETCONTROL_METHODS)

// DataArrived's variant holds the address (VT_I8) of `length` bytes, valid during the event only.
#define NETCONTROL_EVENTS(X)                                                                                 \
    X(1, ConnectResult, (SHORT result))                                                                      \
    X(2, DataArrived, (VARIANT data, LONG length))
PLAT_EVENTS(NetControlEvents, "_INetControlEvents", "{6E0B2D71-52A8-4C3F-9B16-D4E8A7F3C259}",
            NETCONTROL_EVENTS);
PLAT_DISPIDS_OF_EVENTS(NetControlEvent, NETCONTROL_EVENTS)

inline constexpr CLSID CLSID_VynSock = plat::MakeGuid("{27A5EEE4-7504-4876-BCB8-11B52CC6F0EE}");
inline constexpr IID LIBID_VynSockLib = plat::MakeGuid("{A3C94F1E-7D25-4B80-8E6A-19F0D2B7C54E}");
// The host window's child id of the control.
inline constexpr UINT kNetControlId = 20481;
