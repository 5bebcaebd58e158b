// A control's saved state. In a stream (also a storage's "Contents"): a version word, the extent (two
// 32-bit HIMETRIC values), then each persisted property in its order as its type and value (an object as
// a presence byte and OleSaveToStream's bytes). In a property bag: "_cx", "_cy" and each property by name.
// Everything read is checked: a short or malformed stream loads nothing more and answers an error.
#include "platform/comctl.h"
#include "platform/comutil.h"

#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

// Moves a control's extent and its persisted properties between memory and a stream or a property
// bag. The save methods fetch each value through the property's get and write it; the load methods
// read a value and hand it to put. The stream form is positional, so saving and loading must walk
// the same properties in the same order, while a bag is matched by name. A load that fails midway
// keeps what it has already put, and dirty_ is cleared only when a load succeeds to the end.
constexpr uint32_t kStateVersion = 0x00010000;

// Write can succeed with fewer bytes than asked, so the count is compared too; callers then need
// only test FAILED.
HRESULT WriteBytes(IStream* s, const void* data, ULONG size) {
    ULONG written = 0;
    HRESULT hr = s->Write(data, size, &written);
    if (FAILED(hr)) return hr;
    return written == size ? S_OK : STG_E_MEDIUMFULL;
}

// At the end of a stream Read can succeed with fewer bytes; that becomes STG_E_READFAULT, so a
// truncated stream is never taken for a value.
HRESULT ReadBytes(IStream* s, void* data, ULONG size) {
    ULONG read = 0;
    HRESULT hr = s->Read(data, size, &read);
    if (FAILED(hr)) return hr;
    return read == size ? S_OK : STG_E_READFAULT;
}

template <class T> HRESULT WriteValue(IStream* s, T v) {
    uint8_t bytes[sizeof(T)];
    // Shifting fixes the byte order as little-endian whatever the host's: 0x00010000 as a uint32_t
    // goes out as 00 00 01 00.
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = uint8_t(uint64_t(v) >> (8 * i));
    return WriteBytes(s, bytes, sizeof bytes);
}

// The inverse of WriteValue. On failure *v is left as it was, so callers set it to 0 beforehand.
template <class T> HRESULT ReadValue(IStream* s, T* v) {
    uint8_t bytes[sizeof(T)];
    if (HRESULT hr = ReadBytes(s, bytes, sizeof bytes); FAILED(hr)) return hr;
    uint64_t x = 0;
    for (size_t i = 0; i < sizeof(T); ++i) x |= uint64_t(bytes[i]) << (8 * i);
    *v = T(x);
    return S_OK;
}

HRESULT WriteProperty(IStream* s, const PersistedProperty& p, const VARIANT& v) {
    // The type goes ahead of the value so that ReadProperty can compare it with the declared one.
    if (HRESULT hr = WriteValue<uint16_t>(s, p.vt); FAILED(hr)) return hr;
    LONGLONG x = 0;
    switch (p.vt) {
    case VT_I2:
    // The cast keeps the low 16 bits: a VT_I2 of -1 is stored as 0xFFFF, and the SHORT cast in
    // ReadProperty makes it -1 again.
    case VT_UI2: VariantToInt64(v, &x); return WriteValue<uint16_t>(s, uint16_t(x));
    case VT_I4:
    case VT_UI4: VariantToInt64(v, &x); return WriteValue<uint32_t>(s, uint32_t(x));
    case VT_DISPATCH: {
        ComPtr<IPersistStream> object;
        // A null object is saved as presence byte 0, but one without IPersistStream fails the save
        // before that byte is written.
        if (v.vt == VT_DISPATCH && v.pdispVal) object.QueryFrom(v.pdispVal);
        if (v.vt == VT_DISPATCH && v.pdispVal && !object)
            return E_NOINTERFACE; // an object that cannot be saved
        if (HRESULT hr = WriteValue<uint8_t>(s, object ? 1 : 0); FAILED(hr)) return hr;
        return object ? OleSaveToStream(object.Get(), s) : S_OK;
    }
    default: return DISP_E_BADVARTYPE;
    }
}

HRESULT ReadProperty(IStream* s, const PersistedProperty& p, VARIANT* v) {
    uint16_t vt = 0;
    if (HRESULT hr = ReadValue(s, &vt); FAILED(hr)) return hr;
    // The stored type must be the declared one; otherwise the bytes that follow would be read with
    // the wrong size.
    if (vt != p.vt) return DISP_E_TYPEMISMATCH;
    switch (p.vt) {
    case VT_I2:
    case VT_UI2: {
        uint16_t x = 0;
        HRESULT hr = ReadValue(s, &x);
        *v = p.vt == VT_I2 ? ToVariant(SHORT(x)) : ToVariant(USHORT(x));
        return hr;
    }
    case VT_I4:
    case VT_UI4: {
        uint32_t x = 0;
        HRESULT hr = ReadValue(s, &x);
        *v = p.vt == VT_I4 ? ToVariant(LONG(x)) : ToVariant(ULONG(x));
        return hr;
    }
    case VT_DISPATCH: {
        uint8_t present = 0;
        if (HRESULT hr = ReadValue(s, &present); FAILED(hr)) return hr;
        // Set before the checks below can fail, so the caller's VariantClear finds a null pointer
        // and releases nothing.
        v->vt = VT_DISPATCH;
        v->pdispVal = nullptr;
        if (present > 1) return STG_E_INVALIDHEADER;
        return present ? OleLoadFromStream(s, IID_IDispatch, reinterpret_cast<void**>(&v->pdispVal)) : S_OK;
    }
    default: return DISP_E_BADVARTYPE;
    }
}

// A bag's answer as a number: any integer variant, or decimal text.
bool BagNumber(const VARIANT& v, LONGLONG* x) {
    if (v.vt == VT_BSTR) {
        std::string text = BstrToCp936(v.bstrVal);
        // Base 0 lets the prefix choose the radix: "16" and "0x10" both give 16, and "010" gives
        // 8.
        char* end = nullptr;
        *x = std::strtoll(text.c_str(), &end, 0);
        // The number must use up the whole text: "12a" stops at the a and is refused, as is an
        // empty string.
        return !text.empty() && end && *end == 0;
    }
    return VariantToInt64(v, x);
}

} // namespace

HRESULT ControlCore::SaveProperties(IStream* stream, std::span<const PersistedProperty> props, void* self) {
    if (!stream) return E_POINTER;
    HRESULT hr = WriteValue(stream, kStateVersion);
    if (SUCCEEDED(hr)) hr = WriteValue<uint32_t>(stream, uint32_t(extent_.cx));
    if (SUCCEEDED(hr)) hr = WriteValue<uint32_t>(stream, uint32_t(extent_.cy));
    for (const PersistedProperty& p : props) {
        // The first error ends the loop and is returned; whatever was written by then stays in the
        // stream.
        if (FAILED(hr)) break;
        VARIANT v;
        VariantInit(&v);
        hr = p.get(self, &v);
        if (SUCCEEDED(hr)) hr = WriteProperty(stream, p, v);
        // Runs after a failed write too, because get may have put a string or an object reference
        // into v.
        VariantClear(&v);
    }
    return hr;
}

HRESULT ControlCore::LoadProperties(IStream* stream, std::span<const PersistedProperty> props, void* self) {
    if (!stream) return E_POINTER;
    uint32_t version = 0, cx = 0, cy = 0;
    HRESULT hr = ReadValue(stream, &version);
    // Only this exact version is accepted, and the check comes before anything in the control
    // changes.
    if (SUCCEEDED(hr) && version != kStateVersion) hr = STG_E_INVALIDHEADER;
    if (SUCCEEDED(hr)) hr = ReadValue(stream, &cx);
    if (SUCCEEDED(hr)) hr = ReadValue(stream, &cy);
    if (FAILED(hr)) return hr;
    // Assigned once both halves have been read, so a stream cut off inside the header leaves the
    // old extent.
    extent_ = SIZEL{LONG(cx), LONG(cy)};
    for (const PersistedProperty& p : props) {
        VARIANT v;
        VariantInit(&v);
        hr = ReadProperty(stream, p, &v);
        if (SUCCEEDED(hr)) hr = p.put(self, v);
        // Drops the reference v holds on a loaded object; a put that keeps the object needs a
        // reference of its own.
        VariantClear(&v);
        if (FAILED(hr)) return hr;
    }
    // Comes after the last put, so a change a put makes to the flag does not outlast a successful
    // load.
    dirty_ = false;
    return S_OK;
}

HRESULT ControlCore::SaveToBag(IPropertyBag* bag, std::span<const PersistedProperty> props, void* self) {
    if (!bag) return E_POINTER;
    VARIANT cx = ToVariant(LONG(extent_.cx)), cy = ToVariant(LONG(extent_.cy));
    HRESULT hr = bag->Write(u"_cx", &cx);
    if (SUCCEEDED(hr)) hr = bag->Write(u"_cy", &cy);
    for (const PersistedProperty& p : props) {
        if (FAILED(hr)) break;
        VARIANT v;
        VariantInit(&v);
        hr = p.get(self, &v);
        if (SUCCEEDED(hr)) hr = bag->Write(Bstr(p.name).Get(), &v);
        VariantClear(&v);
    }
    return hr;
}

// A property the bag does not hold keeps its value; one the bag holds in a form that cannot be read is
// reported to the log and fails the load.
HRESULT ControlCore::LoadFromBag(IPropertyBag* bag, IErrorLog* log, std::span<const PersistedProperty> props,
                                 void* self) {
    if (!bag) return E_POINTER;
    // VariantInit zeroes the value before the type is preset, so a bag sees the wanted type with 0
    // or a null pointer beside it.
    auto read = [&](const char* name, VARTYPE vt, VARIANT* v) {
        VariantInit(v);
        v->vt = vt; // the type asked for
        return bag->Read(Bstr(name).Get(), v, log);
    };
    // Hands hr back so that a caller can log and return in one statement; the log is optional.
    auto report = [&](const char* name, HRESULT hr) {
        if (log) {
            EXCEPINFO e{};
            e.scode = hr;
            log->AddError(Bstr(name).Get(), &e);
        }
        return hr;
    };
    // Both values are read into a copy: an unreadable "_cy" then leaves the width unchanged as
    // well, and an absent entry keeps its current value.
    SIZEL extent = extent_;
    for (auto [name, slot] : {std::pair{"_cx", &extent.cx}, std::pair{"_cy", &extent.cy}}) {
        VARIANT v;
        if (SUCCEEDED(read(name, VT_I4, &v))) {
            LONGLONG x = 0;
            bool ok = BagNumber(v, &x);
            VariantClear(&v);
            if (!ok) return report(name, DISP_E_TYPEMISMATCH);
            *slot = LONG(x);
        }
    }
    extent_ = extent;
    for (const PersistedProperty& p : props) {
        VARIANT v;
        // Every failure code from the bag counts as "not held", so the property is skipped without
        // a report.
        if (FAILED(read(p.name, p.vt, &v))) continue;
        HRESULT hr = S_OK;
        // Numbers reach put as VT_I8 whatever type was declared, unlike in LoadProperties, so put
        // must accept that type: the text "300" arrives as the 64-bit value 300. Objects are
        // passed on as the bag gave them.
        if (p.vt != VT_DISPATCH) {
            LONGLONG x = 0;
            if (BagNumber(v, &x)) {
                // Frees a string answer before llVal overwrites its pointer, since both share the
                // variant's union.
                VariantClear(&v);
                v.vt = VT_I8;
                v.llVal = x;
            } else {
                hr = DISP_E_TYPEMISMATCH;
            }
        }
        if (SUCCEEDED(hr)) hr = p.put(self, v);
        VariantClear(&v);
        if (FAILED(hr)) return report(p.name, hr);
    }
    dirty_ = false;
    return S_OK;
}

} // namespace plat
