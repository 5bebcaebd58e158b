// Frames between a local server and its creators, and the arguments of calls and events inside them.
// Every number is little-endian. A frame:
//   u32 size (bytes after this field, at most kMaxFrame), u8 op, u32 serial, u32 handle, payload.
// Arguments: u8 count, then per argument a u8 tag and its value: I2 an i16, I4 an i32, BSTR a u32 count of
// UTF-16 units and the units, RECORD a u32 size and the bytes, NULL nothing (a null BSTR or record).
#pragma once

#include "platform/comserver.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat::wire {

inline constexpr uint32_t kMaxFrame = 1u << 20;

enum Op : uint8_t {
    kGetClass = 1, // payload: class id; reply: hr, handle
    kCreate = 2,   // handle: class object; reply: hr, handle, iid of the object's interface
    kLock = 3,     // handle: class object; payload: u8 lock
    kCall = 4,     // handle: object; payload: i32 dispid, u16 flags, arguments; reply: hr
    kAdvise = 5,   // handle: object; payload: iid; reply: hr, cookie
    kUnadvise = 6, // handle: object; payload: u32 cookie; reply: hr
    kRelease = 7,  // handle: object or class object; no reply
    kReply = 8,    // serial of the request; payload: i32 hr, u32 value, 16 bytes iid (zero unless kCreate)
    kEvent = 9,    // handle: object; payload: u32 cookie, i32 dispid, arguments; no reply
};

enum Tag : uint8_t { kTagI2 = 1, kTagI4 = 2, kTagBstr = 3, kTagRecord = 4, kTagNull = 5 };

struct Frame {
    uint8_t op = 0;
    uint32_t serial = 0;
    uint32_t handle = 0;
    std::string payload;
};

// Exported for the platform's own tests only.
class PLATFORM_API Writer {
public:
    void U8(uint8_t v) { out_.push_back(char(v)); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void Bytes(const void* p, size_t n) { out_.append(static_cast<const char*>(p), n); }
    void Guid(const GUID& g) { Bytes(&g, sizeof g); }
    std::string& Out() { return out_; }

private:
    std::string out_;
};

class PLATFORM_API Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool U8(uint8_t* v);
    bool U16(uint16_t* v);
    bool U32(uint32_t* v);
    bool Bytes(size_t n, const char** p);
    bool Guid(GUID* g);
    bool AtEnd() const { return pos_ == in_.size(); }

private:
    std::string_view in_;
    size_t pos_ = 0;
};

PLATFORM_API std::string EncodeFrame(const Frame& f);
enum class Take { kFrame, kNeedMore, kBroken };
// Takes the first whole frame off the front of buffer.
PLATFORM_API Take TakeFrame(std::string& buffer, Frame* f);

// Arguments as Invoke gets them: in reverse order, each owning what it points to.
class PLATFORM_API Arguments {
public:
    Arguments() = default;
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    ~Arguments();
    DISPPARAMS Params() { return {argv_.empty() ? nullptr : argv_.data(), nullptr, UINT(argv_.size()), 0}; }
    size_t Count() const { return argv_.size(); }
    const VARIANT& operator[](size_t i) const { return argv_[i]; }

private:
    friend PLATFORM_API HRESULT DecodeArguments(Reader& in, std::span<const WireParam> expected,
                                                Arguments* out);
    std::vector<VARIANT> argv_;
    std::vector<std::unique_ptr<uint8_t[]>> records_;
};

// The arguments of params as `expected` describes them; DISP_E_BADPARAMCOUNT, DISP_E_TYPEMISMATCH or
// DISP_E_OVERFLOW when they do not fit.
PLATFORM_API HRESULT EncodeArguments(const DISPPARAMS& params, std::span<const WireParam> expected,
                                     Writer& out);
// Reads arguments that must be exactly `expected`: each tag as declared (or NULL for a BSTR or record), a
// record exactly of its declared size, a BSTR within the frame, nothing left over. Anything else is
// RPC_E_INVALID_DATA and nothing is kept.
PLATFORM_API HRESULT DecodeArguments(Reader& in, std::span<const WireParam> expected, Arguments* out);

// The wire form of an event interface's member; false when a parameter type cannot cross.
PLATFORM_API bool EventParams(const MemberDesc& m, std::vector<WireParam>* out);

} // namespace plat::wire

#define RPC_E_DISCONNECTED ((HRESULT)0x80010108)
#define RPC_E_INVALID_DATA ((HRESULT)0x8001010F)
#define CO_E_SERVER_EXEC_FAILURE ((HRESULT)0x80080005)
