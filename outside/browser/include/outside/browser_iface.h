// The advert browser pane as its clients see it: created by class id in the table window, it records the
// address it is asked to show and draws it. Nothing is fetched.
#pragma once

#include <platform/comiface.h>

inline constexpr CLSID CLSID_WebBrowserPane = plat::MakeGuid("{8856F961-340A-11D0-A96B-00C04FD705A2}");

// Navigate shows the address (it is only recorded and drawn); LocationURL gives the address last asked for,
// an empty string before any.
#define IBROWSERPANE_METHODS(X)                                                                              \
    X(Method, 1, Navigate, (BSTR url))                                                                       \
    X(Method, 2, LocationURL, (BSTR * url))
PLAT_INTERFACE(IBrowserPane, IDispatch, "{2B7D9E40-5C1A-4F63-8E27-9A0D4B6C1E85}", IBROWSERPANE_METHODS);
PLAT_DISPIDS(BrowserDisp, IBROWSERPANE_METHODS)
