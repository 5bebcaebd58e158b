// The stock property pages: a child dialog each, editing the properties of one declared type (OLE_COLOR,
// IPictureDisp) that the objects' type information names, written back through IDispatch on Apply.
#pragma once

#include "platform/comobj.h"
#include "platform/comutil.h"
#include "platform/dialog.h"
#include "platform/olectl.h"

#include <string>
#include <vector>

namespace plat {

// A property a page edits: its dispatch id, its name and whether it is put by reference.
struct PageProperty {
    DISPID id;
    std::string name;
    bool by_ref;
};

// The properties of d whose put takes a parameter of the declared type `type`, in declaration order
// (the interface's own first, then its parents').
std::vector<PageProperty> PropertiesOfType(IDispatch* d, const char* type);

class StockPage : public IPropertyPage {
public:
    StockPage(const StockPage&) = delete;
    StockPage& operator=(const StockPage&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite* site) override;
    HRESULT STDMETHODCALLTYPE Activate(HWND parent, LPCRECT rect, BOOL modal) override;
    HRESULT STDMETHODCALLTYPE Deactivate() override;
    HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO* info) override;
    HRESULT STDMETHODCALLTYPE SetObjects(ULONG count, IUnknown** objects) override;
    HRESULT STDMETHODCALLTYPE Show(UINT show) override;
    HRESULT STDMETHODCALLTYPE Move(LPCRECT rect) override;
    HRESULT STDMETHODCALLTYPE IsPageDirty() override { return dirty_ ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE Apply() override;
    HRESULT STDMETHODCALLTYPE Help(LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) override { return S_FALSE; }

protected:
    StockPage(const DialogTemplate& dialog, const char* title, const char* type);
    virtual ~StockPage();

    // The page's dialog was made: fill it from the properties' current values.
    virtual void OnInit() = 0;
    virtual void OnCommand(int id, int code) = 0;
    virtual void OnDrawItem(DRAWITEMSTRUCT*) {}
    // The edited value of property index, or VT_EMPTY when it was not changed.
    virtual VARIANT PendingValue(size_t index) = 0;
    virtual void Applied() = 0;

    HWND Window() const { return hwnd_; }
    const std::vector<PageProperty>& Properties() const { return props_; }
    // The selected property's index in the list, or -1.
    int Selected() const;
    // The property's value on the first object (a reference for an object value).
    VARIANT CurrentValue(size_t index) const;
    void MarkDirty();

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    std::atomic<ULONG> refs_{0};
    const DialogTemplate& dialog_;
    const char* title_;
    const char* type_;
    ComPtr<IPropertyPageSite> site_;
    std::vector<ComPtr<IDispatch>> objects_;
    std::vector<PageProperty> props_;
    HWND hwnd_ = nullptr;
    bool dirty_ = false;
};

// The platform's own page of that class id (one reference), or null.
IPropertyPage* NewStockPage(REFCLSID clsid);
IPropertyPage* NewColorPage();
IPropertyPage* NewPicturePage();

} // namespace plat
