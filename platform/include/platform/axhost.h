// The control host window class "AtlAxWin": a child window that creates a COM control in itself and hands it
// out. Its creation text, when not empty, is the ProgID or "{class id}" of the control to create; otherwise
// the control is created later through the window's IAxWinHostWindow (AtlAxGetHost).
//
//   HWND host = CreateWindowEx(0, "AtlAxWin", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, id, 0, 0);
//   ComPtr<IUnknown> unk;
//   AtlAxGetHost(host, unk.ReleaseAndGetAddressOf());
//   auto ax = unk.As<IAxWinHostWindow>();
//   ax->CreateControl(u"Felto.Poke", host, nullptr);
//   ComPtr<ICardPictureControl> poke;
//   ax->QueryControl(ICardPictureControl::iid, poke.PutVoid());
//
// The control is sited through the shared container site (ctlsite.h): activated in place, its window a child
// filling the host's client area and resized with it. The host holds the control until its window is
// destroyed.
#pragma once

#include "platform/com.h"

#define ATLAXWIN_CLASS "AtlAxWin"

struct IStream; // never read: controls start from their defaults

struct IAxWinHostWindow : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{B6EA2050-048A-11D1-82B9-00C04FB9942E}");
    using Base = IUnknown;
    // Creates the control named by ProgID or "{class id}" in hwnd (the host's own window), replacing any
    // control it held.
    virtual HRESULT STDMETHODCALLTYPE CreateControl(LPCOLESTR name, HWND hwnd, IStream* stream) = 0;
    // As CreateControl; also hands out the control's IUnknown (when control is not null) and, when sink is
    // not null, connects it to the control's connection point for advise_iid.
    virtual HRESULT STDMETHODCALLTYPE CreateControlEx(LPCOLESTR name, HWND hwnd, IStream* stream,
                                                      IUnknown** control, REFIID advise_iid,
                                                      IUnknown* sink) = 0;
    // Hosts a control made elsewhere.
    virtual HRESULT STDMETHODCALLTYPE AttachControl(IUnknown* control, HWND hwnd) = 0;
    // The hosted control's interface riid; E_FAIL when no control is hosted.
    virtual HRESULT STDMETHODCALLTYPE QueryControl(REFIID riid, void** ppv) = 0;
};
typedef IAxWinHostWindow* LPAXWINHOSTWINDOW;

// Registers the class; it is registered when the platform loads, so this only answers TRUE.
PLATFORM_API BOOL AtlAxWinInit();
// The host object of an "AtlAxWin" window (E_FAIL for any other window); the caller releases it.
PLATFORM_API HRESULT AtlAxGetHost(HWND hwnd, IUnknown** host);
// The control hosted in an "AtlAxWin" window (E_FAIL when none); the caller releases it.
PLATFORM_API HRESULT AtlAxGetControl(HWND hwnd, IUnknown** control);

namespace plat {
// Within a parent's paint, on its paint context `dc`: the controls hosted in its visible "AtlAxWin" children
// whose windows have something to paint are drawn through their views in the same pass, bottom-most first
// as their own paints would come, and their windows validated (PaintChildOn). Windows with children of
// their own are left to their paints.
PLATFORM_API void PaintHostedControls(HWND parent, HDC dc);
} // namespace plat
