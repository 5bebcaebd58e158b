/*
 * Tests a control the way a container would use it. ExpectContainerParts leads: it creates the
 * control, checks its interfaces, sites it in a RecordingContainer and applies the case's change,
 * so that the round trips that follow carry changed state. Each round trip saves the control,
 * loads the result into a new one and compares the two; drawing, bitmap data and connection points
 * come after, and the calls recorded on the way are returned. ExpectInvokeRefusesBadArguments
 * stands apart and drives a dispatch interface from its type information, with one bad argument at
 * a time.
 */
#include "testing/control_checks.h"

#include <platform/gdi.h>
#include <platform/gdi_image.h>
#include <platform/registry.h>
#include <platform/resource.h>
#include <platform/surface.h>
#include <platform/uitest.h>

#include <algorithm>
#include <cstdlib>

namespace plat::test {

namespace {

std::string Hex(const GUID& g) {
    return GuidToString(g);
}

// A failed creation is recorded but does not stop the test, so callers check for null before going
// on.
ComPtr<IUnknown> Make(const CLSID& clsid) {
    ComPtr<IUnknown> u;
    EXPECT_EQ(u.CreateInstance(clsid), S_OK);
    return u;
}

// What the control draws through IViewObject at w x h, on white.
Surface Drawn(IUnknown* control, int w, int h) {
    Surface s;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    // Made from the screen context, not mem: a new memory context holds a monochrome bitmap, and
    // one compatible with it would lose the colours.
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, w, h);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    // Gives pixels the control leaves untouched a known value, so that two drawings can be
    // compared.
    FillSolidRect(mem, RECT{0, 0, w, h}, RGB(255, 255, 255));
    auto view = ComPtr<IUnknown>(control).As<IViewObjectEx>();
    RECTL bounds{0, 0, w, h};
    EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, mem, &bounds, nullptr, nullptr, 0),
              S_OK);
    ::SelectObject(mem, old);
    // Read after the old bitmap is back in the context; a bitmap still selected cannot be deleted
    // properly.
    CopyBitmapPixels(bmp, &s);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    return s;
}

void ExpectInterfaces(IUnknown* control) {
    const struct {
        const char* name;
        IID iid;
    } parts[] = {
        {"IDispatch", IID_IDispatch},
        {"IViewObjectEx", IID_IViewObjectEx},
        {"IViewObject2", IID_IViewObject2},
        {"IViewObject", IID_IViewObject},
        {"IOleInPlaceObjectWindowless", IID_IOleInPlaceObjectWindowless},
        {"IOleInPlaceObject", IID_IOleInPlaceObject},
        {"IOleWindow", IID_IOleWindow},
        {"IOleInPlaceActiveObject", IID_IOleInPlaceActiveObject},
        {"IOleControl", IID_IOleControl},
        {"IOleObject", IID_IOleObject},
        {"IPersistStreamInit", IID_IPersistStreamInit},
        {"IPersist", IID_IPersist},
        {"ISupportErrorInfo", IID_ISupportErrorInfo},
        {"IConnectionPointContainer", IID_IConnectionPointContainer},
        {"ISpecifyPropertyPages", IID_ISpecifyPropertyPages},
        {"IQuickActivate", IID_IQuickActivate},
        {"IPersistStorage", IID_IPersistStorage},
        {"IDataObject", IID_IDataObject},
        {"IProvideClassInfo", IID_IProvideClassInfo},
        {"IProvideClassInfo2", IID_IProvideClassInfo2},
        {"IPersistPropertyBag", IID_IPersistPropertyBag},
    };
    // Interface pointers of one object may differ, but COM requires that asking any of them for
    // IUnknown gives the same pointer. That is what the loop compares.
    ComPtr<IUnknown> identity;
    control->QueryInterface(IID_IUnknown, identity.PutVoid());
    for (const auto& p : parts) {
        ComPtr<IUnknown> itf;
        EXPECT_EQ(control->QueryInterface(p.iid, itf.PutVoid()), S_OK) << p.name;
        if (!itf) continue;
        ComPtr<IUnknown> back;
        itf->QueryInterface(IID_IUnknown, back.PutVoid());
        EXPECT_EQ(back.Get(), identity.Get()) << p.name << " answers for the same object";
    }
}

// Saves with save, loads a new control with load, saves that one again: both saves must agree.
template <class Save, class Load, class Same>
void ExpectRoundTrip(const ContainerCase& c, IUnknown* saved, const char* how, Save save, Load load,
                     Same same_bytes) {
    // Names the way of saving in each failure message, as the three ways share this code.
    SCOPED_TRACE(how);
    auto first = save(saved);
    ComPtr<IUnknown> fresh = Make(c.clsid);
    if (!fresh) return;
    RecordingContainer container(c.size.cx + 20, c.size.cy + 20);
    // Passing a load function makes Site skip InitNew and SetExtent, so the extent compared below
    // can come only from the control or its saved state. A failed assertion leaves just this
    // function; the caller goes on with the next way of saving.
    ASSERT_EQ(container.Site(fresh.Get(), RECT{0, 0, c.size.cx, c.size.cy},
                             [&] { return load(fresh.Get(), first); }),
              S_OK);
    SIZEL a{}, b{};
    ComPtr<IUnknown>(saved).As<IOleObject>()->GetExtent(DVASPECT_CONTENT, &a);
    fresh.As<IOleObject>()->GetExtent(DVASPECT_CONTENT, &b);
    EXPECT_EQ(a.cx, b.cx);
    EXPECT_EQ(a.cy, b.cy);
    // Asked before the control is saved again, since a save that clears the dirty flag would hide
    // a wrong answer.
    EXPECT_EQ(fresh.As<IPersistStreamInit>()->IsDirty(), S_FALSE) << "a loaded control has nothing to save";
    same_bytes(first, save(fresh.Get()));
    // The case's own comparison runs while the new control is still sited and active.
    if (c.same) c.same(saved, fresh.Get());
    container.Close();
}

ComPtr<IStream> NewStream() {
    ComPtr<IStream> s;
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, s.ReleaseAndGetAddressOf()), S_OK);
    return s;
}

} // namespace

// Reads the registered "path, id" text and measures the bitmap it names. A missing key, malformed
// text or failed load gives a size of 0 x 0.
SIZE ToolboxBitmapSize(const CLSID& clsid) {
    char value[512] = {};
    LONG size = sizeof value;
    std::string key = "CLSID\\" + GuidToString(clsid) + "\\ToolboxBitmap32";
    if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return {};
    std::string text = value;
    // The last separator is the one that counts, as a path may contain ", " itself: "a, b.dll, 7"
    // gives the path "a, b.dll" and the id 7, which starts two characters past the comma.
    size_t comma = text.rfind(", ");
    if (comma == std::string::npos) return {};
    ComPtr<IClassFactory> factory; // loads the library
    if (FAILED(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.PutVoid())))
        return {};
    HMODULE module = LoadLibraryEx(text.substr(0, comma).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HBITMAP bmp = module ? LoadBitmap(module, MAKEINTRESOURCE(std::atoi(text.c_str() + comma + 2))) : nullptr;
    // Stays zeroed if the module or the bitmap cannot be loaded.
    BITMAP bm{};
    if (bmp) GetObject(bmp, sizeof bm, &bm);
    if (bmp) DeleteObject(bmp);
    if (module) FreeLibrary(module);
    return SIZE{bm.bmWidth, bm.bmHeight};
}

ComPtr<IStream> StreamOf(const std::vector<uint8_t>& bytes) {
    ComPtr<IStream> s = NewStream();
    if (!bytes.empty()) s->Write(bytes.data(), ULONG(bytes.size()), nullptr);
    // Writing leaves the position at the end, where a Load would find nothing to read.
    s->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    return s;
}

// Reads the whole stream from its start, wherever its position was, and leaves it at the start
// again.
std::vector<uint8_t> StreamBytes(IStream* stream) {
    std::vector<uint8_t> bytes;
    stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    uint8_t chunk[512];
    ULONG n = 0;
    // The end shows as a count of 0, not as an error, because S_FALSE is a success code too. A
    // stream of 1000 bytes comes as 512, then 488, then 0.
    while (SUCCEEDED(stream->Read(chunk, sizeof chunk, &n)) && n > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    return bytes;
}

std::vector<std::string> ExpectContainerParts(const ContainerCase& c) {
    ComPtr<IUnknown> control = Make(c.clsid);
    if (!control) return {};
    ExpectInterfaces(control.Get());
    RecordingContainer container(c.size.cx + 20, c.size.cy + 20);
    EXPECT_EQ(container.Site(control.Get(), RECT{0, 0, c.size.cx, c.size.cy}), S_OK);
    // Exactly one call is expected: activating twice fails as surely as not asking.
    EXPECT_EQ(container.CallsStartingWith("CanInPlaceActivate").size(), 1u);
    EXPECT_EQ(container.CallsStartingWith("ShowObject").size(), 1u);
    HWND window = nullptr;
    EXPECT_EQ(control.As<IOleWindow>()->GetWindow(&window), S_OK);
    EXPECT_EQ(::GetParent(window), container.Window());
    PumpMessages();

    if (c.change) c.change(control.Get());

    // Saved three ways, each loaded into a new control that saves the same again.
    ExpectRoundTrip(
        c, control.Get(), "stream",
        [](IUnknown* u) {
            // This save passes TRUE for clearing the dirty flag, which the IsDirty check after
            // this round trip depends on.
            ComPtr<IStream> s = NewStream();
            EXPECT_EQ(ComPtr<IUnknown>(u).As<IPersistStreamInit>()->Save(s.Get(), TRUE), S_OK);
            return StreamBytes(s.Get());
        },
        [](IUnknown* u, const std::vector<uint8_t>& bytes) {
            return ComPtr<IUnknown>(u).As<IPersistStreamInit>()->Load(StreamOf(bytes).Get());
        },
        [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) { EXPECT_EQ(a, b); });
    EXPECT_EQ(control.As<IPersistStreamInit>()->IsDirty(), S_FALSE) << "saving with clear_dirty cleans";
    ExpectRoundTrip(
        c, control.Get(), "storage",
        [](IUnknown* u) {
            MemoryStorage storage;
            EXPECT_EQ(ComPtr<IUnknown>(u).As<IPersistStorage>()->Save(&storage, FALSE), S_OK);
            EXPECT_EQ(storage.streams.count(u"Contents"), 1u);
            // Looked up again before indexing: operator[] would insert a null stream for a missing
            // name, and StreamBytes would then call through it.
            return storage.streams.count(u"Contents") ? StreamBytes(storage.streams[u"Contents"].Get())
                                                      : std::vector<uint8_t>{};
        },
        [](IUnknown* u, const std::vector<uint8_t>& bytes) {
            // Lives only for this call, and its AddRef keeps nothing alive, so the control must be
            // done with the storage when Load returns.
            MemoryStorage storage;
            ComPtr<IStream> s;
            storage.CreateStream(u"Contents", STGM_CREATE, 0, 0, s.ReleaseAndGetAddressOf());
            // Leaves the shared stream at its end; OpenStream rewinds it before the control reads.
            s->Write(bytes.data(), ULONG(bytes.size()), nullptr);
            return ComPtr<IUnknown>(u).As<IPersistStorage>()->Load(&storage);
        },
        [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) { EXPECT_EQ(a, b); });
    ExpectRoundTrip(
        c, control.Get(), "property bag",
        [](IUnknown* u) {
            // Shared rather than copied: a copied MemoryBag would hold the same variants bit for
            // bit, and both destructors would clear them. The first bag has to last until the
            // final comparison.
            auto bag = std::make_shared<MemoryBag>();
            EXPECT_EQ(ComPtr<IUnknown>(u).As<IPersistPropertyBag>()->Save(bag.get(), TRUE, TRUE), S_OK);
            return bag;
        },
        [](IUnknown* u, const std::shared_ptr<MemoryBag>& bag) {
            return ComPtr<IUnknown>(u).As<IPersistPropertyBag>()->Load(bag.get(), nullptr);
        },
        [](const std::shared_ptr<MemoryBag>& a, const std::shared_ptr<MemoryBag>& b) {
            // Equal sizes come first because the lookup below adds a missing name as VT_EMPTY,
            // which then shows up as a type mismatch.
            ASSERT_EQ(a->values.size(), b->values.size());
            for (auto& [name, v] : a->values) {
                EXPECT_TRUE(a->values.count("_cx") && a->values.count("_cy"));
                VARIANT& w = b->values[name];
                EXPECT_EQ(v.vt, w.vt) << name;
                // The bag stores a reference to the object, not its state, so a loaded control
                // must save the very same pointer.
                if (v.vt == VT_DISPATCH)
                    EXPECT_EQ(v.pdispVal, w.pdispVal) << name << ": the object the bag holds";
                else
                    EXPECT_EQ(v.llVal, w.llVal) << name;
            }
        });

    // Drawn through IViewObjectEx, and the same drawing as data.
    auto view = control.As<IViewObjectEx>();
    RECTL rect{};
    EXPECT_EQ(view->GetRect(DVASPECT_CONTENT, &rect), S_OK);
    // GetRect answers in HIMETRIC, hundredths of a millimetre, so it is converted back before
    // comparing with the pixel size.
    EXPECT_EQ(HimetricToPixels(rect.right), c.size.cx);
    DWORD status = 0, hit = 0;
    EXPECT_EQ(view->GetViewStatus(&status), S_OK);
    EXPECT_TRUE(status & VIEWSTATUS_OPAQUE);
    RECT bounds{0, 0, c.size.cx, c.size.cy};
    EXPECT_EQ(view->QueryHitPoint(DVASPECT_CONTENT, &bounds, POINT{5, 5}, 0, &hit), S_OK);
    EXPECT_EQ(hit, DWORD(HITRESULT_HIT));
    // Five pixels past the right edge: for a control 100 wide this asks about x = 105.
    EXPECT_EQ(view->QueryHitPoint(DVASPECT_CONTENT, &bounds, POINT{c.size.cx + 5, 5}, 0, &hit), S_OK);
    EXPECT_EQ(hit, DWORD(HITRESULT_OUTSIDE));
    Surface drawn = Drawn(control.Get(), c.size.cx, c.size.cy);
    FORMATETC format{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    STGMEDIUM medium{};
    auto data = control.As<IDataObject>();
    EXPECT_EQ(data->QueryGetData(&format), S_OK);
    EXPECT_EQ(data->GetData(&format, &medium), S_OK);
    EXPECT_EQ(medium.tymed, DWORD(TYMED_GDI));
    Surface got;
    EXPECT_TRUE(CopyBitmapPixels(medium.hBitmap, &got));
    EXPECT_EQ(got.width, drawn.width);
    EXPECT_EQ(got.height, drawn.height);
    // Holds only if the control renders its data with the same drawing code, on an equally filled
    // background.
    EXPECT_TRUE(got.pixels == drawn.pixels) << "the data is the drawing";
    // GetData passed ownership of the bitmap to the caller; got has its own copy of the pixels.
    // The medium is then free for the next request.
    ReleaseStgMedium(&medium);
    // A format the control does not offer must be refused with this particular error.
    FORMATETC text{1, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(data->GetData(&text, &medium), DV_E_FORMATETC);

    // The connection points, in the order the control made them.
    auto cpc = control.As<IConnectionPointContainer>();
    ComPtr<IEnumConnectionPoints> e;
    EXPECT_EQ(cpc->EnumConnectionPoints(e.ReleaseAndGetAddressOf()), S_OK);
    std::vector<std::string> found, expected;
    for (const IID& iid : c.points) expected.push_back(Hex(iid));
    IConnectionPoint* point = nullptr;
    ULONG fetched = 0;
    // Each Next hands out a reference that the loop must release. The enumeration ends with
    // S_FALSE, which is why the result is compared with S_OK and not just tested for success.
    while (e && e->Next(1, &point, &fetched) == S_OK && fetched == 1) {
        IID iid{};
        point->GetConnectionInterface(&iid);
        found.push_back(Hex(iid));
        // Looking a point up by its interface must find the same object that the enumeration gave.
        ComPtr<IConnectionPoint> same;
        EXPECT_EQ(cpc->FindConnectionPoint(iid, same.ReleaseAndGetAddressOf()), S_OK);
        EXPECT_EQ(same.Get(), point);
        point->Release();
    }
    // Compares order and number as well, so an extra, missing or repeated point fails.
    EXPECT_EQ(found, expected);

    // Copied before Close, so the calls made during deactivation are not in the result.
    std::vector<std::string> calls = container.calls;
    container.Close();
    return calls;
}

void ExpectInvokeRefusesBadArguments(IDispatch* d) {
    ASSERT_TRUE(d);
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(d->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.ReleaseAndGetAddressOf()), S_OK);
    // Counts the calls made, so that type information with nothing to try fails at the end instead
    // of passing unnoticed.
    int checked = 0;
    EXPECT_TRUE(ForEachFunction(info.Get(), [&](ITypeInfo* t, const FUNCDESC& f) {
        std::vector<VARTYPE> types;
        for (SHORT k = 0; k < f.cParams; ++k) types.push_back(f.lprgelemdescParam[k].tdesc.vt);
        for (size_t k = 0; k < types.size(); ++k) {
            // Every argument well-typed and zero, but for the one tried.
            std::vector<VARIANT> argv(types.size());
            // Storage for the by-reference arguments to point at, fresh for each trial. Beyond 16
            // arguments the slots are shared, which keeps the index in range.
            VARIANT slots[16] = {};
            for (size_t j = 0; j < types.size(); ++j) {
                argv[j].vt = types[j];
                if (types[j] & VT_BYREF) argv[j].byref = &slots[j % 16];
            }
            // Text that reads as a number: a control that quietly converted it would accept the
            // call, while a strict one answers DISP_E_TYPEMISMATCH. String and variant parameters
            // are skipped below, as text is a valid value for them. A by-reference parameter gets
            // a null pointer instead and must answer E_POINTER.
            Bstr text("5");
            bool byref = types[k] & VT_BYREF;
            if (byref)
                argv[k].byref = nullptr;
            else if (types[k] == VT_BSTR || types[k] == VT_VARIANT)
                continue;
            else
                argv[k] = ToVariant(text.Get());
            // DISPPARAMS takes its arguments last first. With three parameters, the one declared
            // first ends up at index 2.
            std::reverse(argv.begin(), argv.end());
            // A property put must name its value DISPID_PROPERTYPUT. After the reversal that
            // value, declared last, is at index 0, where named arguments belong.
            DISPID named = DISPID_PROPERTYPUT;
            bool put = f.invkind == INVOKE_PROPERTYPUT || f.invkind == INVOKE_PROPERTYPUTREF;
            DISPPARAMS params{argv.data(), put ? &named : nullptr, UINT(argv.size()), put ? 1u : 0u};
            VARIANT result;
            VariantInit(&result);
            HRESULT hr = d->Invoke(f.memid, IID_NULL, LOCALE_USER_DEFAULT, WORD(f.invkind), &params, &result,
                                   nullptr, nullptr);
            VariantClear(&result);
            Bstr name;
            t->GetDocumentation(f.memid, name.ReleaseAndGetAddressOf(), nullptr, nullptr, nullptr);
            EXPECT_EQ(hr, byref ? E_POINTER : DISP_E_TYPEMISMATCH) << name.Cp936() << " argument " << k + 1;
            ++checked;
        }
    }));
    EXPECT_GT(checked, 0);
}

} // namespace plat::test
