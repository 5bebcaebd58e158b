// What the stock pages share: finding their properties in the type information, their child dialog, and
// writing the edited values back through IDispatch.
#include "ole/pages.h"

#include "platform/comctl.h"
#include "platform/comtypes.h"

#include <algorithm>

namespace plat {

namespace {

// The name of the declared type of a function's last parameter, or empty.
std::string LastParamType(ITypeInfo* t, const FUNCDESC& f) {
    // A put's new value is its last parameter. An empty result matches no page's type, so such a
    // function is passed over.
    if (f.cParams < 1) return {};
    HREFTYPE ref = f.lprgelemdescParam[f.cParams - 1].tdesc.hreftype;
    ComPtr<ITypeInfo> type;
    if (!ref || FAILED(t->GetRefTypeInfo(ref, type.ReleaseAndGetAddressOf()))) return {};
    Bstr name;
    // MEMBERID_NIL asks for the name of the type itself rather than of a member.
    type->GetDocumentation(MEMBERID_NIL, name.ReleaseAndGetAddressOf(), nullptr, nullptr, nullptr);
    return name.Cp936();
}

void AddProperty(std::vector<PageProperty>* props, ITypeInfo* t, const FUNCDESC& f) {
    // A property may declare both a put and a putref. They share one dispatch id and become one
    // entry, and by_ref stays set once either of them is by reference.
    bool by_ref = f.invkind == INVOKE_PROPERTYPUTREF;
    for (PageProperty& p : *props)
        if (p.id == f.memid) {
            p.by_ref |= by_ref;
            return;
        }
    Bstr name;
    UINT count = 0;
    BSTR names[1] = {};
    // GetNames hands over a string the caller must free, so it is attached rather than copied.
    // Without a name the property is still listed, with empty text.
    if (SUCCEEDED(t->GetNames(f.memid, names, 1, &count)) && count == 1) name = Bstr::Attach(names[0]);
    props->push_back({f.memid, name.Cp936(), by_ref});
}

} // namespace

std::vector<PageProperty> PropertiesOfType(IDispatch* d, const char* type) {
    std::vector<PageProperty> props;
    ComPtr<ITypeInfo> t;
    // An object without type information gives an empty list, not an error.
    if (!d || FAILED(d->GetTypeInfo(0, LOCALE_USER_DEFAULT, t.ReleaseAndGetAddressOf()))) return props;
    ForEachFunction(t.Get(), [&](ITypeInfo* owner, const FUNCDESC& f) {
        bool put = f.invkind == INVOKE_PROPERTYPUT || f.invkind == INVOKE_PROPERTYPUTREF;
        if (put && LastParamType(owner, f) == type) AddProperty(&props, owner, f);
    });
    return props;
}

// The template, title and type name are kept by reference or pointer, so they must outlive the
// page; constants and literals do.
StockPage::StockPage(const DialogTemplate& dialog, const char* title, const char* type)
    : dialog_(dialog), title_(title), type_(type) {}

StockPage::~StockPage() {
    if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

HRESULT StockPage::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IPropertyPage) return E_NOINTERFACE;
    *ppv = static_cast<IPropertyPage*>(this);
    AddRef();
    return S_OK;
}

ULONG StockPage::Release() {
    // The result is kept in a local because refs_ no longer exists after the delete.
    ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
}

HRESULT StockPage::SetPageSite(IPropertyPageSite* site) {
    site_ = site;
    return S_OK;
}

HRESULT StockPage::SetObjects(ULONG count, IUnknown** objects) {
    if (count && !objects) return E_POINTER;
    // Clearing comes first, so a call with a count of zero simply releases the old objects, as the
    // frame does when it closes.
    objects_.clear();
    props_.clear();
    for (ULONG i = 0; i < count; ++i) {
        ComPtr<IDispatch> d;
        // Null entries and objects without IDispatch are skipped; the page works on the rest.
        if (objects[i] && SUCCEEDED(d.QueryFrom(objects[i]))) objects_.push_back(d);
    }
    // The first object names the properties; the others are expected to have the same.
    if (!objects_.empty()) props_ = PropertiesOfType(objects_.front().Get(), type_);
    return S_OK;
}

HRESULT StockPage::GetPageInfo(PROPPAGEINFO* info) {
    if (!info) return E_POINTER;
    // The template is measured in dialog units, and the site needs pixels to size its window.
    RECT du{0, 0, dialog_.cx, dialog_.cy};
    RECT px = DialogUnitsToPixels(dialog_, du);
    *info = PROPPAGEINFO{sizeof(PROPPAGEINFO), nullptr, SIZE{px.right, px.bottom}, nullptr, nullptr, 0};
    // The title is a task-memory string that the caller frees, as Frame::Add does.
    return StringToTaskMemory(title_, &info->pszTitle);
}

INT_PTR CALLBACK StockPage::DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        auto* page = reinterpret_cast<StockPage*>(lp);
        ::SetWindowLongPtr(hwnd, DWLP_USER, lp);
        // Set while the dialog is still being created, so OnInit can already use Window() and
        // Selected().
        page->hwnd_ = hwnd;
        // The list must stay unsorted, as the row number is used as the index into props_.
        for (const PageProperty& p : page->props_)
            ::SendDlgItemMessage(hwnd, kPagePropertyList, LB_ADDSTRING, 0, LPARAM(p.name.c_str()));
        ::SendDlgItemMessage(hwnd, kPagePropertyList, LB_SETCURSEL, 0, 0);
        page->OnInit();
        // FALSE keeps the dialog manager from moving the focus into the page.
        return FALSE;
    }
    auto* page = reinterpret_cast<StockPage*>(::GetWindowLongPtr(hwnd, DWLP_USER));
    if (!page) return FALSE;
    switch (msg) {
    case WM_COMMAND: page->OnCommand(LOWORD(wp), HIWORD(wp)); return TRUE;
    case WM_DRAWITEM: page->OnDrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lp)); return TRUE;
    // The window may be destroyed by its parent rather than by Deactivate; clearing the handle
    // here covers both.
    case WM_NCDESTROY: page->hwnd_ = nullptr; return FALSE;
    default: return FALSE;
    }
}

HRESULT StockPage::Activate(HWND parent, LPCRECT rect, BOOL) {
    if (!rect) return E_POINTER;
    // A page has one window at a time: Deactivate must come before a second Activate.
    if (hwnd_) return E_UNEXPECTED;
    // DialogProc stores the new handle in hwnd_ during this call, which is why the move below can
    // use it.
    if (!::CreateDialogIndirectParam(nullptr, &dialog_, parent, &StockPage::DialogProc,
                                     reinterpret_cast<LPARAM>(this)))
        return E_OUTOFMEMORY;
    ::MoveWindow(hwnd_, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, FALSE);
    return S_OK;
}

HRESULT StockPage::Deactivate() {
    if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
    hwnd_ = nullptr;
    return S_OK;
}

HRESULT StockPage::Show(UINT show) {
    if (!hwnd_) return E_UNEXPECTED;
    ::ShowWindow(hwnd_, int(show));
    return S_OK;
}

HRESULT StockPage::Move(LPCRECT rect) {
    if (!rect) return E_POINTER;
    if (hwnd_)
        ::MoveWindow(hwnd_, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
    return S_OK;
}

int StockPage::Selected() const {
    // Before the dialog exists the first property counts as selected.
    if (!hwnd_) return props_.empty() ? -1 : 0;
    LRESULT i = ::SendDlgItemMessage(hwnd_, kPagePropertyList, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL answers -1 when nothing is selected, and that is passed on as -1.
    return i >= 0 && size_t(i) < props_.size() ? int(i) : -1;
}

// The caller owns the returned variant and must clear it.
VARIANT StockPage::CurrentValue(size_t index) const {
    VARIANT v;
    VariantInit(&v);
    if (objects_.empty() || index >= props_.size()) return v;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    objects_.front()->Invoke(props_[index].id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &v,
                             nullptr, nullptr);
    return v;
}

void StockPage::MarkDirty() {
    dirty_ = true;
    if (site_) site_->OnStatusChange(PROPPAGESTATUS_DIRTY | PROPPAGESTATUS_VALIDATE);
}

// Every changed property to every object, as a late-bound put.
HRESULT StockPage::Apply() {
    HRESULT result = S_OK;
    for (size_t i = 0; i < props_.size(); ++i) {
        VARIANT v = PendingValue(i);
        if (v.vt == VT_EMPTY) continue;
        // Automation expects the new value of a put to be a named argument with this id: one
        // argument, and that one named.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params{&v, &named, 1, 1};
        WORD kind = props_[i].by_ref ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
        for (const auto& object : objects_) {
            HRESULT hr = object->Invoke(props_[i].id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params, nullptr,
                                        nullptr, nullptr);
            // One failing object does not stop the others; the last failure is what the caller
            // gets.
            if (FAILED(hr)) result = hr;
        }
        VariantClear(&v);
    }
    dirty_ = false;
    // Comes after the loop because Applied drops the pending values that PendingValue has just
    // been reading.
    Applied();
    return result;
}

IPropertyPage* NewStockPage(REFCLSID clsid) {
    IPropertyPage* page = nullptr;
    if (clsid == CLSID_StockColorPage) page = NewColorPage();
    if (clsid == CLSID_StockPicturePage) page = NewPicturePage();
    // The makers return a page with no references, so this one belongs to the caller. For an
    // unknown class id the result is null and the frame turns to COM.
    if (page) page->AddRef();
    return page;
}

} // namespace plat
