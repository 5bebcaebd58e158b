// The stock colour page: the OLE_COLOR properties in a list, sixteen standard colours to choose from. The
// swatch of the selected property's colour is framed; a click on another changes the property on Apply.
#include "ole/pages.h"

#include "platform/gdi.h"

#include <optional>

namespace plat {
namespace {

// The position in this table is also the swatch's control id less kColorPageFirstSwatch; drawing
// and clicking both rely on that.
constexpr COLORREF kPalette[kColorPageSwatches] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

// Four swatches to a row, in dialog units. Swatch 5 is column 1, row 1, so it sits at x = 96 + 20
// = 116 and y = 18 + 16 = 34.
constexpr DialogItem Swatch(int i) {
    return {WC_BUTTON,
            nullptr,
            kColorPageFirstSwatch + i,
            BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE,
            0,
            short(96 + (i % 4) * 20),
            short(18 + (i / 4) * 16),
            18,
            14};
}

constexpr DialogItem kItems[] = {
    {WC_STATIC, "属性名(&N):", -1, SS_LEFT | WS_VISIBLE, 0, 7, 7, 80, 8},
    {WC_LISTBOX, "", kPagePropertyList, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 0, 7,
     18, 80, 62},
    {WC_STATIC, "颜色(&C):", -1, SS_LEFT | WS_VISIBLE, 0, 96, 7, 80, 8},
    Swatch(0),
    Swatch(1),
    Swatch(2),
    Swatch(3),
    Swatch(4),
    Swatch(5),
    Swatch(6),
    Swatch(7),
    Swatch(8),
    Swatch(9),
    Swatch(10),
    Swatch(11),
    Swatch(12),
    Swatch(13),
    Swatch(14),
    Swatch(15),
};
constexpr DialogTemplate kDialog{
    0, WS_CHILD | DS_CONTROL | DS_SETFONT, WS_EX_CONTROLPARENT, 0, 0, 182, 88, nullptr, "宋体", 9, kItems};

class ColorPage final : public StockPage {
public:
    ColorPage() : StockPage(kDialog, "颜色", "OLE_COLOR") {}

private:
    void OnInit() override {
        // Both lists run parallel to Properties(). A value that does not convert to an integer
        // leaves 0 here, which shows as black.
        shown_.assign(Properties().size(), 0);
        pending_.assign(Properties().size(), std::nullopt);
        for (size_t i = 0; i < Properties().size(); ++i) {
            VARIANT v = CurrentValue(i);
            LONGLONG x = 0;
            if (VariantToInt64(v, &x)) shown_[i] = OLE_COLOR(x);
            VariantClear(&v);
        }
    }
    void OnCommand(int id, int code) override {
        if (id == kPagePropertyList && code == LBN_SELCHANGE) {
            // Choosing another property only repaints; pending colours stay with their own
            // properties, so several can be edited before one Apply.
            RedrawSwatches();
        } else if (id >= kColorPageFirstSwatch && id < kColorPageFirstSwatch + kColorPageSwatches &&
                   code == BN_CLICKED) {
            int sel = Selected();
            if (sel < 0) return;
            pending_[size_t(sel)] = kPalette[id - kColorPageFirstSwatch];
            MarkDirty();
            RedrawSwatches();
        }
    }
    void OnDrawItem(DRAWITEMSTRUCT* dis) override {
        int i = int(dis->CtlID) - kColorPageFirstSwatch;
        if (i < 0 || i >= kColorPageSwatches) return;
        RECT r = dis->rcItem;
        // At most one swatch matches, since the palette has no duplicates. CLR_INVALID and colours
        // outside the palette match none, and then no swatch is framed.
        bool chosen = ShownColor() == kPalette[i];
        FillSolidRect(dis->hDC, r, ::GetSysColor(COLOR_BTNFACE));
        ::DrawEdge(dis->hDC, &r, chosen ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        ::InflateRect(&r, -3, -3);
        FillSolidRect(dis->hDC, r, kPalette[i]);
        if (chosen) {
            HBRUSH frame = ::CreateSolidBrush(RGB(0, 0, 0));
            ::FrameRect(dis->hDC, &r, frame);
            ::DeleteObject(frame);
        }
    }
    VARIANT PendingValue(size_t index) override {
        VARIANT v;
        VariantInit(&v);
        // An unchanged property stays VT_EMPTY, which StockPage::Apply takes as nothing to write.
        if (index < pending_.size() && pending_[index]) v = ToVariant(ULONG(*pending_[index]));
        return v;
    }
    void Applied() override {
        // The exchange empties the pending slot as it reads it, so PendingValue reports no change
        // again while the framed swatch stays the same.
        for (size_t i = 0; i < pending_.size(); ++i)
            if (pending_[i]) shown_[i] = *std::exchange(pending_[i], std::nullopt);
        RedrawSwatches();
    }

    // The selected property's colour as it would be applied now.
    COLORREF ShownColor() const {
        int sel = Selected();
        if (sel < 0 || size_t(sel) >= shown_.size()) return CLR_INVALID;
        // A pending colour wins over the last known one. Either may be a system colour index, so
        // it is translated to RGB before it can be compared with the palette.
        OLE_COLOR c = pending_[size_t(sel)] ? *pending_[size_t(sel)] : shown_[size_t(sel)];
        COLORREF rgb = CLR_INVALID;
        return SUCCEEDED(OleTranslateColor(c, nullptr, &rgb)) ? rgb : CLR_INVALID;
    }
    void RedrawSwatches() {
        for (int i = 0; i < kColorPageSwatches; ++i)
            ::InvalidateRect(::GetDlgItem(Window(), kColorPageFirstSwatch + i), nullptr, TRUE);
    }

    // The colours last read from the first object or applied, one for each property.
    std::vector<OLE_COLOR> shown_;
    std::vector<std::optional<OLE_COLOR>> pending_;
};

} // namespace

IPropertyPage* NewColorPage() {
    // Handed out with a reference count of zero; NewStockPage takes the first reference.
    return new ColorPage();
}

} // namespace plat
