// The interfaces between a control and its container: siting, in-place activation, sizing, drawing,
// persistence as far as a new control is initialised, quick activation, property notification and
// property pages. Each carries the methods our containers (ctlsite.h) and controls (comctl.h) call.
#pragma once

#include "platform/com.h"
#include "platform/user_defs.h"

// Width and height without a position; the extent calls below carry it in hundredths of a
// millimetre, so a pixel size has to be converted before it goes in.
struct SIZEL {
    LONG cx;
    LONG cy;
};
typedef SIZEL* LPSIZEL;
// Same four edges as RECT but a distinct type, so a RECT pointer does not convert to LPCRECTL
// without a cast.
struct RECTL {
    LONG left, top, right, bottom;
};
typedef const RECTL* LPCRECTL;

#define DVASPECT_CONTENT 1
#define OLEIVERB_PRIMARY 0
// Verbs below zero have meanings fixed by OLE; zero and above belong to the object. The
// parentheses keep the minus sign attached when the macro is used inside a larger expression.
#define OLEIVERB_SHOW (-1)
#define OLEIVERB_HIDE (-3)
#define OLEIVERB_UIACTIVATE (-4)
#define OLEIVERB_INPLACEACTIVATE (-5)
#define OLECLOSE_SAVEIFDIRTY 0
#define OLECLOSE_NOSAVE 1
#define USERCLASSTYPE_FULL 1
#define USERCLASSTYPE_SHORT 2
// The OLEMISC values are single bits to be combined and tested with &: inside-out plus
// activate-when-visible is 0x80 | 0x100 = 0x180.
#define OLEMISC_RECOMPOSEONRESIZE 0x1
#define OLEMISC_CANTLINKINSIDE 0x10
#define OLEMISC_INSIDEOUT 0x80
#define OLEMISC_ACTIVATEWHENVISIBLE 0x100
// A control with this bit expects SetClientSite before InitNew or Load, because it reads from its
// site while initialising.
#define OLEMISC_SETCLIENTSITEFIRST 0x20000
// The literal is above 0x7FFFFFFF and therefore unsigned; the cast makes it a negative HRESULT,
// which is what failure tests look for.
#define OLE_E_NOT_INPLACEACTIVE ((HRESULT)0x80040010)
#define OLE_E_BLANK ((HRESULT)0x80040007)
#define DV_E_DVASPECT ((HRESULT)0x8004006B)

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

// Drawing into a device context the container owns.
struct IViewObject : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{0000010D-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    // keep_going may be null; otherwise a long drawing calls it with keep_going_arg and stops when
    // it returns FALSE.
    virtual HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG index, void* aspect_info, void* target_device,
                                           HDC target_info, HDC hdc, LPCRECTL bounds, LPCRECTL wbounds,
                                           BOOL(STDMETHODCALLTYPE* keep_going)(ULONG_PTR),
                                           ULONG_PTR keep_going_arg) = 0;
};

struct IViewObject2 : IViewObject {
    static constexpr IID iid = plat::MakeGuid("{00000127-0000-0000-C000-000000000046}");
    using Base = IViewObject;
    // Shares its name with IOleObject::GetExtent; in a class implementing both, the differing
    // parameters make them separate overloads, and each needs its own body.
    virtual HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG index, void* target_device,
                                                LPSIZEL size) = 0;
};

struct IPersist : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{0000010C-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) = 0;
};

struct IStream; // no stream is ever passed here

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

struct IPropertyBag;
struct IErrorLog;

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

// Siting in one call: the client site and the event sink in, the control's status and cookies out.
struct QACONTAINER {
    // The caller sets this to the structure's size before the call, in QACONTROL as well.
    ULONG cbSize;
    IOleClientSite* pClientSite;
    IPropertyNotifySink* pPropertyNotifySink;
    IUnknown* pUnkEventSink; // advised on the control's default source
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

// Conventional names for the same values; inline gives each constant one definition across all
// sources that include the header.
inline constexpr IID IID_IOleClientSite = IOleClientSite::iid;
inline constexpr IID IID_IOleWindow = IOleWindow::iid;
inline constexpr IID IID_IOleInPlaceSite = IOleInPlaceSite::iid;
inline constexpr IID IID_IOleObject = IOleObject::iid;
inline constexpr IID IID_IOleInPlaceObject = IOleInPlaceObject::iid;
inline constexpr IID IID_IOleInPlaceActiveObject = IOleInPlaceActiveObject::iid;
inline constexpr IID IID_IOleControl = IOleControl::iid;
inline constexpr IID IID_IViewObject = IViewObject::iid;
inline constexpr IID IID_IViewObject2 = IViewObject2::iid;
inline constexpr IID IID_IPersist = IPersist::iid;
inline constexpr IID IID_IPersistStreamInit = IPersistStreamInit::iid;
inline constexpr IID IID_IPersistPropertyBag = IPersistPropertyBag::iid;
inline constexpr IID IID_IPropertyNotifySink = IPropertyNotifySink::iid;
inline constexpr IID IID_IQuickActivate = IQuickActivate::iid;
inline constexpr IID IID_ISpecifyPropertyPages = ISpecifyPropertyPages::iid;
