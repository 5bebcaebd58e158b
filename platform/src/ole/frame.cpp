// The property frame: a modal dialog with one tab per page above the page (pages are activated when the
// frame opens, and only the chosen one is shown), then OK, Cancel and Apply. Apply is enabled while a
// page holds changes; OK applies them and closes; Cancel closes.
#include "ole/pages.h"

#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/text.h"

#include <algorithm>

namespace plat {
namespace {

// These are pixels, not dialog units: Layout passes them straight to the window calls.
constexpr int kMargin = 7;
constexpr int kTabHeight = 22;
constexpr int kPad = 6;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kGap = 6;

// The positions are zero because Layout places the buttons once the page sizes are known.
constexpr DialogItem kItems[] = {
    {WC_BUTTON, "确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 0, 0, 50, 14},
    {WC_BUTTON, "取消", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 0, 0, 50, 14},
    {WC_BUTTON, "应用(&A)", kFrameApply, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED | WS_VISIBLE, 0, 0, 0, 50,
     14},
};
// The 200 by 150 size is only provisional; Layout resizes the window around the largest page.
constexpr DialogTemplate kFrame{0,
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                WS_EX_CONTROLPARENT,
                                0,
                                0,
                                200,
                                150,
                                nullptr,
                                "宋体",
                                9,
                                kItems};

struct Page {
    ComPtr<IPropertyPage> page;
    std::string title;
    SIZE size{};
};

// Dialog and page site in one object. Add must collect the pages before Run, because the tabs and
// the window size are worked out once, in WM_INITDIALOG.
class Frame final : public IPropertyPageSite {
public:
    Frame(std::string caption, LCID lcid) : caption_(std::move(caption)), lcid_(lcid) {}

    // The site lives on the stack of the call that runs the frame; pages release it before it goes.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != IID_IPropertyPageSite) return E_NOINTERFACE;
        *ppv = static_cast<IPropertyPageSite*>(this);
        return S_OK;
    }
    // Constant counts: references do not control the frame's lifetime, so a page's Release can
    // never delete it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD flags) override {
        // This only switches Apply on; OnCommand switches it off after applying. hwnd_ is null
        // outside the dialog's life, and a status change is then accepted without effect.
        if ((flags & PROPPAGESTATUS_DIRTY) && hwnd_) ::EnableWindow(::GetDlgItem(hwnd_, kFrameApply), TRUE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetLocaleID(LCID* lcid) override {
        if (!lcid) return E_POINTER;
        *lcid = lcid_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPageContainer(IUnknown** container) override {
        if (container) *container = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) override { return S_FALSE; }

    // Adds a page for the objects; false when the page cannot be made.
    bool Add(REFCLSID clsid, ULONG count, IUnknown** objects) {
        // A stock page arrives with one reference, which Attach takes over without adding another.
        // Other class ids give null here and are created through COM.
        ComPtr<IPropertyPage> page = ComPtr<IPropertyPage>::Attach(NewStockPage(clsid));
        if (!page &&
            FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage, page.PutVoid())))
            return false;
        PROPPAGEINFO info{};
        // The objects must be set before the page is activated, since a stock page fills its
        // property list from them while its dialog is being created.
        if (FAILED(page->SetPageSite(this)) || FAILED(page->SetObjects(count, objects)) ||
            FAILED(page->GetPageInfo(&info))) {
            page->SetPageSite(nullptr);
            return false;
        }
        std::string title = info.pszTitle ? Utf16ToCp936(info.pszTitle) : std::string();
        // GetPageInfo returns strings in task memory that the caller owns; the title has been
        // converted by now, and freeing null is harmless.
        for (LPOLESTR s : {info.pszTitle, info.pszDocString, info.pszHelpFile}) CoTaskMemFree(s);
        pages_.push_back({page, title, info.size});
        return true;
    }

    INT_PTR Run(HWND owner, POINT at) {
        at_ = at;
        // A copy, because the caption differs for each frame. The template only points at the
        // text, so the string must live until the dialog call returns.
        DialogTemplate t = kFrame;
        std::string caption = caption_ + " 属性";
        t.caption = caption.c_str();
        INT_PTR result =
            ::DialogBoxIndirectParam(nullptr, &t, owner, &Frame::Proc, reinterpret_cast<LPARAM>(this));
        // By now the frame window is gone and its child dialogs with it; StockPage has cleared its
        // handle in WM_NCDESTROY, so Deactivate finds nothing left to destroy. The objects and the
        // site are let go here because this frame is about to leave the stack.
        for (Page& p : pages_) {
            p.page->Deactivate();
            p.page->SetObjects(0, nullptr);
            p.page->SetPageSite(nullptr);
        }
        pages_.clear();
        return result;
    }

private:
    static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_INITDIALOG) {
            auto* f = reinterpret_cast<Frame*>(lp);
            ::SetWindowLongPtr(hwnd, DWLP_USER, lp);
            f->hwnd_ = hwnd;
            f->Layout();
            return TRUE;
        }
        // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find no pointer yet and get the
        // default handling.
        auto* f = reinterpret_cast<Frame*>(::GetWindowLongPtr(hwnd, DWLP_USER));
        if (!f) return FALSE;
        switch (msg) {
        case WM_COMMAND: return f->OnCommand(LOWORD(wp), HIWORD(wp));
        case WM_DRAWITEM: f->DrawTab(reinterpret_cast<DRAWITEMSTRUCT*>(lp)); return TRUE;
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            HDC dc = ::BeginPaint(hwnd, &ps);
            // The top edge is left out: the bottom edges of the unselected tabs draw it, and the
            // gap under the selected tab joins it to the page.
            RECT r = f->page_box_;
            ::DrawEdge(dc, &r, EDGE_RAISED, BF_LEFT | BF_RIGHT | BF_BOTTOM);
            ::EndPaint(hwnd, &ps);
            return TRUE;
        }
        case WM_NCDESTROY: f->hwnd_ = nullptr; return FALSE;
        default: return FALSE;
        }
    }

    // Tabs across the top, the largest page under them in a box, the buttons below at the right.
    void Layout() {
        HDC dc = ::GetDC(hwnd_);
        // The text must be measured in the dialog's own font, or the tab widths would not fit the
        // titles drawn later.
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessage(hwnd_, WM_GETFONT, 0, 0)));
        SIZE page{0, 0};
        // Width and height are maximized separately: pages of 300x100 and 200x180 give 300x180.
        for (const Page& p : pages_) page = SIZE{std::max(page.cx, p.size.cx), std::max(page.cy, p.size.cy)};
        int x = kMargin;
        for (size_t i = 0; i < pages_.size(); ++i) {
            SIZE text{};
            ::GetTextExtentPoint32(dc, pages_[i].title.c_str(), int(pages_[i].title.size()), &text);
            int w = text.cx + 16;
            // The tab's control id carries the page index; OnCommand and DrawTab subtract
            // kFrameFirstTab to get it back.
            HWND tab = ::CreateWindowEx(0, WC_BUTTON, pages_[i].title.c_str(),
                                        WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, x, kMargin, w, kTabHeight,
                                        hwnd_, reinterpret_cast<HMENU>(UINT_PTR(kFrameFirstTab + int(i))),
                                        nullptr, nullptr);
            ::SendMessage(tab, WM_SETFONT, ::SendMessage(hwnd_, WM_GETFONT, 0, 0), FALSE);
            x += w;
        }
        ::SelectObject(dc, old);
        ::ReleaseDC(hwnd_, dc);

        int top = kMargin + kTabHeight;
        // The box must hold the page, the row of tabs and the three buttons. For a 250x120 page
        // and tabs 140 wide: max(250 + 12, 140) = 262, and the buttons need 3 * 75 + 2 * 6 = 237,
        // so it stays 262. The box is then {7, 28, 269, 161}, the page inside it {13, 35, 263,
        // 155}, and the client area 276 by 197.
        int width = std::max<int>(page.cx + 2 * kPad, x - kMargin);
        width = std::max(width, 3 * kButtonWidth + 2 * kGap);
        page_box_ = RECT{kMargin, top - 1, kMargin + width, top + page.cy + 2 * kPad};
        RECT inside{kMargin + kPad, top + kPad, kMargin + kPad + page.cx, top + kPad + page.cy};
        int buttons = page_box_.bottom + kGap;
        int right = page_box_.right;
        // Placed from the right edge leftwards, so they read OK, Cancel, Apply. With a right edge
        // of 269 they start at 32, 113 and 194.
        for (int id : {kFrameApply, IDCANCEL, IDOK}) {
            ::MoveWindow(::GetDlgItem(hwnd_, id), right - kButtonWidth, buttons, kButtonWidth, kButtonHeight,
                         FALSE);
            right -= kButtonWidth + kGap;
        }
        RECT client{0, 0, page_box_.right + kMargin, buttons + kButtonHeight + kMargin};
        // The adjusted rectangle grows outwards from the client area and may start at negative
        // coordinates, so only its differences are used as the size.
        RECT outer = client;
        ::AdjustWindowRectEx(&outer, DWORD(::GetWindowLongPtr(hwnd_, GWL_STYLE)), FALSE,
                             DWORD(::GetWindowLongPtr(hwnd_, GWL_EXSTYLE)));
        ::SetWindowPos(hwnd_, nullptr, at_.x, at_.y, outer.right - outer.left, outer.bottom - outer.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        // Every page gets its window now, so Select only has to show and hide, and edits on a
        // hidden page survive a change of tab.
        for (Page& p : pages_) {
            p.page->Activate(hwnd_, &inside, TRUE);
            p.page->Show(SW_HIDE);
        }
        Select(0);
    }

    void Select(size_t i) {
        if (i >= pages_.size()) return;
        // On the first call current_ is still size_t(-1), so there is no previous page to hide.
        if (current_ < pages_.size()) pages_[current_].page->Show(SW_HIDE);
        current_ = i;
        pages_[i].page->Show(SW_SHOW);
        for (size_t k = 0; k < pages_.size(); ++k)
            ::InvalidateRect(::GetDlgItem(hwnd_, kFrameFirstTab + int(k)), nullptr, TRUE);
    }

    void DrawTab(DRAWITEMSTRUCT* dis) {
        // An id below the first tab becomes a huge value when converted to size_t, so the single
        // comparison rejects both ends.
        size_t i = size_t(int(dis->CtlID) - kFrameFirstTab);
        if (i >= pages_.size()) return;
        RECT r = dis->rcItem;
        bool chosen = i == current_;
        FillSolidRect(dis->hDC, r, ::GetSysColor(COLOR_BTNFACE));
        // Unselected tabs sit two pixels lower and keep their bottom edge, which makes the
        // selected one look in front.
        if (!chosen) r.top += 2;
        ::DrawEdge(dis->hDC, &r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | (chosen ? 0 : BF_BOTTOM));
        ::SetBkMode(dis->hDC, TRANSPARENT);
        ::SetTextColor(dis->hDC, ::GetSysColor(COLOR_BTNTEXT));
        ::DrawText(dis->hDC, pages_[i].title.c_str(), int(pages_[i].title.size()), &r,
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }

    BOOL OnCommand(int id, int code) {
        if (id >= kFrameFirstTab && id < kFrameFirstTab + int(pages_.size()) && code == BN_CLICKED) {
            Select(size_t(id - kFrameFirstTab));
            return TRUE;
        }
        // Escape and the close box also arrive here as IDCANCEL, with a code of zero, which equals
        // BN_CLICKED.
        if (code != BN_CLICKED) return FALSE;
        if (id == IDOK || id == kFrameApply) {
            // The test is against S_OK because a clean page answers S_FALSE, which is a success
            // code too.
            for (Page& p : pages_)
                if (p.page->IsPageDirty() == S_OK) p.page->Apply();
            ::EnableWindow(::GetDlgItem(hwnd_, kFrameApply), FALSE);
        }
        if (id == IDOK || id == IDCANCEL) ::EndDialog(hwnd_, id);
        return TRUE;
    }

    std::string caption_;
    LCID lcid_;
    POINT at_{};
    HWND hwnd_ = nullptr;
    // In client coordinates; set by Layout and read when painting.
    RECT page_box_{};
    std::vector<Page> pages_;
    size_t current_ = size_t(-1);
};

} // namespace
} // namespace plat

HRESULT OleCreatePropertyFrame(HWND owner, UINT x, UINT y, LPCOLESTR caption, ULONG objects, IUnknown** ppunk,
                               ULONG pages, const CLSID* page_ids, LCID lcid, DWORD, void*) {
    if ((objects && !ppunk) || (pages && !page_ids)) return E_POINTER;
    plat::Frame frame(caption ? plat::Utf16ToCp936(caption) : std::string(), lcid);
    // A page that cannot be made is left out, and the frame opens with the others.
    for (ULONG i = 0; i < pages; ++i) frame.Add(page_ids[i], objects, ppunk);
    POINT at{LONG(x), LONG(y)};
    // With an owner, x and y count from its client area; without one they are already screen
    // coordinates.
    if (owner) ::ClientToScreen(owner, &at);
    frame.Run(owner, at);
    return S_OK;
}
