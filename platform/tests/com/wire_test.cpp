// The local server's call frames: arguments survive the trip exactly, and a frame that lies about a length
// or is cut or flipped anywhere is refused without reading outside it (the sanitizer build watches).
#include "com/wire.h"
#include "platform/comutil.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>
#include <random>

namespace {

using plat::WireKind;
using plat::WireParam;
namespace wire = plat::wire;

// Encodes one fixed argument list into call-frame bytes, then decodes it intact, altered or cut,
// and checks the result. This table declares the kind and byte size of each parameter, and encoder
// and decoder both work from it. GoodArguments makes the reference bytes; the tests patch copies
// of them, so each starts from a frame known to decode. A refused decode has to leave the argument
// list empty. The last test covers the outer framing, where whole frames are taken off the front
// of a byte stream.
constexpr WireParam kParams[] = {{WireKind::kI2, 2},      {WireKind::kRecord, 284}, {WireKind::kBstr, 0},
                                 {WireKind::kI4, 4},      {WireKind::kI2Ref, 2},    {WireKind::kRecord, 100},
                                 {WireKind::kRecord, 100}};

struct Person {
    char bytes[284];
};
struct Text {
    char str[100];
};

// A good argument list: -7, a person record, "牌局", 123456789, &5, a text record and a null record.
std::string GoodArguments() {
    // Static storage starts zeroed, so the bytes after the URL's terminator are defined and each
    // call encodes the same frame.
    static Person person;
    static Text text;
    // The value wraps at 256: bytes 256 to 283 hold 0 to 27 again, so every byte value occurs in
    // the record.
    for (size_t i = 0; i < sizeof person.bytes; ++i) person.bytes[i] = char(i);
    std::snprintf(text.str, sizeof text.str, "http://example.test/");
    static SHORT five = 5;
    plat::Bstr name("牌局");
    VARIANT argv[7];
    // DISPPARAMS holds arguments last to first, so argv[6] belongs to kParams[0] and argv[0] to
    // kParams[6].
    argv[6] = plat::ToVariant(SHORT(-7));
    argv[5] = plat::ToVariant(&person);
    argv[4] = plat::ToVariant(name);
    argv[3] = plat::ToVariant(LONG(123456789));
    argv[2] = plat::ToVariant(&five);
    argv[1] = plat::ToVariant(&text);
    argv[0] = plat::ToVariant(static_cast<Text*>(nullptr));
    DISPPARAMS params{argv, nullptr, 7, 0};
    wire::Writer w;
    // EXPECT rather than ASSERT, because a GoogleTest ASSERT returns without a value and cannot be
    // used in a function that returns a string.
    EXPECT_EQ(wire::EncodeArguments(params, kParams, w), S_OK);
    return w.Out();
}

// The type tags are asserted before a pointer or string member is read, since reading the wrong
// member of the VARIANT union would follow a meaningless pointer.
TEST(Wire, ArgumentsArriveAsTheyWereSent) {
    std::string bytes = GoodArguments();
    wire::Reader r(bytes);
    wire::Arguments args;
    ASSERT_EQ(wire::DecodeArguments(r, kParams, &args), S_OK);
    ASSERT_EQ(args.Count(), 7u);
    EXPECT_EQ(args[6].vt, VT_I2);
    EXPECT_EQ(args[6].iVal, -7);
    ASSERT_EQ(args[5].vt, VT_I8);
    const auto* person = static_cast<const Person*>(plat::VariantToPointer(args[5]));
    for (size_t i = 0; i < sizeof person->bytes; ++i) ASSERT_EQ(person->bytes[i], char(i));
    ASSERT_EQ(args[4].vt, VT_BSTR);
    EXPECT_EQ(plat::BstrToCp936(args[4].bstrVal), "牌局");
    EXPECT_EQ(args[3].lVal, 123456789);
    ASSERT_EQ(args[2].vt, VT_BYREF | VT_I2);
    EXPECT_EQ(*args[2].piVal, 5);
    EXPECT_STREQ(static_cast<const Text*>(plat::VariantToPointer(args[1]))->str, "http://example.test/");
    EXPECT_EQ(args[0].vt, VT_EMPTY); // the null record stays null
}

TEST(Wire, EncodingRefusesWhatDoesNotFit) {
    // A SHORT ends at 32767, so 70000 has to be reported as an overflow and not cut to its low 16
    // bits.
    VARIANT argv[1] = {plat::ToVariant(LONG(70000))};
    DISPPARAMS params{argv, nullptr, 1, 0};
    constexpr WireParam shorts[] = {{WireKind::kI2, 2}};
    wire::Writer w;
    EXPECT_EQ(wire::EncodeArguments(params, shorts, w), DISP_E_OVERFLOW);
    // Two parameters are declared but one argument is supplied; the count mismatch has its own
    // error code.
    constexpr WireParam two[] = {{WireKind::kI2, 2}, {WireKind::kI2, 2}};
    EXPECT_EQ(wire::EncodeArguments(params, two, w), DISP_E_BADPARAMCOUNT);
}

// Offsets in GoodArguments: count 1, I2 tag+2 = 3, record tag 1 then its u32 size at 5.
TEST(Wire, ARecordOrTextThatLiesAboutItsLengthIsRefused) {
    std::string good = GoodArguments();
    // Overwrites four bytes, low byte first, in its own copy of the frame. For example 283 (0x11B)
    // becomes 1B 01 00 00.
    auto patch32 = [](std::string s, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (8 * i));
        return s;
    };
    // The record's size field is at 5, its four bytes and 284 content bytes end at 293, and one
    // tag byte follows, so the string's size field is at 294.
    size_t record_size = 5, bstr_size = 5 + 4 + 284 + 1;
    // One below and one above the true 284, then 0, then 100, which is valid for other parameters
    // in the table but not for this one, and two huge values that would overrun the frame.
    for (uint32_t lie : {283u, 285u, 0u, 100u, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
        std::string bad = patch32(good, record_size, lie);
        wire::Reader r(bad);
        wire::Arguments args;
        EXPECT_EQ(wire::DecodeArguments(r, kParams, &args), RPC_E_INVALID_DATA) << lie;
        EXPECT_EQ(args.Count(), 0u);
    }
    for (uint32_t lie : {3u, 1000u, 0xFFFFFFFFu, 0x80000000u}) {
        std::string bad = patch32(good, bstr_size, lie);
        wire::Reader r(bad);
        wire::Arguments args;
        EXPECT_EQ(wire::DecodeArguments(r, kParams, &args), RPC_E_INVALID_DATA) << lie;
    }
    // A record where a number is declared, and bytes left over, are lies too.
    std::string swapped = good;
    // Byte 0 is the count, so byte 1 is the tag of the first argument, declared as kI2.
    swapped[1] = char(wire::kTagRecord);
    wire::Reader r1(swapped);
    wire::Arguments a1;
    EXPECT_EQ(wire::DecodeArguments(r1, kParams, &a1), RPC_E_INVALID_DATA);
    std::string longer = good + "x";
    wire::Reader r2(longer);
    wire::Arguments a2;
    EXPECT_EQ(wire::DecodeArguments(r2, kParams, &a2), RPC_E_INVALID_DATA);
}

TEST(Wire, CutAndFlippedArgumentsNeverReadOutsideTheFrame) {
    std::string good = GoodArguments();
    // The fixed seed gives the same 3000 frames on every run, so a failing round can be repeated.
    std::mt19937 rng(23);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = good;
        // The remainder is below the current size, so every third frame loses at least one byte
        // and may become empty.
        if (round % 3 == 0) bytes.resize(rng() % bytes.size());
        // Counts down through zero, so 1 to 4 bits are flipped, not 0 to 3.
        for (int flips = int(rng() % 4); flips >= 0; --flips)
            if (!bytes.empty()) bytes[rng() % bytes.size()] ^= char(1 << (rng() % 8));
        // Each cut sits in a buffer of its own size, so a read past it is caught.
        std::unique_ptr<char[]> exact(new char[bytes.size() + 1]);
        std::memcpy(exact.get(), bytes.data(), bytes.size());
        wire::Reader r(std::string_view(exact.get(), bytes.size()));
        wire::Arguments args;
        HRESULT hr = wire::DecodeArguments(r, kParams, &args);
        // Success is allowed, because a flip inside a value still leaves a well-formed frame. Then
        // the count and the types must be ones the table can produce; VT_EMPTY stands for a null
        // record.
        if (SUCCEEDED(hr)) {
            ASSERT_EQ(args.Count(), 7u);
            for (size_t i = 0; i < 7; ++i) {
                VARTYPE vt = args[i].vt;
                EXPECT_TRUE(vt == VT_EMPTY || vt == VT_I2 || vt == VT_I4 || vt == VT_I8 || vt == VT_BSTR ||
                            vt == (VT_BYREF | VT_I2));
            }
        } else {
            EXPECT_EQ(args.Count(), 0u);
        }
    }
}

TEST(Wire, FramesAreTakenWholeAndABadSizeBreaksTheStream) {
    wire::Frame f{wire::kCall, 9, 2, "payload"};
    std::string stream = wire::EncodeFrame(f) + wire::EncodeFrame(f);
    std::string part = stream.substr(0, 10);
    wire::Frame out;
    // Ten bytes are only the start of a frame, which means waiting for more input, not an error.
    EXPECT_EQ(wire::TakeFrame(part, &out), wire::Take::kNeedMore);
    ASSERT_EQ(wire::TakeFrame(stream, &out), wire::Take::kFrame);
    EXPECT_EQ(out.op, wire::kCall);
    EXPECT_EQ(out.serial, 9u);
    EXPECT_EQ(out.handle, 2u);
    EXPECT_EQ(out.payload, "payload");
    // The second call finds the second frame because the first removed its own bytes from the
    // stream.
    ASSERT_EQ(wire::TakeFrame(stream, &out), wire::Take::kFrame);
    EXPECT_TRUE(stream.empty());
    // Sizes too small and too large. Sixteen bytes follow the size field, so 8 is not refused for
    // lack of data, and the huge sizes must give kBroken instead of waiting for bytes that would
    // never come.
    for (uint32_t size : {0u, 8u, wire::kMaxFrame + 1, 0xFFFFFFFFu}) {
        std::string bad(4, '\0');
        for (int i = 0; i < 4; ++i) bad[i] = char(size >> (8 * i));
        bad += std::string(16, 'x');
        EXPECT_EQ(wire::TakeFrame(bad, &out), wire::Take::kBroken) << size;
    }
}

} // namespace
