// The browser pane stand-in: a window that shows the address it was given, and its library's entry points.
#include <outside/browser_iface.h>
#include <platform/comctl.h>
#include <platform/comutil.h>
#include <platform/gdi.h>
#include <platform/gdi_text.h>
#include <platform/user.h>

#include <span>
#include <string>

namespace {

// Implements the pane as a COM control with its own window class and exports it from a library.
// Navigate stores the address and invalidates the window; the WM_PAINT that follows reaches
// PaneProc, which finds the object through the window's user data and lets it paint. OnDraw leads
// to the same Paint, so both ways give the same picture. The window class has to be registered
// before a pane creates its window, which the static g_window_class sees to.
constexpr char kWindowClass[] = "AdvertBrowserPane";

class CBrowserPane : public plat::Control<CBrowserPane, IBrowserPane> {
public:
    static const plat::CoClassDesc& CoClass() {
        static const plat::CoClassDesc d{&CLSID_WebBrowserPane, "BrowserPane", &IBrowserPane::Desc(),
                                         nullptr};
        return d;
    }

    HRESULT STDMETHODCALLTYPE Navigate(BSTR url) override {
        address_ = plat::BstrToCp936(url);
        // Without a window the address is only stored, and the first paint shows it.
        if (HWND w = ControlWindow()) ::InvalidateRect(w, nullptr, TRUE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE LocationURL(BSTR* url) override {
        if (HRESULT hr = RequirePointers(__func__, url); FAILED(hr)) return hr;
        *url = plat::Bstr(address_.c_str()).Detach();
        return S_OK;
    }

    HWND CreateControlWindow(HWND parent, const RECT& r) override {
        HWND hwnd = ::CreateWindowEx(0, kWindowClass, "", WS_CHILD | WS_VISIBLE, r.left, r.top,
                                     r.right - r.left, r.bottom - r.top, parent, nullptr, nullptr, nullptr);
        // The pointer is set only after CreateWindowEx returns, so messages sent during creation
        // find null in PaneProc, which is why it tests pane before painting.
        if (hwnd) ::SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        return hwnd;
    }
    void OnDraw(HDC dc, const RECT& bounds) override { Paint(dc, bounds); }

    // Fills the whole rectangle before drawing, so nothing of an earlier address remains.
    void Paint(HDC dc, const RECT& client) const {
        plat::FillSolidRect(dc, client, RGB(255, 255, 255));
        HBRUSH edge = ::CreateSolidBrush(RGB(160, 160, 160));
        ::FrameRect(dc, &client, edge);
        ::DeleteObject(edge);
        // The text keeps 4 pixels from the sides and 2 from top and bottom, clear of the one-pixel
        // frame. DT_NOPREFIX matters for addresses: without it the & in "type=1&subtype=1" would
        // be taken as an underline mark.
        RECT text{client.left + 4, client.top + 2, client.right - 4, client.bottom - 2};
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(0, 0, 160));
        ::DrawText(dc, address_.c_str(), int(address_.size()), &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    }

private:
    std::string address_; // CP936
};

LRESULT CALLBACK PaneProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* pane = reinterpret_cast<CBrowserPane*>(::GetWindowLongPtr(hwnd, GWLP_USERDATA));
    switch (msg) {
    // Reports the background as erased, since Paint covers the client area itself; erasing first
    // would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = ::BeginPaint(hwnd, &ps);
        RECT client;
        ::GetClientRect(hwnd, &client);
        if (pane) pane->Paint(dc, client);
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    // Cuts the link to the object, so a message arriving after this one cannot reach a pane that
    // may be gone.
    case WM_NCDESTROY: ::SetWindowLongPtr(hwnd, GWLP_USERDATA, 0); break;
    }
    return ::DefWindowProc(hwnd, msg, wp, lp);
}

// The class lives as long as the library.
struct WindowClass {
    WindowClass() {
        WNDCLASSEX wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = PaneProc;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kWindowClass;
        ::RegisterClassEx(&wc);
    }
    ~WindowClass() { ::UnregisterClass(kWindowClass, nullptr); }
} g_window_class;

constexpr char kRegistryScript[] = R"(
HKCR
{
    NoRemove CLSID
    {
        ForceRemove {8856F961-340A-11D0-A96B-00C04FD705A2} = s 'Browser Pane'
        {
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
            ForceRemove 'Control'
        }
    }
}
)";

// Defined after g_window_class, so it is constructed later and destroyed earlier: the window class
// is there for the module's whole life.
plat::Module g_module({plat::ClassOf<CBrowserPane>(CLSID_WebBrowserPane)}, kRegistryScript);

} // namespace

PLAT_DLL_ENTRY_POINTS(g_module)
