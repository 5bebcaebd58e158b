// The container side of one hosted control, shared by every host (CWnd::CreateControl, the "AtlAxWin"
// host window): it sites the control in a parent window, activates it in place, moves, draws and closes
// it, all through the control's OLE interfaces:
//
//   IQuickActivate::QuickActivate (client site and event sink), or IOleObject::SetClientSite and an
//   Advise on the default source that IProvideClassInfo2 names; IPersistStreamInit::InitNew (or
//   IPersistPropertyBag::InitNew); IOleObject::SetExtent; IOleObject::DoVerb(OLEIVERB_INPLACEACTIVATE),
//   during which the control asks this site for the parent window and its place; IOleWindow::GetWindow.
//   Move: IOleInPlaceObject::SetObjectRects. Draw: IViewObject::Draw. Close: InPlaceDeactivate,
//   IOleObject::Close, Unadvise, SetClientSite(null).
//
// A control without IOleObject gets a hidden placeholder window, so the id still names a child.
#pragma once

#include "platform/comobj.h"
#include "platform/ole.h"

#include <functional>
#include <string>

namespace plat {

class PLATFORM_API ControlSite final : public IOleClientSite, public IOleInPlaceSite {
public:
    // An event of the control's default source: its dispatch id and arguments.
    using EventHandler = std::function<HRESULT(DISPID id, DISPPARAMS& params)>;

    // A new site with one reference, which the host keeps until it calls Close and Release.
    static ControlSite* New();

    // Creates the control by class id, or by text ("{...}" or a ProgID), and sites it.
    HRESULT Create(REFCLSID clsid, HWND parent, const RECT& rect, UINT id, DWORD style,
                   EventHandler events = {});
    HRESULT Create(const std::string& name, HWND parent, const RECT& rect, UINT id, DWORD style,
                   EventHandler events = {});
    // Sites a control made elsewhere; its window (or the placeholder) becomes a child of parent with id
    // and, when style has WS_VISIBLE, is shown.
    HRESULT Attach(IUnknown* control, HWND parent, const RECT& rect, UINT id, DWORD style,
                   EventHandler events = {});

    // The control's new place in the parent window.
    void Move(const RECT& rect);
    // Draws the control into hdc at bounds (for a control that draws without a window, or a snapshot).
    HRESULT Draw(HDC hdc, const RECT& bounds);
    // Deactivates, closes and lets go of the control; the site can be sited again.
    void Close();

    IUnknown* Control() const { return control_.Get(); }
    HWND Window() const { return window_; }
    // The placeholder window is the site's own; a control's window is the control's.
    bool HasPlaceholder() const { return placeholder_; }

    // IUnknown.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IOleClientSite.
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
    // IOleWindow and IOleInPlaceSite.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(LPRECT pos, LPRECT clip) override;
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT pos) override;

private:
    ControlSite();
    ~ControlSite();
    class Sink;

    std::atomic<ULONG> refs_{1};
    ComPtr<IUnknown> control_;
    HWND parent_ = nullptr;
    HWND window_ = nullptr;
    RECT rect_{};
    bool placeholder_ = false;
    bool active_ = false;
    Sink* sink_ = nullptr;
    DWORD cookie_ = 0;
    IID source_{};
};

} // namespace plat
