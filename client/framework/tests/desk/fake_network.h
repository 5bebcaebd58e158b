// A network control that only records the calls made on it by dispatch id, for the tests of the play
// table's own logic; the end-to-end test uses the real control.
#pragma once

#include <platform/comdisp.h>
#include <platform/comutil.h>

#include "../support/recorder.h"

#include <string>
#include <vector>

class FakeNetwork final : public TestObject<IDispatch> {
public:
    std::vector<std::string> calls;
    std::vector<std::vector<BYTE>> sent; // frames given to Send

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        static const char* const names[] = {"", "",         "Close",         "Connect", "",         "Send",
                                            "", "SetProxy", "SetProxyLogin", "Receive", "Configure"};
        std::string call = id >= 0 && id <= 10 ? names[id] : "?";
        for (UINT i = p->cArgs; i-- > 0;) { // last first
            const VARIANT& v = p->rgvarg[i];
            LONGLONG x = 0;
            if (v.vt == VT_BSTR)
                call += " " + plat::BstrToCp936(v.bstrVal);
            else if (plat::VariantToInt64(v, &x))
                call += " " + std::to_string(x);
        }
        if (id == 5 && p->cArgs == 3) {
            LONGLONG address = 0, length = 0;
            plat::VariantToInt64(p->rgvarg[2], &address);
            plat::VariantToInt64(p->rgvarg[1], &length);
            const BYTE* frame = reinterpret_cast<const BYTE*>(address);
            sent.emplace_back(frame, frame + length);
            call = "Send " + std::to_string(length);
        }
        calls.push_back(call);
        if (result) {
            result->vt = VT_I4;
            result->lVal = 1;
        }
        return S_OK;
    }
};
