// The table window: creation, layout and the off-screen image.
#include "framework/table_wnd.h"

#include <algorithm>

CVynTableWnd3_Adv3::CVynTableWnd3_Adv3() = default;

CVynTableWnd3_Adv3::~CVynTableWnd3_Adv3() {
    // GDI does not delete a bitmap while it is selected into a context, so the old one goes back
    // before the members are destroyed.
    if (m_dcMemory.m_hDC && m_hOldMemoryBitmap) ::SelectObject(m_dcMemory, m_hOldMemoryBitmap);
    for (HBITMAP& b : m_hListBitmaps)
        if (b) ::DeleteObject(b);
    for (HBITMAP& b : m_hJiaoBitmaps)
        if (b) ::DeleteObject(b);
    for (HICON i : {m_hIconClose, m_hIconMax, m_hIconMin, m_hIconRestore})
        if (i) ::DestroyIcon(i);
    // The objects (fonts, brushes, bitmaps, the context) release their own handles; the window goes
    // with CWnd's destructor.
}

BOOL CVynTableWnd3_Adv3::PreCreateWindow(CREATESTRUCT& cs) {
    // WS_CAPTION includes WS_BORDER, so the thin border goes as well.
    cs.style &= ~WS_CAPTION;
    return CWnd::PreCreateWindow(cs);
}

BOOL CVynTableWnd3_Adv3::CreateWindowOnly(UINT nID, CWnd* pParent) {
    return Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                  pParent, nID);
}

BOOL CVynTableWnd3_Adv3::CreateAdvert() {
    return m_wndAdvert.CreateControl(CLSID_AdvertBrowser, nullptr, WS_VISIBLE, CRect(0, 0, 0, 0), this,
                                     IDC_TABLE_ADVERT);
}

BOOL CVynTableWnd3_Adv3::CreateTableWnd(UINT nID, CWnd* pParent) {
    // The advert control is a child of this window, so the window must exist first. If only the
    // advert fails, the result is FALSE but the window remains.
    if (!CreateWindowOnly(nID, pParent)) return FALSE;
    return CreateAdvert();
}

void CVynTableWnd3_Adv3::LayoutTableWnd(int x, int y, int cx, int cy) {
    LayoutWindowRects(x, y, cx, cy);
    RedrawMemoryDC();
}

void CVynTableWnd3_Adv3::LayoutWindowRects(int x, int y, int cx, int cy) {
    // The heights must be set before LayoutPanes stacks the panes by them; the advert, the
    // components and the splitters then read the finished rectangles.
    ResetPaneHeights(cy, ColumnHeight(cy));
    LayoutPanes(x, y, cx, cy);
    if (m_wndAdvert.m_hWnd) {
        const RECT a = AdvertRect(y);
        m_wndAdvert.MoveWindow(a.left, a.top, a.right - a.left, a.bottom - a.top, TRUE);
    }
    PlaceComponents();
    LayoutSplitters();
}

// The image keeps its size unless the window outgrew it: then it is made again as large as the window, so
// that the erase never copies an image smaller than the window (its rest would keep stale drawing).
void CVynTableWnd3_Adv3::CreateMemoryDC(CDC& ref, short cx, short cy) {
    BITMAP bm{};
    const bool have = m_bmpMemory.m_hObject && m_bmpMemory.GetBitmap(&bm);
    if (m_dcMemory.m_hDC && have && bm.bmWidth >= cx && bm.bmHeight >= cy) return;
    if (!m_dcMemory.m_hDC && !m_dcMemory.CreateCompatibleDC(&ref)) return;
    CBitmap image;
    if (!image.CreateCompatibleBitmap(&ref, std::max<int>(cx, have ? bm.bmWidth : 0),
                                      std::max<int>(cy, have ? bm.bmHeight : 0)))
        return;
    HGDIOBJ replaced = ::SelectObject(m_dcMemory, image);
    if (!m_hOldMemoryBitmap) m_hOldMemoryBitmap = replaced; // the context's own, put back at the end
    m_bmpMemory.DeleteObject();
    m_bmpMemory.Attach(image.Detach());
}

void CVynTableWnd3_Adv3::RedrawMemoryDC() {
    CRect c;
    GetClientRect(&c);
    CClientDC dc(this);
    // The window's own context serves only as the model for the off-screen one.
    CreateMemoryDC(dc, short(c.Width()), short(c.Height()));
    DrawWindow(&m_dcMemory);
}

// Where the icons are drawn and answer clicks alike: within the window's width less the sizing frame.
void CVynTableWnd3_Adv3::GetCaptionButtonRect(int index, RECT* out) const {
    RECT w;
    GetWindowRect(&w);
    *out = CaptionButtonRect(index, RECT{0, 0, w.right - w.left - ::GetSystemMetrics(SM_CXFRAME), 0});
}
