// Frames and arguments of the local server (wire.h).
#include "com/wire.h"

#include <cstring>

namespace plat::wire {

// Shifts and casts fix the byte order whatever the host uses: 0x1234 is written as 34 12.
void Writer::U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
}

void Writer::U32(uint32_t v) {
    U16(uint16_t(v));
    U16(uint16_t(v >> 16));
}

// Every other read goes through here, so this is the one bounds check. The pointer handed out
// looks into the input itself and is good only as long as that buffer is unchanged; on failure
// neither it nor the position moves.
bool Reader::Bytes(size_t n, const char** p) {
    // Compared with what is left rather than by adding n to pos_, which could wrap for a huge n.
    if (n > in_.size() - pos_) return false;
    *p = in_.data() + pos_;
    pos_ += n;
    return true;
}

bool Reader::U8(uint8_t* v) {
    const char* p;
    if (!Bytes(1, &p)) return false;
    *v = uint8_t(*p);
    return true;
}

bool Reader::U16(uint16_t* v) {
    const char* p;
    // The casts to uint8_t matter where char is signed: a byte FF would otherwise extend to a
    // negative number and spoil the high half.
    if (!Bytes(2, &p)) return false;
    *v = uint16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8);
    return true;
}

bool Reader::U32(uint32_t* v) {
    uint16_t lo, hi;
    if (!U16(&lo) || !U16(&hi)) return false;
    *v = uint32_t(lo) | uint32_t(hi) << 16;
    return true;
}

bool Reader::Guid(GUID* g) {
    const char* p;
    if (!Bytes(sizeof *g, &p)) return false;
    // Takes the bytes in memory layout, just as Writer::Guid puts them.
    std::memcpy(g, p, sizeof *g);
    return true;
}

std::string EncodeFrame(const Frame& f) {
    Writer w;
    // The size leaves itself out: 1 byte op, 4 serial and 4 handle make 9. A payload of 3 bytes
    // gives size 12 and 16 bytes in all.
    w.U32(uint32_t(9 + f.payload.size()));
    w.U8(f.op);
    w.U32(f.serial);
    w.U32(f.handle);
    w.Bytes(f.payload.data(), f.payload.size());
    return std::move(w.Out());
}

// Meant to be called repeatedly while bytes arrive. Only kFrame removes anything from buffer; the
// other two results leave it and f untouched.
Take TakeFrame(std::string& buffer, Frame* f) {
    if (buffer.size() < 4) return Take::kNeedMore;
    uint32_t size;
    Reader head(buffer);
    head.U32(&size);
    // Judged before waiting for the rest, so that an impossible size is reported at once instead
    // of waiting for bytes that may never come.
    if (size < 9 || size > kMaxFrame) return Take::kBroken;
    if (buffer.size() - 4 < size) return Take::kNeedMore;
    // The size check above guarantees the 9 header bytes, so these three reads cannot fail. The
    // reader looks into buffer, which is why the erase comes last.
    Reader r(std::string_view(buffer).substr(4, size));
    r.U8(&f->op);
    r.U32(&f->serial);
    r.U32(&f->handle);
    // 13 is the 4-byte size field plus the 9 header bytes.
    f->payload.assign(buffer, 13, size - 9);
    buffer.erase(0, size_t(4) + size);
    return Take::kFrame;
}

// Only BSTRs are freed by hand; records and the cells behind references belong to records_.
Arguments::~Arguments() {
    for (VARIANT& v : argv_)
        if (v.vt == VT_BSTR) SysFreeString(v.bstrVal);
}

// On an error, out may already hold the count and some arguments, so the caller must discard it.
HRESULT EncodeArguments(const DISPPARAMS& params, std::span<const WireParam> expected, Writer& out) {
    if (params.cArgs != expected.size() || params.cNamedArgs) return DISP_E_BADPARAMCOUNT;
    if (params.cArgs && !params.rgvarg) return E_INVALIDARG;
    out.U8(uint8_t(expected.size()));
    for (size_t k = 0; k < expected.size(); ++k) {
        // DISPPARAMS holds its arguments last first, while the wire has them in declared order: of
        // three, k = 0 takes rgvarg[2].
        const VARIANT& v = Deref(params.rgvarg[params.cArgs - 1 - k]);
        const WireParam& p = expected[k];
        LONGLONG x = 0;
        switch (p.kind) {
        case WireKind::kI2:
        case WireKind::kI4:
            if (!VariantToInt64(v, &x)) return DISP_E_TYPEMISMATCH;
            if (p.kind == WireKind::kI2) {
                if (!FitsWidth<SHORT>(x)) return DISP_E_OVERFLOW;
                out.U8(kTagI2);
                out.U16(uint16_t(x));
            } else {
                if (!FitsWidth<LONG>(x)) return DISP_E_OVERFLOW;
                out.U8(kTagI4);
                out.U32(uint32_t(x));
            }
            break;
        case WireKind::kBstr: {
            // A null BSTR travels as kTagNull, an empty one as kTagBstr with count 0, so the
            // receiver can tell them apart.
            if (v.vt == VT_EMPTY || v.vt == VT_NULL || (v.vt == VT_BSTR && !v.bstrVal)) {
                out.U8(kTagNull);
                break;
            }
            if (v.vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
            UINT n = SysStringLen(v.bstrVal);
            out.U8(kTagBstr);
            out.U32(n);
            for (UINT i = 0; i < n; ++i) out.U16(uint16_t(v.bstrVal[i]));
            break;
        }
        case WireKind::kI2Ref:
            // No conversion here: the reference must be to exactly a VT_I2, and its current value
            // is what is sent.
            if (v.vt != (VT_BYREF | VT_I2)) return DISP_E_TYPEMISMATCH;
            if (!v.piVal) {
                out.U8(kTagNull);
            } else {
                out.U8(kTagI2);
                out.U16(uint16_t(*v.piVal));
            }
            break;
        case WireKind::kRecord: {
            // A record arrives as an address inside a 64-bit integer variant. It must point to at
            // least p.size readable bytes, since that many are copied.
            if (v.vt != VT_I8 && v.vt != VT_UI8 && v.vt != VT_EMPTY && v.vt != VT_NULL)
                return DISP_E_TYPEMISMATCH;
            const void* rec = v.vt == VT_EMPTY || v.vt == VT_NULL ? nullptr : VariantToPointer(v);
            if (!rec) {
                out.U8(kTagNull);
                break;
            }
            out.U8(kTagRecord);
            out.U32(p.size);
            out.Bytes(rec, p.size);
            break;
        }
        }
    }
    return S_OK;
}

HRESULT DecodeArguments(Reader& in, std::span<const WireParam> expected, Arguments* out) {
    uint8_t count;
    if (!in.U8(&count) || count != expected.size()) return RPC_E_INVALID_DATA;
    std::vector<VARIANT> argv(count);
    Arguments tmp; // owns what was decoded until it is handed over whole
    for (size_t k = 0; k < count; ++k) {
        const WireParam& p = expected[k];
        // Back into the reversed order that Invoke expects: of three, the first one read goes to
        // argv[2].
        VARIANT& v = argv[count - 1 - k];
        VariantInit(&v);
        uint8_t tag;
        if (!in.U8(&tag)) return RPC_E_INVALID_DATA;
        if (tag == kTagNull && p.kind == WireKind::kI2Ref) {
            v.vt = VT_BYREF | VT_I2; // a null reference: the method refuses it
            continue;
        }
        // The variant stays VT_EMPTY, which EncodeArguments in turn accepts as null for both
        // kinds.
        if (tag == kTagNull && (p.kind == WireKind::kBstr || p.kind == WireKind::kRecord)) continue;
        uint16_t u16;
        uint32_t u32;
        const char* bytes;
        switch (p.kind) {
        case WireKind::kI2:
            if (tag != kTagI2 || !in.U16(&u16)) return RPC_E_INVALID_DATA;
            v.vt = VT_I2;
            v.iVal = SHORT(u16);
            break;
        case WireKind::kI4:
            if (tag != kTagI4 || !in.U32(&u32)) return RPC_E_INVALID_DATA;
            v.vt = VT_I4;
            v.lVal = LONG(u32);
            break;
        case WireKind::kBstr: {
            // The unit count is limited before it is doubled, and Bytes then checks that this many
            // bytes are really there before the string is allocated.
            if (tag != kTagBstr || !in.U32(&u32) || u32 > kMaxFrame / 2 || !in.Bytes(size_t(u32) * 2, &bytes))
                return RPC_E_INVALID_DATA;
            std::u16string s(u32, u'\0');
            for (uint32_t i = 0; i < u32; ++i)
                s[i] = char16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
            v.bstrVal = SysAllocStringLen(s.data(), UINT(u32));
            if (!v.bstrVal) return E_OUTOFMEMORY;
            v.vt = VT_BSTR;
            tmp.argv_.push_back(v); // freed with tmp if a later argument is refused
            break;
        }
        case WireKind::kI2Ref: {
            if (tag != kTagI2 || !in.U16(&u16)) return RPC_E_INVALID_DATA;
            auto cell = std::make_unique<uint8_t[]>(sizeof(SHORT));
            std::memcpy(cell.get(), &u16, sizeof u16);
            v.vt = VT_BYREF | VT_I2;
            v.piVal = reinterpret_cast<SHORT*>(cell.get());
            // Moving the unique_ptr does not move the cell, so piVal stays valid for as long as
            // records_ holds it.
            tmp.records_.push_back(std::move(cell));
            break;
        }
        case WireKind::kRecord: {
            // The size must equal the declared one, because the method will read the record as
            // that type.
            if (tag != kTagRecord || !in.U32(&u32) || u32 != p.size || !in.Bytes(u32, &bytes))
                return RPC_E_INVALID_DATA;
            auto rec = std::make_unique<uint8_t[]>(u32);
            std::memcpy(rec.get(), bytes, u32);
            v.vt = VT_I8;
            v.llVal = LONGLONG(reinterpret_cast<intptr_t>(rec.get()));
            tmp.records_.push_back(std::move(rec));
            break;
        }
        }
    }
    if (!in.AtEnd()) return RPC_E_INVALID_DATA;
    // Without this both tmp and out would free the same strings. No step after this may fail.
    tmp.argv_.clear(); // the BSTRs now belong to argv
    // Pass a fresh out: the assignment replaces the vector without freeing BSTRs it held.
    out->argv_ = std::move(argv);
    out->records_ = std::move(tmp.records_);
    return S_OK;
}

// On false, out holds the parameters before the one that was refused. References and records are
// never produced for events.
bool EventParams(const MemberDesc& m, std::vector<WireParam>* out) {
    out->clear();
    for (UINT i = 0; i < m.count; ++i) {
        switch (m.types[i]) {
        case VT_I2: out->push_back({WireKind::kI2, 2}); break;
        case VT_I4: out->push_back({WireKind::kI4, 4}); break;
        case VT_BSTR: out->push_back({WireKind::kBstr, 0}); break;
        default: return false;
        }
    }
    return true;
}

} // namespace plat::wire
