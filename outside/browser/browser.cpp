// The browser pane stand-in: a window that shows the address it was given, and its library's entry points;
// the registry script is made from the class.
#include <outside/browser_iface.h>
#include <platform/comctl.h>
#include <platform/comutil.h>
#include <platform/gdi.h>
#include <platform/gdi_text.h>
#include <platform/user.h>

#include <span>
#include <string>

namespace {

class CBrowserPane : public plat::Control<CBrowserPane, IBrowserPane> {
public:
    static const plat::CoClassDesc& CoClass() {
        static const plat::CoClassDesc d{
            &CLSID_WebBrowserPane,
            "BrowserPane",
            &IBrowserPane::Desc(),
            nullptr,
            {.description = "Browser Pane", .keys = plat::kRegControl, .version = nullptr}};
        return d;
    }

    // The address is stored first and the window is then marked for repainting, so the drawing
    // itself happens in OnDraw at the next paint. A call made before the control has a window just
    // stores the address, and the first paint shows it.
    HRESULT STDMETHODCALLTYPE Navigate(BSTR url) override {
        address_ = plat::BstrToCp936(url);
        if (HWND w = ControlWindow()) ::InvalidateRect(w, nullptr, TRUE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE LocationURL(BSTR* url) override {
        // The check comes before the write through url, so a null pointer gets a failure code.
        // Detach then hands the new string to the caller, who has to free it.
        if (HRESULT hr = RequirePointers(__func__, url); FAILED(hr)) return hr;
        *url = plat::Bstr(address_.c_str()).Detach();
        return S_OK;
    }

    void OnDraw(HDC dc, const RECT& client) override {
        plat::FillSolidRect(dc, client, RGB(255, 255, 255));
        HBRUSH edge = ::CreateSolidBrush(RGB(160, 160, 160));
        ::FrameRect(dc, &client, edge);
        ::DeleteObject(edge);
        // The inset keeps the text off the one-pixel frame. DT_NOPREFIX matters for addresses:
        // without it the & in "type=1&subtype=1" would be taken as an underline mark and not
        // drawn.
        RECT text{client.left + 4, client.top + 2, client.right - 4, client.bottom - 2};
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(0, 0, 160));
        ::DrawText(dc, address_.c_str(), int(address_.size()), &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    }

private:
    std::string address_; // CP936
};

plat::Module g_module({plat::ClassOf<CBrowserPane>(CLSID_WebBrowserPane)}, nullptr);

} // namespace

PLAT_DLL_ENTRY_POINTS(g_module)
