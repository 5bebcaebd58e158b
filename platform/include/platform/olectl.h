// What controls share beyond siting: the stock property ids, colours, picture objects (a bitmap or an icon
// behind IPicture and IPictureDisp, saved and loaded as BMP or ICO bytes), and the property frame with its
// stock colour and picture pages.
//
// The frame (OleCreatePropertyFrame) is a modal dialog of the platform: one tab per page over the page
// itself, then OK, Cancel and Apply. Each page edits the properties of the objects that its kind lists:
// the colour page every property whose put takes an OLE_COLOR, the picture page every property whose put
// takes an IPictureDisp (both found in the objects' type information). Apply (and OK) puts the values
// through IDispatch, so a control sees the same calls a late-bound client makes.
#pragma once

#include "platform/comiface.h"
#include "platform/ole.h"

typedef DWORD OLE_COLOR; // a COLORREF, or 0x80000000 | a system colour index
typedef LONG OLE_XPOS_HIMETRIC;
typedef LONG OLE_YPOS_HIMETRIC;
typedef LONG OLE_XSIZE_HIMETRIC;
typedef LONG OLE_YSIZE_HIMETRIC;
typedef LONG_PTR OLE_HANDLE; // pointer-sized: it carries a GDI handle

#define DISPID_BACKCOLOR (-501)
#define DISPID_FORECOLOR (-513)
#define DISPID_PICTURE (-523)

#define PICTYPE_UNINITIALIZED (-1)
#define PICTYPE_NONE 0
#define PICTYPE_BITMAP 1
#define PICTYPE_METAFILE 2
#define PICTYPE_ICON 3
#define PICTURE_SCALABLE 0x1
#define PICTURE_TRANSPARENT 0x2
#define CTL_E_INVALIDPICTURE ((HRESULT)0x800A01E1)

// The colour an OLE_COLOR stands for (a system colour resolved); E_INVALIDARG for a bad system index.
PLATFORM_API HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE palette, COLORREF* out);

// ---- Pictures ----

struct PICTDESC {
    UINT cbSizeofstruct;
    UINT picType; // PICTYPE_NONE, PICTYPE_BITMAP or PICTYPE_ICON
    union {
        struct {
            HBITMAP hbitmap;
            HPALETTE hpal;
        } bmp;
        struct {
            HICON hicon;
        } icon;
    };
};

struct IPicture : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{7BF80980-BF32-101A-8BBB-00AA00300CAB}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE* handle) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_hPal(OLE_HANDLE* palette) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Type(SHORT* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* width) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* height) = 0;
    // Draws the part (xsrc, ysrc, cxsrc, cysrc) of the picture, in HIMETRIC from its bottom left, into the
    // pixel rectangle (x, y, cx, cy); a negative cysrc (the usual) reads downwards from ysrc.
    virtual HRESULT STDMETHODCALLTYPE Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xsrc,
                                             OLE_YPOS_HIMETRIC ysrc, OLE_XSIZE_HIMETRIC cxsrc,
                                             OLE_YSIZE_HIMETRIC cysrc, LPCRECT bounds) = 0;
    // 0 for a bitmap; PICTURE_TRANSPARENT for an icon.
    virtual HRESULT STDMETHODCALLTYPE get_Attributes(DWORD* attributes) = 0;
};

#define IPICTUREDISP_METHODS(X)                                                                              \
    X(PropGet, 0, get_Handle, (OLE_HANDLE * handle))                                                         \
    X(PropGet, 2, get_hPal, (OLE_HANDLE * palette))                                                          \
    X(PropGet, 3, get_Type, (SHORT * type))                                                                  \
    X(PropGet, 4, get_Width, (OLE_XSIZE_HIMETRIC * width))                                                   \
    X(PropGet, 5, get_Height, (OLE_YSIZE_HIMETRIC * height))
PLAT_INTERFACE(IPictureDisp, IDispatch, "{7BF80981-BF32-101A-8BBB-00AA00300CAB}", IPICTUREDISP_METHODS);

inline constexpr CLSID CLSID_StdPicture = plat::MakeGuid("{0BE35204-8F91-11CE-9DE3-00AA004BB851}");
inline constexpr IID IID_IPicture = IPicture::iid;
inline constexpr IID IID_IPictureDisp = IPictureDisp::iid;

// A new picture of a bitmap or an icon; with `own` the picture deletes the handle when it goes.
PLATFORM_API HRESULT OleCreatePictureIndirect(PICTDESC* desc, REFIID riid, BOOL own, void** picture);
// A picture from the bytes of a BMP or ICO file in the stream (size bytes; 0: to the end of the stream).
PLATFORM_API HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL runmode, REFIID riid, void** picture);

// ---- Property pages and the frame ----

struct PROPPAGEINFO {
    ULONG cb;
    LPOLESTR pszTitle; // from the task allocator, as the other texts
    SIZE size;         // pixels
    LPOLESTR pszDocString;
    LPOLESTR pszHelpFile;
    DWORD dwHelpContext;
};

#define PROPPAGESTATUS_DIRTY 0x1
#define PROPPAGESTATUS_VALIDATE 0x2
#define PROPPAGESTATUS_CLEAN 0x4

struct IPropertyPageSite : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{B196B28C-BAB4-101A-B69C-00AA00341D07}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLocaleID(LCID* lcid) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPageContainer(IUnknown** container) = 0;
    virtual HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* msg) = 0;
};

struct IPropertyPage : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{B196B28D-BAB4-101A-B69C-00AA00341D07}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite* site) = 0;
    // Creates the page's window as a child of parent at rect.
    virtual HRESULT STDMETHODCALLTYPE Activate(HWND parent, LPCRECT rect, BOOL modal) = 0;
    virtual HRESULT STDMETHODCALLTYPE Deactivate() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO* info) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetObjects(ULONG count, IUnknown** objects) = 0;
    virtual HRESULT STDMETHODCALLTYPE Show(UINT show) = 0;
    virtual HRESULT STDMETHODCALLTYPE Move(LPCRECT rect) = 0;
    // S_OK when the page holds changes not yet applied.
    virtual HRESULT STDMETHODCALLTYPE IsPageDirty() = 0;
    virtual HRESULT STDMETHODCALLTYPE Apply() = 0;
    virtual HRESULT STDMETHODCALLTYPE Help(LPCOLESTR help_dir) = 0;
    virtual HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* msg) = 0;
};

inline constexpr CLSID CLSID_StockFontPage = plat::MakeGuid("{7EBDAAE0-8120-11CF-899F-00AA00688B10}");
inline constexpr CLSID CLSID_StockColorPage = plat::MakeGuid("{7EBDAAE1-8120-11CF-899F-00AA00688B10}");
inline constexpr CLSID CLSID_StockPicturePage = plat::MakeGuid("{7EBDAAE2-8120-11CF-899F-00AA00688B10}");
inline constexpr IID IID_IPropertyPage = IPropertyPage::iid;
inline constexpr IID IID_IPropertyPageSite = IPropertyPageSite::iid;

// Runs the frame modally over owner, its top left at (x, y) in owner's client coordinates, captioned
// "<caption> 属性", for the objects with the pages named (the stock pages are the platform's own, any
// other page is created by class id). S_OK when the frame ran, whatever was pressed.
PLATFORM_API HRESULT OleCreatePropertyFrame(HWND owner, UINT x, UINT y, LPCOLESTR caption, ULONG objects,
                                            IUnknown** ppunk, ULONG pages, const CLSID* page_ids, LCID lcid,
                                            DWORD reserved, void* reserved2);

namespace plat {
// Control ids of the frame and of the stock pages, for the programs that drive them.
constexpr int kFrameApply = 0x3021;
constexpr int kFrameFirstTab = 0x3100; // tab i is kFrameFirstTab + i
constexpr int kPagePropertyList = 0x3200;
constexpr int kColorPageFirstSwatch = 0x3210; // 16 standard colours
constexpr int kColorPageSwatches = 16;
constexpr int kPicturePageBrowse = 0x3230;
constexpr int kPicturePageClear = 0x3231;
constexpr int kPicturePagePreview = 0x3232;
} // namespace plat
