// Picture objects: a bitmap or an icon (or nothing) behind IPicture and IPictureDisp, saved to a stream as
// a marker, a byte count and the BMP or ICO file of the image.
#include "ole/picture.h"

#include "platform/comobj.h"
#include "platform/gdi.h"
#include "platform/gdi_image.h"

#include <algorithm>
#include <vector>

namespace plat {
namespace {

// The first four bytes of a saved picture, low byte first; Load refuses a stream that starts
// otherwise.
constexpr uint32_t kPictureMarker = 0x0000746C;
// 32 << 20 is 33,554,432 bytes. The limit applies both to a size given in advance and to data read
// until the stream ends.
constexpr uint32_t kMaxPictureBytes = uint32_t(32) << 20;

SIZE ImageSize(SHORT type, HGDIOBJ handle) {
    if (type == PICTYPE_BITMAP) {
        BITMAP bm{};
        if (::GetObject(handle, sizeof bm, &bm)) return SIZE{bm.bmWidth, bm.bmHeight};
    } else if (type == PICTYPE_ICON) {
        ICONINFO info{};
        // GetIconInfo creates new bitmaps that the caller must delete, so both are freed once
        // measured.
        if (::GetIconInfo(static_cast<HICON>(handle), &info)) {
            BITMAP bm{};
            ::GetObject(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
            if (info.hbmColor) ::DeleteObject(info.hbmColor);
            if (info.hbmMask) ::DeleteObject(info.hbmMask);
            // An icon without a colour bitmap keeps its two masks stacked in one, twice as tall: a
            // 32x64 mask means a 32x32 icon.
            return SIZE{bm.bmWidth, info.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
        }
    }
    return SIZE{0, 0};
}

// type_, handle_, own_ and size_ change together through Take; loading and creation both go
// through it.
class CPicture final : public Object<CPicture, IPictureDisp, IPicture, IPersistStream> {
public:
    static const CoClassDesc& CoClass() {
        static const CoClassDesc d{&CLSID_StdPicture, "StdPicture", &IPictureDisp::Desc(), nullptr};
        return d;
    }
    ~CPicture() { Forget(); }

    // Takes the image (owning it when own is set).
    void Take(SHORT type, HGDIOBJ handle, bool own) {
        // The old image is freed before the new one is stored, so a handle this object already
        // owns must not be passed in again.
        Forget();
        // A null handle makes the picture empty whatever type was asked for, so the later type
        // tests can rely on a handle being there.
        type_ = handle ? type : SHORT(PICTYPE_NONE);
        handle_ = handle;
        own_ = own;
        size_ = ImageSize(type_, handle_);
    }
    // The image of a BMP or ICO file's bytes; false when they are neither.
    bool Decode(const std::vector<uint8_t>& bytes) {
        // No bytes means an empty picture, which is what Save writes when there is no image.
        if (bytes.empty()) {
            Take(PICTYPE_NONE, nullptr, false);
            return true;
        }
        // The two letters decide for BMP; anything else is tried as an icon. If decoding fails,
        // the picture keeps its former image.
        if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
            HBITMAP bmp = LoadBitmapFromBmpBytes(bytes.data(), bytes.size());
            if (bmp) Take(PICTYPE_BITMAP, bmp, true);
            return bmp != nullptr;
        }
        HICON icon = LoadIconFromIcoBytes(bytes.data(), bytes.size());
        if (icon) Take(PICTYPE_ICON, icon, true);
        return icon != nullptr;
    }

    // IPicture and IPictureDisp.
    HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE* handle) {
        if (!handle) return E_POINTER;
        *handle = reinterpret_cast<OLE_HANDLE>(handle_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_hPal(OLE_HANDLE* palette) {
        if (!palette) return E_POINTER;
        *palette = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Type(SHORT* type) {
        if (!type) return E_POINTER;
        *type = type_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* width) {
        if (!width) return E_POINTER;
        *width = PixelsToHimetric(size_.cx);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* height) {
        if (!height) return E_POINTER;
        *height = PixelsToHimetric(size_.cy);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xsrc,
                                     OLE_YPOS_HIMETRIC ysrc, OLE_XSIZE_HIMETRIC cxsrc,
                                     OLE_YSIZE_HIMETRIC cysrc, LPCRECT) {
        if (!dc) return E_INVALIDARG;
        // An icon is drawn whole, scaled to the target; the source rectangle does not apply to it.
        if (type_ == PICTYPE_ICON) {
            ::DrawIconEx(dc, x, y, static_cast<HICON>(handle_), cx, cy, 0, nullptr, DI_NORMAL);
            return S_OK;
        }
        if (type_ != PICTYPE_BITMAP) return S_OK;
        // Source rectangles are HIMETRIC from the bottom left; a negative height reads downwards.
        int sx = HimetricToPixels(xsrc), sw = HimetricToPixels(cxsrc);
        // Turns the bottom-up source position into a row counted from the top. For an image 100
        // pixels high, a start at full height with a negative full height gives bottom = 0 and sy
        // = 0. A start at 0 with a positive full height gives bottom = 100 and sy = 100 - 100 = 0.
        // Both read the whole image, the same way up.
        int bottom = size_.cy - HimetricToPixels(ysrc);
        int sh = HimetricToPixels(cysrc < 0 ? -cysrc : cysrc);
        int sy = cysrc < 0 ? bottom : bottom - sh;
        HDC mem = ::CreateCompatibleDC(dc);
        // The previous bitmap goes back before the DC is deleted, since a bitmap can be selected
        // into only one DC at a time.
        HGDIOBJ old = ::SelectObject(mem, handle_);
        ::StretchBlt(dc, x, y, cx, cy, mem, sx, sy, sw, sh, SRCCOPY);
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Attributes(DWORD* attributes) {
        if (!attributes) return E_POINTER;
        *attributes = type_ == PICTYPE_ICON ? PICTURE_TRANSPARENT : 0;
        return S_OK;
    }

    // IPersistStream.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) {
        if (!clsid) return E_POINTER;
        *clsid = CLSID_StdPicture;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsDirty() { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) {
        if (!stream) return E_POINTER;
        uint8_t head[8];
        ULONG read = 0;
        // Fewer than eight bytes is an error even when the read itself succeeds.
        if (FAILED(stream->Read(head, sizeof head, &read)) || read != sizeof head) return STG_E_READFAULT;
        // Put together byte by byte, low byte first, so the format does not depend on the
        // machine's byte order.
        uint32_t marker =
            uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24;
        uint32_t size =
            uint32_t(head[4]) | uint32_t(head[5]) << 8 | uint32_t(head[6]) << 16 | uint32_t(head[7]) << 24;
        // The size is checked before the buffer is allocated, so a damaged header cannot ask for
        // gigabytes.
        if (marker != kPictureMarker || size > kMaxPictureBytes) return CTL_E_INVALIDPICTURE;
        std::vector<uint8_t> bytes(size);
        // A size of zero skips the read and decodes to an empty picture.
        if (size && (FAILED(stream->Read(bytes.data(), size, &read)) || read != size)) return STG_E_READFAULT;
        return Decode(bytes) ? S_OK : CTL_E_INVALIDPICTURE;
    }
    HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL) {
        if (!stream) return E_POINTER;
        std::vector<uint8_t> bytes = Encode();
        uint8_t head[8];
        uint32_t size = uint32_t(bytes.size());
        // Each pass writes byte i of the marker and of the size, low byte first: a size of 1000
        // (0x3E8) becomes E8 03 00 00.
        for (int i = 0; i < 4; ++i) {
            head[i] = uint8_t(kPictureMarker >> (8 * i));
            head[4 + i] = uint8_t(size >> (8 * i));
        }
        ULONG written = 0;
        if (HRESULT hr = stream->Write(head, sizeof head, &written); FAILED(hr)) return hr;
        if (size && FAILED(stream->Write(bytes.data(), size, &written))) return STG_E_MEDIUMFULL;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) {
        if (!size) return E_POINTER;
        // Encodes the whole image just to count it, then adds the eight header bytes; the cost is
        // that of a Save.
        size->QuadPart = 8 + Encode().size();
        return S_OK;
    }

private:
    std::vector<uint8_t> Encode() const {
        if (type_ == PICTYPE_BITMAP) return EncodeBitmapBmp(static_cast<HBITMAP>(handle_));
        if (type_ == PICTYPE_ICON) return EncodeIconIco(static_cast<HICON>(handle_));
        return {};
    }
    void Forget() {
        // A handle that was only lent is forgotten but not destroyed. Icons need DestroyIcon,
        // since DeleteObject does not take them.
        if (own_ && handle_) {
            if (type_ == PICTYPE_ICON)
                ::DestroyIcon(static_cast<HICON>(handle_));
            else
                ::DeleteObject(handle_);
        }
        handle_ = nullptr;
        own_ = false;
    }

    SHORT type_ = PICTYPE_NONE;
    HGDIOBJ handle_ = nullptr;
    bool own_ = false;
    // In pixels; the width and height getters convert it to HIMETRIC.
    SIZE size_{};
};

} // namespace

HRESULT NewPicture(void** ppv, REFIID riid) {
    if (!ppv) return E_POINTER;
    return CreateInstanceOf<CPicture>(nullptr, riid, ppv);
}

} // namespace plat

HRESULT OleCreatePictureIndirect(PICTDESC* desc, REFIID riid, BOOL own, void** picture) {
    if (!picture) return E_POINTER;
    *picture = nullptr;
    // No description asks for an empty picture. An unsupported type is refused below, before any
    // object is made.
    SHORT type = desc ? SHORT(desc->picType) : SHORT(PICTYPE_NONE);
    HGDIOBJ handle = nullptr;
    if (type == PICTYPE_BITMAP)
        handle = desc->bmp.hbitmap;
    else if (type == PICTYPE_ICON)
        handle = desc->icon.hicon;
    else if (type != PICTYPE_NONE && type != PICTYPE_UNINITIALIZED)
        return E_INVALIDARG;
    auto p = plat::MakeObject<plat::CPicture, IPicture>();
    if (!p) return E_OUTOFMEMORY;
    // From here on an owned handle belongs to the picture, so it is destroyed with it if the
    // interface asked for below is not supported.
    static_cast<plat::CPicture*>(p.Get())->Take(type, handle, own != FALSE);
    return p->QueryInterface(riid, picture);
}

HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL, REFIID riid, void** picture) {
    if (!stream || !picture) return E_POINTER;
    *picture = nullptr;
    if (size < 0 || uint32_t(size) > plat::kMaxPictureBytes) return E_INVALIDARG;
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    ULONG read = 0;
    do {
        // With a known size it never asks for more than is left, so the stream ends up right after
        // the image: 5000 bytes are read as 4096 and then 904. A size of zero means reading until
        // the stream has no more.
        ULONG want =
            size ? ULONG(std::min<size_t>(sizeof chunk, size_t(size) - bytes.size())) : ULONG(sizeof chunk);
        if (want == 0 || FAILED(stream->Read(chunk, want, &read))) break;
        bytes.insert(bytes.end(), chunk, chunk + read);
        // Matters when the size is zero, as the amount of data is not known in advance.
        if (bytes.size() > plat::kMaxPictureBytes) return CTL_E_INVALIDPICTURE;
    } while (read > 0 && (size == 0 || bytes.size() < size_t(size)));
    auto p = plat::MakeObject<plat::CPicture, IPicture>();
    if (!p) return E_OUTOFMEMORY;
    // An empty stream is refused here, although Decode itself would accept it as an empty picture.
    if (bytes.empty() || !static_cast<plat::CPicture*>(p.Get())->Decode(bytes)) return CTL_E_INVALIDPICTURE;
    return p->QueryInterface(riid, picture);
}

HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE, COLORREF* out) {
    COLORREF c = color;
    // A top byte of 0x80 marks a system colour with its index in the low word: 0x8000000F becomes
    // GetSysColor(15). A top byte of zero is plain RGB and passes through; any other is refused.
    if ((color & 0xFF000000u) == 0x80000000u) {
        if ((color & 0xFFFFu) > 30) return E_INVALIDARG;
        c = GetSysColor(int(color & 0xFFFFu));
    } else if (color & 0xFF000000u) {
        return E_INVALIDARG;
    }
    // The result is optional: with a null pointer the call only tells whether the colour is valid.
    if (out) *out = c;
    return S_OK;
}
