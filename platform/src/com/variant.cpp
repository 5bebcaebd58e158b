// BSTR, VARIANT and the one-dimensional SAFEARRAY.
#include "platform/com.h"
#include "platform/text.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// A BSTR points 8 bytes into its block; the 4 bytes before it hold the length in bytes.
constexpr size_t kBstrHeader = 8;

// Valid only for a non-null BSTR made by SysAllocStringLen, since it reaches in front of the
// pointer.
uint32_t& ByteLength(BSTR s) {
    return *reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(s) - 4);
}

// Keeps the element type beside the descriptor, because CopyArray needs it to create an array of
// the same kind.
struct ArrayBlock {
    SAFEARRAY sa; // first, so a SAFEARRAY* is the block's address
    VARTYPE vt;
};

// 0 marks a type that arrays here cannot hold, and SafeArrayCreateVector refuses it. The three
// accepted types are plain numbers, which is why elements can be copied with memcpy and freed
// without a release.
ULONG ElementSize(VARTYPE vt) {
    switch (vt) {
    case VT_UI1: return 1;
    case VT_I2: return 2;
    case VT_I4: return 4;
    default: return 0;
    }
}

// Holds only for arrays from SafeArrayCreateVector, which allocates the whole ArrayBlock.
ArrayBlock* BlockOf(SAFEARRAY* sa) {
    return reinterpret_cast<ArrayBlock*>(sa);
}

void* ElementAt(SAFEARRAY* sa, const LONG* index) {
    if (!sa || !index) return nullptr;
    // Indexes count from the lower bound: with lower bound 1 and 4-byte elements, index 3 is
    // offset 2, byte 8. 64-bit arithmetic keeps the subtraction from overflowing at extreme
    // bounds.
    int64_t offset = int64_t(*index) - sa->rgsabound[0].lLbound;
    if (offset < 0 || offset >= int64_t(sa->rgsabound[0].cElements)) return nullptr;
    return static_cast<char*>(sa->pvData) + offset * sa->cbElements;
}

// The copy has its own data and starts unlocked, even when the source is locked.
SAFEARRAY* CopyArray(SAFEARRAY* src) {
    SAFEARRAY* dst =
        SafeArrayCreateVector(BlockOf(src)->vt, src->rgsabound[0].lLbound, src->rgsabound[0].cElements);
    if (dst) std::memcpy(dst->pvData, src->pvData, size_t(src->cbElements) * src->rgsabound[0].cElements);
    return dst;
}

} // namespace

BSTR SysAllocStringLen(const OLECHAR* s, UINT len) {
    // Keeps header, text and terminator together within 32 bits, so the byte length always fits
    // its field.
    if (len > (std::numeric_limits<uint32_t>::max() - kBstrHeader) / sizeof(OLECHAR) - 1) return nullptr;
    size_t bytes = size_t(len) * sizeof(OLECHAR);
    // Two characters take 8 + 4 + 2 = 14 bytes, and the stored length is 4: the terminator is not
    // counted.
    char* block = static_cast<char*>(std::malloc(kBstrHeader + bytes + sizeof(OLECHAR)));
    if (!block) return nullptr;
    BSTR b = reinterpret_cast<BSTR>(block + kBstrHeader);
    ByteLength(b) = uint32_t(bytes);
    // A null source gives a zeroed string of len characters for the caller to fill.
    if (s)
        std::memcpy(b, s, bytes);
    else
        std::memset(b, 0, bytes);
    b[len] = 0;
    return b;
}

// Stops at the first zero character; text with embedded zeros needs SysAllocStringLen. Null gives
// null, not an empty string.
BSTR SysAllocString(const OLECHAR* s) {
    if (!s) return nullptr;
    UINT len = 0;
    while (s[len]) ++len;
    return SysAllocStringLen(s, len);
}

void SysFreeString(BSTR s) {
    if (s) std::free(reinterpret_cast<char*>(s) - kBstrHeader);
}

UINT SysStringLen(BSTR s) {
    return s ? ByteLength(s) / sizeof(OLECHAR) : 0;
}

UINT SysStringByteLen(BSTR s) {
    return s ? ByteLength(s) : 0;
}

namespace plat {

BSTR SysAllocStringFromCp936(std::string_view cp936) {
    std::u16string u = Cp936ToUtf16(cp936);
    BSTR b = SysAllocStringLen(u.data(), UINT(u.size()));
    // Unlike a memset on a buffer about to be destroyed, explicit_bzero is not optimised away.
    explicit_bzero(u.data(), u.size() * sizeof(char16_t)); // no copy of a secret stays behind
    return b;
}

std::string BstrToCp936(BSTR s) {
    return s ? Utf16ToCp936(std::u16string_view(s, SysStringLen(s))) : std::string();
}

} // namespace plat

// Releases nothing, so it suits only a variant that owns nothing yet; VariantClear is for one in
// use.
void VariantInit(VARIANTARG* v) {
    std::memset(v, 0, sizeof *v);
}

HRESULT VariantClear(VARIANTARG* v) {
    if (!v) return E_INVALIDARG;
    // A by-reference variant only points at someone else's storage, so there is nothing to free.
    if (!(v->vt & VT_BYREF)) {
        if (v->vt & VT_ARRAY) {
            HRESULT hr = SafeArrayDestroy(v->parray);
            // A locked array stops the clear here and v keeps it, so its pointer is not lost.
            if (FAILED(hr)) return hr;
        } else if (v->vt == VT_BSTR) {
            SysFreeString(v->bstrVal);
        } else if ((v->vt == VT_DISPATCH || v->vt == VT_UNKNOWN) && v->punkVal) {
            v->punkVal->Release();
        }
    }
    // Leaves VT_EMPTY behind, so clearing twice does not free twice.
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dst, const VARIANTARG* src) {
    if (!dst || !src) return E_INVALIDARG;
    // Without this, clearing dst would destroy the very value to be copied.
    if (dst == src) return S_OK;
    HRESULT hr = VariantClear(dst);
    if (FAILED(hr)) return hr;
    // The bitwise copy is enough for numbers and by-reference variants; the branches below replace
    // or add a reference to what is owned. If an allocation fails, dst stays empty.
    VARIANT copy = *src;
    if (!(src->vt & VT_BYREF)) {
        if ((src->vt & VT_ARRAY) && src->parray) {
            copy.parray = CopyArray(src->parray);
            if (!copy.parray) return E_OUTOFMEMORY;
        } else if (src->vt == VT_BSTR && src->bstrVal) {
            copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
            if (!copy.bstrVal) return E_OUTOFMEMORY;
        } else if ((src->vt == VT_DISPATCH || src->vt == VT_UNKNOWN) && src->punkVal) {
            src->punkVal->AddRef();
        }
    }
    *dst = copy;
    return S_OK;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lower, ULONG count) {
    ULONG size = ElementSize(vt);
    // Limits the data to 32 bits of bytes: at most 1073741823 elements of VT_I4.
    if (!size || count > (std::numeric_limits<uint32_t>::max() / size)) return nullptr;
    auto* block = static_cast<ArrayBlock*>(std::calloc(1, sizeof(ArrayBlock)));
    // An empty array still gets one element's space, because calloc of 0 may return null and look
    // like a failure. Elements start as zero.
    void* data = std::calloc(count ? count : 1, size);
    if (!block || !data) {
        std::free(block);
        std::free(data);
        return nullptr;
    }
    block->vt = vt;
    block->sa.cDims = 1;
    block->sa.cbElements = size;
    block->sa.pvData = data;
    block->sa.rgsabound[0] = {count, lower};
    return &block->sa;
}

HRESULT SafeArrayDestroy(SAFEARRAY* sa) {
    if (!sa) return S_OK;
    // Someone still holds the data pointer from SafeArrayAccessData.
    if (sa->cLocks) return DISP_E_ARRAYISLOCKED;
    std::free(sa->pvData);
    std::free(BlockOf(sa));
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* sa) {
    return sa ? sa->cDims : 0;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* sa, UINT dim, LONG* lower) {
    if (!sa || !lower) return E_INVALIDARG;
    // Dimensions are numbered from 1, and there is only one.
    if (dim != 1) return DISP_E_BADINDEX;
    *lower = sa->rgsabound[0].lLbound;
    return S_OK;
}

// The bound is inclusive: lower 0 with 3 elements gives 2, and an empty array gives lower - 1.
HRESULT SafeArrayGetUBound(SAFEARRAY* sa, UINT dim, LONG* upper) {
    if (!sa || !upper) return E_INVALIDARG;
    if (dim != 1) return DISP_E_BADINDEX;
    *upper = LONG(int64_t(sa->rgsabound[0].lLbound) + int64_t(sa->rgsabound[0].cElements) - 1);
    return S_OK;
}

// Copies cbElements bytes, so value must have room for a whole element.
HRESULT SafeArrayGetElement(SAFEARRAY* sa, LONG* index, void* value) {
    if (!sa || !value) return E_INVALIDARG;
    void* at = ElementAt(sa, index);
    if (!at) return DISP_E_BADINDEX;
    std::memcpy(value, at, sa->cbElements);
    return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* sa, LONG* index, void* value) {
    if (!sa || !value) return E_INVALIDARG;
    void* at = ElementAt(sa, index);
    if (!at) return DISP_E_BADINDEX;
    std::memcpy(at, value, sa->cbElements);
    return S_OK;
}

// Each successful call needs a matching SafeArrayUnaccessData; until then SafeArrayDestroy and
// VariantClear refuse the array.
HRESULT SafeArrayAccessData(SAFEARRAY* sa, void** data) {
    if (!sa || !data) return E_INVALIDARG;
    ++sa->cLocks;
    *data = sa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* sa) {
    if (!sa) return E_INVALIDARG;
    // Keeps an unmatched call from wrapping the count below zero, which would leave the array
    // locked.
    if (!sa->cLocks) return E_UNEXPECTED;
    --sa->cLocks;
    return S_OK;
}
