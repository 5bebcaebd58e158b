// The interfaces between a control and its container: siting, in-place activation, sizing, drawing,
// persistence (streams, storages, property bags), data transfer and its advise sinks, quick activation,
// property notification and property pages. Each carries the methods our containers (ctlsite.h), the
// controls (comctl.h) and the property frame (olectl.h) call.
#pragma once

#include "platform/com.h"
#include "platform/user_defs.h"

struct SIZEL {
    LONG cx;
    LONG cy;
};
typedef SIZEL* LPSIZEL;
struct RECTL {
    LONG left, top, right, bottom;
};
typedef const RECTL* LPCRECTL;

#define DVASPECT_CONTENT 1
#define OLEIVERB_PRIMARY 0
#define OLEIVERB_SHOW (-1)
#define OLEIVERB_HIDE (-3)
#define OLEIVERB_UIACTIVATE (-4)
#define OLEIVERB_INPLACEACTIVATE (-5)
#define OLECLOSE_SAVEIFDIRTY 0
#define OLECLOSE_NOSAVE 1
#define USERCLASSTYPE_FULL 1
#define USERCLASSTYPE_SHORT 2
#define OLEMISC_RECOMPOSEONRESIZE 0x1
#define OLEMISC_CANTLINKINSIDE 0x10
#define OLEMISC_INSIDEOUT 0x80
#define OLEMISC_ACTIVATEWHENVISIBLE 0x100
#define OLEMISC_SETCLIENTSITEFIRST 0x20000
#define OLE_E_NOT_INPLACEACTIVE ((HRESULT)0x80040010)
#define OLE_E_BLANK ((HRESULT)0x80040007)
#define OLE_E_ADVISENOTSUPPORTED ((HRESULT)0x80040003)
#define OLE_E_NOCONNECTION ((HRESULT)0x80040004)
#define DV_E_DVASPECT ((HRESULT)0x8004006B)
#define DV_E_FORMATETC ((HRESULT)0x80040064)
#define DV_E_TYMED ((HRESULT)0x80040069)
#define DV_E_LINDEX ((HRESULT)0x80040068)
#define STG_E_INVALIDFUNCTION ((HRESULT)0x80030001)
#define STG_E_FILENOTFOUND ((HRESULT)0x80030002)
#define STG_E_INVALIDPOINTER ((HRESULT)0x80030009)
#define STG_E_READFAULT ((HRESULT)0x8003001E)
#define STG_E_MEDIUMFULL ((HRESULT)0x80030070)
#define STG_E_INVALIDHEADER ((HRESULT)0x800300FB)

namespace plat {
// Extents travel in hundredths of a millimetre; the screen has 96 pixels to the inch.
constexpr LONG PixelsToHimetric(LONG px) {
    // Adding 48, half the divisor, rounds sizes of zero and above to the nearest unit: 100 pixels
    // give (254000 + 48) / 96 = 2646. The product is formed in 64 bits because px * 2540 leaves 32
    // bits at under a million pixels.
    return LONG((LONGLONG(px) * 2540 + 48) / 96);
}
constexpr LONG HimetricToPixels(LONG hm) {
    // The inverse, with 1270 as half the divisor: 2646 gives (254016 + 1270) / 2540 = 100, so a
    // pixel size of zero or more survives the round trip. The other direction loses detail: 30
    // becomes 1 pixel, which converts back to 26.
    return LONG((LONGLONG(hm) * 96 + 1270) / 2540);
}
} // namespace plat

// Here and below, the order of the virtual methods is the order of the vtable slots. Inserting or
// reordering one changes which method a caller reaches until both sides are rebuilt.
struct IOleClientSite : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{00000118-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE SaveObject() = 0;
    virtual HRESULT STDMETHODCALLTYPE ShowObject() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL show) = 0;
    virtual HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() = 0;
};

// Inherited non-virtually by three interfaces below. A control implementing two of them holds two
// IOleWindow bases: one GetWindow body overrides both, but a cast to IOleWindow or IUnknown must
// name the path it takes.
struct IOleWindow : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{00000114-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) = 0;
    virtual HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) = 0;
};

// The container's side of in-place activation; its window is the parent of the control's.
struct IOleInPlaceSite : IOleWindow {
    static constexpr IID iid = plat::MakeGuid("{00000119-0000-0000-C000-000000000046}");
    using Base = IOleWindow;
    // A refusal is S_FALSE, which still passes SUCCEEDED, so the answer has to be compared with
    // S_OK.
    virtual HRESULT STDMETHODCALLTYPE CanInPlaceActivate() = 0;
    // Activation is reported in nested order: OnInPlaceActivate, then OnUIActivate; leaving runs
    // backwards through OnUIDeactivate and OnInPlaceDeactivate.
    virtual HRESULT STDMETHODCALLTYPE OnInPlaceActivate() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnUIActivate() = 0;
    // Where the control lies in the parent window, and what of it shows.
    virtual HRESULT STDMETHODCALLTYPE GetWindowContext(LPRECT pos, LPRECT clip) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL undoable) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() = 0;
    // A request from the control; the container settles the final position and passes it back
    // through SetObjectRects.
    virtual HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT pos) = 0;
};

struct IOleObject : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{00000112-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    // The control keeps a reference to the site, and the container one to the control. Passing
    // null at teardown breaks that cycle; otherwise neither count reaches zero.
    virtual HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) = 0;
    // The pointer comes back with a reference added, which the caller releases.
    virtual HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR app, LPCOLESTR doc) = 0;
    virtual HRESULT STDMETHODCALLTYPE Close(DWORD save) = 0;
    // pos is in pixels of the parent's client area, unlike the extents of SetExtent.
    virtual HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, const MSG* msg, IOleClientSite* site, LONG index,
                                             HWND parent, LPCRECT pos) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* clsid) = 0;
    // The result comes from the task allocator.
    virtual HRESULT STDMETHODCALLTYPE GetUserType(DWORD form, LPOLESTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) = 0;
};

struct IOleInPlaceObject : IOleWindow {
    static constexpr IID iid = plat::MakeGuid("{00000113-0000-0000-C000-000000000046}");
    using Base = IOleWindow;
    virtual HRESULT STDMETHODCALLTYPE InPlaceDeactivate() = 0;
    virtual HRESULT STDMETHODCALLTYPE UIDeactivate() = 0;
    // pos is the whole control and clip the part that may show, both in the parent's client
    // pixels. SetExtent alone does not move the window.
    virtual HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT pos, LPCRECT clip) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReactivateAndUndo() = 0;
};

struct IOleInPlaceActiveObject : IOleWindow {
    static constexpr IID iid = plat::MakeGuid("{00000117-0000-0000-C000-000000000046}");
    using Base = IOleWindow;
    // S_OK means the key was consumed; S_FALSE, also a success code, leaves the message to the
    // caller.
    virtual HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* msg) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL active) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL active) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnableModeless(BOOL enable) = 0;
};

struct IOleControl : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{B196B288-BAB4-101A-B69C-00AA00341D07}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE OnMnemonic(MSG* msg) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID id) = 0;
    // Calls nest: events resume after as many FALSE calls as there were TRUE ones.
    virtual HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL freeze) = 0;
};

// ---- Data transfer and its notifications ----

typedef WORD CLIPFORMAT;
#define CF_BITMAP 2
#define TYMED_NULL 0
#define TYMED_HGLOBAL 1
#define TYMED_ISTREAM 4
#define TYMED_GDI 16
#define ADVF_NODATA 1
#define ADVF_PRIMEFIRST 2
#define DATADIR_GET 1

// What is asked for: a clipboard format, an aspect and the medium it may travel in.
struct FORMATETC {
    CLIPFORMAT cfFormat;
    void* ptd; // target device; always null here
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
};

struct IStream;

// The data itself; with pUnkForRelease null the receiver owns what the medium holds.
struct STGMEDIUM {
    DWORD tymed;
    union {
        HBITMAP hBitmap;
        HGLOBAL hGlobal;
        IStream* pstm;
    };
    IUnknown* pUnkForRelease;
};
// Frees what the medium holds (a bitmap is deleted, a stream released).
PLATFORM_API void ReleaseStgMedium(STGMEDIUM* medium);

// A container's sink for changes of the data and of the drawing of an object.
struct IAdviseSink : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{0000010F-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    virtual void STDMETHODCALLTYPE OnDataChange(FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual void STDMETHODCALLTYPE OnViewChange(DWORD aspect, LONG index) = 0;
    virtual void STDMETHODCALLTYPE OnSave() = 0;
    virtual void STDMETHODCALLTYPE OnClose() = 0;
};

struct IEnumFORMATETC;
struct IEnumSTATDATA;

struct IDataObject : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{0000010E-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** e) = 0;
    virtual HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink,
                                              DWORD* connection) = 0;
    virtual HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** e) = 0;
};

// ---- Drawing ----

#define VIEWSTATUS_OPAQUE 1
#define VIEWSTATUS_SOLIDBKGND 2
#define HITRESULT_OUTSIDE 0
#define HITRESULT_TRANSPARENT 1
#define HITRESULT_CLOSE 2
#define HITRESULT_HIT 3

// Drawing into a device context the container owns; one advise sink hears of changes to the drawing.
struct IViewObject : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{0000010D-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG index, void* aspect_info, void* target_device,
                                           HDC target_info, HDC hdc, LPCRECTL bounds, LPCRECTL wbounds,
                                           BOOL(STDMETHODCALLTYPE* keep_going)(ULONG_PTR),
                                           ULONG_PTR keep_going_arg) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAdvise(DWORD aspects, DWORD advf, IAdviseSink* sink) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAdvise(DWORD* aspects, DWORD* advf, IAdviseSink** sink) = 0;
};

struct IViewObject2 : IViewObject {
    static constexpr IID iid = plat::MakeGuid("{00000127-0000-0000-C000-000000000046}");
    using Base = IViewObject;
    // Shares its name with IOleObject::GetExtent; in a class implementing both, the differing
    // parameters make them separate overloads, and each needs its own body.
    virtual HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG index, void* target_device,
                                                LPSIZEL size) = 0;
};

// The drawing's rectangle, whether it is opaque, and where it is hit.
struct IViewObjectEx : IViewObject2 {
    static constexpr IID iid = plat::MakeGuid("{3AF24292-0C96-11CE-A0CF-00AA00600AB8}");
    using Base = IViewObject2;
    virtual HRESULT STDMETHODCALLTYPE GetRect(DWORD aspect, RECTL* rect) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetViewStatus(DWORD* status) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryHitPoint(DWORD aspect, LPCRECT bounds, POINT at, LONG close,
                                                    DWORD* hit) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryHitRect(DWORD aspect, LPCRECT bounds, LPCRECT rect, LONG close,
                                                   DWORD* hit) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNaturalExtent(DWORD aspect, LONG index, void* target_device,
                                                       HDC target_info, void* extent_info, LPSIZEL size) = 0;
};

struct IDropTarget;

// A container without a window of its own for the control hands it its window messages.
struct IOleInPlaceObjectWindowless : IOleInPlaceObject {
    static constexpr IID iid = plat::MakeGuid("{1C2056CC-5EF4-101B-8BC8-00AA003E3B29}");
    using Base = IOleInPlaceObject;
    // S_OK when the control handled msg (result holds its answer), S_FALSE when the container should.
    virtual HRESULT STDMETHODCALLTYPE OnWindowMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget** target) = 0;
};

// ---- Persistence ----

struct LARGE_INTEGER {
    LONGLONG QuadPart;
};
struct ULARGE_INTEGER {
    ULONGLONG QuadPart;
};
#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2
#define STGM_READ 0x00000000L
#define STGM_WRITE 0x00000001L
#define STGM_READWRITE 0x00000002L
#define STGM_SHARE_EXCLUSIVE 0x00000010L
#define STGM_CREATE 0x00001000L

struct ISequentialStream : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{0C733A30-2A1C-11CE-ADE5-00AA0044773D}");
    using Base = IUnknown;
    // S_FALSE with fewer bytes than asked at the end of the stream.
    virtual HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) = 0;
    virtual HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG size, ULONG* written) = 0;
};

struct IStream : ISequentialStream {
    static constexpr IID iid = plat::MakeGuid("{0000000C-0000-0000-C000-000000000046}");
    using Base = ISequentialStream;
    virtual HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) = 0;
};

// A memory stream: `memory` must be null (a new block of its own, freed with the stream).
PLATFORM_API HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL delete_on_release, IStream** stream);

// The named streams of a storage, as far as an object saves itself into one.
struct IStorage : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{0000000B-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE CreateStream(LPCOLESTR name, DWORD mode, DWORD reserved1,
                                                   DWORD reserved2, IStream** stream) = 0;
    virtual HRESULT STDMETHODCALLTYPE OpenStream(LPCOLESTR name, void* reserved1, DWORD mode, DWORD reserved2,
                                                 IStream** stream) = 0;
};

struct IPersist : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{0000010C-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) = 0;
};

struct IPersistStream : IPersist {
    static constexpr IID iid = plat::MakeGuid("{00000109-0000-0000-C000-000000000046}");
    using Base = IPersist;
    virtual HRESULT STDMETHODCALLTYPE IsDirty() = 0;
    virtual HRESULT STDMETHODCALLTYPE Load(IStream* stream) = 0;
    virtual HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL clear_dirty) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) = 0;
};

// Writes the object's class id and then its own data; OleLoadFromStream reads both back into a new object
// (a picture, or an object of a registered class).
PLATFORM_API HRESULT OleSaveToStream(IPersistStream* object, IStream* stream);
PLATFORM_API HRESULT OleLoadFromStream(IStream* stream, REFIID riid, void** object);

// A control created without saved state is initialised by InitNew.
struct IPersistStreamInit : IPersist {
    static constexpr IID iid = plat::MakeGuid("{7FD52380-4E07-101B-AE2D-08002B2EC713}");
    using Base = IPersist;
    // The answer is in the success code: S_OK for changed, S_FALSE for unchanged, so SUCCEEDED
    // cannot tell them apart.
    virtual HRESULT STDMETHODCALLTYPE IsDirty() = 0;
    virtual HRESULT STDMETHODCALLTYPE Load(IStream* stream) = 0;
    virtual HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL clear_dirty) = 0;
    virtual HRESULT STDMETHODCALLTYPE InitNew() = 0;
};

// An object kept in a storage of the container's: its data goes into the storage's stream "Contents".
struct IPersistStorage : IPersist {
    static constexpr IID iid = plat::MakeGuid("{0000010A-0000-0000-C000-000000000046}");
    using Base = IPersist;
    virtual HRESULT STDMETHODCALLTYPE IsDirty() = 0;
    virtual HRESULT STDMETHODCALLTYPE InitNew(IStorage* storage) = 0;
    virtual HRESULT STDMETHODCALLTYPE Load(IStorage* storage) = 0;
    virtual HRESULT STDMETHODCALLTYPE Save(IStorage* storage, BOOL same_as_load) = 0;
    virtual HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage* storage) = 0;
    virtual HRESULT STDMETHODCALLTYPE HandsOffStorage() = 0;
};

// Where a property bag's reader reports what it could not read.
struct IErrorLog : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{3127CA40-446E-11CE-8135-00AA004BB851}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE AddError(LPCOLESTR property, EXCEPINFO* error) = 0;
};

// Properties by name, kept by the container. Read may answer a variant of another type than asked
// (text, for instance); the reader converts.
struct IPropertyBag : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{55272A00-42CB-11CE-8135-00AA004BB851}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) = 0;
    virtual HRESULT STDMETHODCALLTYPE Write(LPCOLESTR name, VARIANT* value) = 0;
};

struct IPersistPropertyBag : IPersist {
    static constexpr IID iid = plat::MakeGuid("{37D84F60-42CB-11CE-8135-00AA004BB851}");
    using Base = IPersist;
    // Same signature as IPersistStreamInit::InitNew, so a control with both interfaces overrides
    // both with one body. A new control gets InitNew or Load, not both.
    virtual HRESULT STDMETHODCALLTYPE InitNew() = 0;
    virtual HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog* log) = 0;
    virtual HRESULT STDMETHODCALLTYPE Save(IPropertyBag* bag, BOOL clear_dirty, BOOL save_all) = 0;
};

struct IPropertyNotifySink : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{9BFBBC02-EFF1-101A-84ED-00AA00404D00}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE OnChanged(DISPID id) = 0;
    // Asked before a change, where S_FALSE forbids it; OnChanged follows once the new value is in
    // place.
    virtual HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID id) = 0;
};

// Siting in one call: the client site, the sinks and the view's advise sink in, the control's status and
// cookies out.
struct QACONTAINER {
    ULONG cbSize;
    IOleClientSite* pClientSite;
    IPropertyNotifySink* pPropertyNotifySink;
    IUnknown* pUnkEventSink;            // advised on the control's default source
    IAdviseSink* pAdviseSink = nullptr; // set as the view's advise sink
};
struct QACONTROL {
    ULONG cbSize;
    DWORD dwMiscStatus;
    // Identifies the connection made for pUnkEventSink, as the next field does for
    // pPropertyNotifySink; the container needs each one to unadvise later.
    DWORD dwEventCookie;
    DWORD dwPropNotifyCookie;
};

struct IQuickActivate : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{CF51ED10-62FE-11CF-BF86-00A0C9034836}");
    using Base = IUnknown;
    // Stands in for separate SetClientSite and advise calls, but does not initialise the control:
    // InitNew or Load still has to follow.
    virtual HRESULT STDMETHODCALLTYPE QuickActivate(QACONTAINER* container, QACONTROL* control) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetContentExtent(LPSIZEL size) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetContentExtent(LPSIZEL size) = 0;
};

// A counted array of GUIDs; pElems comes from the task allocator.
struct CAUUID {
    // Counts elements, not bytes: two pages mean 2 here and 32 bytes at pElems, which the caller
    // frees.
    ULONG cElems;
    GUID* pElems;
};

struct ISpecifyPropertyPages : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{B196B28B-BAB4-101A-B69C-00AA00341D07}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) = 0;
};

inline constexpr IID IID_IOleClientSite = IOleClientSite::iid;
inline constexpr IID IID_IOleWindow = IOleWindow::iid;
inline constexpr IID IID_IOleInPlaceSite = IOleInPlaceSite::iid;
inline constexpr IID IID_IOleObject = IOleObject::iid;
inline constexpr IID IID_IOleInPlaceObject = IOleInPlaceObject::iid;
inline constexpr IID IID_IOleInPlaceActiveObject = IOleInPlaceActiveObject::iid;
inline constexpr IID IID_IOleControl = IOleControl::iid;
inline constexpr IID IID_IViewObject = IViewObject::iid;
inline constexpr IID IID_IViewObject2 = IViewObject2::iid;
inline constexpr IID IID_IViewObjectEx = IViewObjectEx::iid;
inline constexpr IID IID_IOleInPlaceObjectWindowless = IOleInPlaceObjectWindowless::iid;
inline constexpr IID IID_IAdviseSink = IAdviseSink::iid;
inline constexpr IID IID_IDataObject = IDataObject::iid;
inline constexpr IID IID_ISequentialStream = ISequentialStream::iid;
inline constexpr IID IID_IStream = IStream::iid;
inline constexpr IID IID_IStorage = IStorage::iid;
inline constexpr IID IID_IPersist = IPersist::iid;
inline constexpr IID IID_IPersistStream = IPersistStream::iid;
inline constexpr IID IID_IPersistStreamInit = IPersistStreamInit::iid;
inline constexpr IID IID_IPersistStorage = IPersistStorage::iid;
inline constexpr IID IID_IPersistPropertyBag = IPersistPropertyBag::iid;
inline constexpr IID IID_IPropertyBag = IPropertyBag::iid;
inline constexpr IID IID_IErrorLog = IErrorLog::iid;
inline constexpr IID IID_IPropertyNotifySink = IPropertyNotifySink::iid;
inline constexpr IID IID_IQuickActivate = IQuickActivate::iid;
inline constexpr IID IID_ISpecifyPropertyPages = ISpecifyPropertyPages::iid;
