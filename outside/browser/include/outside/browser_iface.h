// The advert browser pane as its clients see it: created by class id in the table window, it records the
// address it is asked to show and draws it. Nothing is fetched.
#pragma once

#include <platform/com.h>

inline constexpr CLSID CLSID_WebBrowserPane = plat::MakeGuid("{8856F961-340A-11D0-A96B-00C04FD705A2}");

namespace BrowserDisp {
inline constexpr DISPID Navigate = 1;
inline constexpr DISPID LocationURL = 2;
} // namespace BrowserDisp

struct IBrowserPane : IDispatch {
    static constexpr IID iid = plat::MakeGuid("{2B7D9E40-5C1A-4F63-8E27-9A0D4B6C1E85}");
    using Base = IDispatch;
    // Shows the address (it is only recorded and drawn).
    virtual HRESULT STDMETHODCALLTYPE Navigate(BSTR url) = 0;
    // The address last asked for; an empty string before any.
    virtual HRESULT STDMETHODCALLTYPE LocationURL(BSTR* url) = 0;
};
