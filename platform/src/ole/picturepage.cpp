// The stock picture page: the IPictureDisp properties in a list, a preview of the selected one's picture,
// Browse (a BMP or ICO file chosen in the file dialog) and Clear (no picture).
#include "ole/pages.h"

#include "platform/fileapi.h"
#include "platform/gdi.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>

namespace plat {
namespace {

constexpr DialogItem kItems[] = {
    {WC_STATIC, "属性名(&N):", -1, SS_LEFT | WS_VISIBLE, 0, 7, 7, 80, 8},
    {WC_LISTBOX, "", kPagePropertyList, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 0, 7,
     18, 80, 62},
    {WC_STATIC, "预览:", -1, SS_LEFT | WS_VISIBLE, 0, 96, 7, 60, 8},
    {WC_STATIC, "", kPicturePagePreview, SS_OWNERDRAW | WS_VISIBLE, 0, 96, 18, 78, 44},
    {WC_BUTTON, "浏览(&B)...", kPicturePageBrowse, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 96, 66, 38,
     14},
    {WC_BUTTON, "清除(&C)", kPicturePageClear, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 136, 66, 38, 14},
};
constexpr DialogTemplate kDialog{
    0, WS_CHILD | DS_CONTROL | DS_SETFONT, WS_EX_CONTROLPARENT, 0, 0, 182, 88, nullptr, "宋体", 9, kItems};

constexpr size_t kMaxFileBytes = size_t(32) << 20;

// A picture from the bytes of the file (CP936 name); null when it holds none.
ComPtr<IPictureDisp> PictureFromFile(const std::string& name) {
    int fd = ::open(OsFileName(name.c_str()).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    ComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, stream.ReleaseAndGetAddressOf());
    char chunk[4096];
    size_t total = 0;
    ssize_t n;
    while (stream && (n = ::read(fd, chunk, sizeof chunk)) > 0 && (total += size_t(n)) <= kMaxFileBytes)
        stream->Write(chunk, ULONG(n), nullptr);
    ::close(fd);
    if (!stream || total == 0 || total > kMaxFileBytes) return nullptr;
    stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    ComPtr<IPictureDisp> picture;
    OleLoadPicture(stream.Get(), LONG(total), FALSE, IID_IPictureDisp, picture.PutVoid());
    return picture;
}

class PicturePage final : public StockPage {
public:
    PicturePage() : StockPage(kDialog, "图片", "IPictureDisp") {}

private:
    // A property's picture: changed (possibly to none), or as the object has it.
    struct Slot {
        ComPtr<IDispatch> shown;
        std::optional<ComPtr<IDispatch>> pending;
    };

    void OnInit() override {
        slots_.assign(Properties().size(), Slot{});
        for (size_t i = 0; i < slots_.size(); ++i) {
            VARIANT v = CurrentValue(i);
            if (v.vt == VT_DISPATCH) slots_[i].shown = v.pdispVal;
            VariantClear(&v);
        }
    }
    void OnCommand(int id, int code) override {
        if (id == kPagePropertyList && code == LBN_SELCHANGE) return Redraw();
        if (code != BN_CLICKED || (id != kPicturePageBrowse && id != kPicturePageClear)) return;
        int sel = Selected();
        if (sel < 0) return;
        if (id == kPicturePageClear) {
            slots_[size_t(sel)].pending = ComPtr<IDispatch>();
        } else {
            char file[1024] = {};
            OPENFILENAME ofn{};
            ofn.lStructSize = sizeof ofn;
            ofn.hwndOwner = Window();
            ofn.lpstrFilter = "图片 (*.bmp;*.ico)\0*.bmp;*.ico\0所有文件 (*.*)\0*.*\0";
            ofn.lpstrFile = file;
            ofn.nMaxFile = sizeof file;
            ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
            if (!GetOpenFileName(&ofn)) return;
            ComPtr<IPictureDisp> picture = PictureFromFile(file);
            if (!picture) {
                ::MessageBox(Window(), "这个文件不是图片。", "图片", MB_OK | MB_ICONEXCLAMATION);
                return;
            }
            slots_[size_t(sel)].pending = ComPtr<IDispatch>(picture.Get());
        }
        MarkDirty();
        Redraw();
    }
    void OnDrawItem(DRAWITEMSTRUCT* dis) override {
        if (dis->CtlID != UINT(kPicturePagePreview)) return;
        RECT r = dis->rcItem;
        FillSolidRect(dis->hDC, r, RGB(255, 255, 255));
        ::DrawEdge(dis->hDC, &r, EDGE_SUNKEN, BF_RECT);
        ::InflateRect(&r, -2, -2);
        auto picture = Shown().As<IPicture>();
        OLE_XSIZE_HIMETRIC w = 0;
        OLE_YSIZE_HIMETRIC h = 0;
        if (!picture || FAILED(picture->get_Width(&w)) || FAILED(picture->get_Height(&h)) || w <= 0 || h <= 0)
            return;
        // Fitted into the preview, keeping its proportions, never enlarged.
        LONG pw = HimetricToPixels(w), ph = HimetricToPixels(h);
        LONG bw = r.right - r.left, bh = r.bottom - r.top;
        double scale = std::min({1.0, double(bw) / pw, double(bh) / ph});
        LONG dw = LONG(pw * scale), dh = LONG(ph * scale);
        picture->Render(dis->hDC, r.left + (bw - dw) / 2, r.top + (bh - dh) / 2, dw, dh, 0, h, w, -h,
                        nullptr);
    }
    VARIANT PendingValue(size_t index) override {
        VARIANT v;
        VariantInit(&v);
        if (index < slots_.size() && slots_[index].pending) {
            v.vt = VT_DISPATCH;
            v.pdispVal = ComPtr<IDispatch>(*slots_[index].pending).Detach();
        }
        return v;
    }
    void Applied() override {
        for (Slot& s : slots_)
            if (s.pending) s.shown = *std::exchange(s.pending, std::nullopt);
        Redraw();
    }

    ComPtr<IDispatch> Shown() const {
        int sel = Selected();
        if (sel < 0 || size_t(sel) >= slots_.size()) return nullptr;
        const Slot& s = slots_[size_t(sel)];
        return s.pending ? *s.pending : s.shown;
    }
    void Redraw() { ::InvalidateRect(::GetDlgItem(Window(), kPicturePagePreview), nullptr, TRUE); }

    std::vector<Slot> slots_;
};

} // namespace

IPropertyPage* NewPicturePage() {
    return new PicturePage();
}

} // namespace plat
