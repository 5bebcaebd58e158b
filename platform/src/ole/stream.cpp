// Memory streams, objects saved into a stream with their class id, and freeing a medium.
#include "ole/picture.h"

#include "platform/comobj.h"
#include "platform/gdi.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace plat {
namespace {

// A growable block of bytes with a position; reading past the end reads what is there.
class MemoryStream final : public Object<MemoryStream, IStream> {
public:
    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) {
        if (!buffer && size) return STG_E_INVALIDPOINTER;
        size_t n = pos_ < bytes_.size() ? std::min<size_t>(size, bytes_.size() - pos_) : 0;
        if (n) std::memcpy(buffer, bytes_.data() + pos_, n);
        pos_ += n;
        if (read) *read = ULONG(n);
        return n == size ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG size, ULONG* written) {
        if (written) *written = 0;
        if (!buffer && size) return STG_E_INVALIDPOINTER;
        if (size > kMaxBytes || pos_ > kMaxBytes - size) return STG_E_MEDIUMFULL;
        if (bytes_.size() < pos_ + size) bytes_.resize(pos_ + size);
        if (size) std::memcpy(bytes_.data() + pos_, buffer, size);
        pos_ += size;
        if (written) *written = size;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) {
        LONGLONG base = origin == STREAM_SEEK_SET   ? 0
                        : origin == STREAM_SEEK_CUR ? LONGLONG(pos_)
                        : origin == STREAM_SEEK_END ? LONGLONG(bytes_.size())
                                                    : -1;
        if (base < 0) return STG_E_INVALIDFUNCTION;
        LONGLONG to = base + move.QuadPart;
        if (to < 0 || to > LONGLONG(kMaxBytes)) return STG_E_INVALIDFUNCTION;
        pos_ = size_t(to);
        if (position) position->QuadPart = ULONGLONG(pos_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) {
        if (size.QuadPart > kMaxBytes) return STG_E_MEDIUMFULL;
        bytes_.resize(size_t(size.QuadPart));
        return S_OK;
    }

private:
    static constexpr size_t kMaxBytes = size_t(64) << 20;
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};

void WriteGuid(const GUID& g, uint8_t out[16]) {
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(g.Data1 >> (8 * i));
    out[4] = uint8_t(g.Data2);
    out[5] = uint8_t(g.Data2 >> 8);
    out[6] = uint8_t(g.Data3);
    out[7] = uint8_t(g.Data3 >> 8);
    std::memcpy(out + 8, g.Data4, 8);
}

GUID ReadGuid(const uint8_t in[16]) {
    GUID g{};
    for (int i = 0; i < 4; ++i) g.Data1 |= uint32_t(in[i]) << (8 * i);
    g.Data2 = uint16_t(in[4] | in[5] << 8);
    g.Data3 = uint16_t(in[6] | in[7] << 8);
    std::memcpy(g.Data4, in + 8, 8);
    return g;
}

} // namespace
} // namespace plat

HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL, IStream** stream) {
    if (!stream) return E_POINTER;
    *stream = nullptr;
    if (memory) return E_INVALIDARG; // no global memory blocks here: only a new stream
    *stream = plat::MakeObject<plat::MemoryStream, IStream>().Detach();
    return *stream ? S_OK : E_OUTOFMEMORY;
}

HRESULT OleSaveToStream(IPersistStream* object, IStream* stream) {
    if (!stream) return E_POINTER;
    CLSID clsid = CLSID_NULL;
    if (object) {
        if (HRESULT hr = object->GetClassID(&clsid); FAILED(hr)) return hr;
    }
    uint8_t bytes[16];
    plat::WriteGuid(clsid, bytes);
    ULONG written = 0;
    if (HRESULT hr = stream->Write(bytes, sizeof bytes, &written); FAILED(hr)) return hr;
    if (written != sizeof bytes) return STG_E_MEDIUMFULL;
    return object ? object->Save(stream, TRUE) : S_OK;
}

HRESULT OleLoadFromStream(IStream* stream, REFIID riid, void** object) {
    if (!stream || !object) return E_POINTER;
    *object = nullptr;
    uint8_t bytes[16];
    ULONG read = 0;
    if (HRESULT hr = stream->Read(bytes, sizeof bytes, &read); FAILED(hr)) return hr;
    if (read != sizeof bytes) return STG_E_READFAULT;
    CLSID clsid = plat::ReadGuid(bytes);
    if (clsid == CLSID_NULL) return REGDB_E_CLASSNOTREG;
    plat::ComPtr<IPersistStream> persist;
    HRESULT hr = clsid == CLSID_StdPicture ? plat::NewPicture(persist.PutVoid(), IID_IPersistStream)
                                           : CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER,
                                                              IID_IPersistStream, persist.PutVoid());
    if (FAILED(hr)) return hr;
    if (hr = persist->Load(stream); FAILED(hr)) return hr;
    return persist->QueryInterface(riid, object);
}

void ReleaseStgMedium(STGMEDIUM* medium) {
    if (!medium) return;
    if (medium->pUnkForRelease) {
        medium->pUnkForRelease->Release();
    } else if (medium->tymed == TYMED_GDI && medium->hBitmap) {
        DeleteObject(medium->hBitmap);
    } else if (medium->tymed == TYMED_ISTREAM && medium->pstm) {
        medium->pstm->Release();
    }
    *medium = STGMEDIUM{};
}
