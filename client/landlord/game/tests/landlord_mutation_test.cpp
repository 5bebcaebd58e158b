// Every landlord body, good ones truncated and flipped many times over, each in a heap block of exactly its
// size: under the sanitizers nothing reads past the end of the body or of the record it was copied into
// (the recorder reads every card byte a handler is given).
#include "recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

namespace {

std::vector<BYTE> Good(WORD type, std::mt19937& rng) {
    const landlord::LandlordMessage* m = landlord::FindLandlordMessage(type);
    std::vector<BYTE> body(m->fixedSize);
    for (BYTE& b : body) b = BYTE(rng() % 58);
    // Small numbers in the 16-bit fields, so that most seats and counts pass before they are damaged.
    for (size_t i = 0; i + 1 < body.size(); i += 2) body[i] = 0;
    if (m->recordSize) {
        const size_t n = rng() % 4;
        body[m->fixedSize - 1] = BYTE(n);
        for (size_t i = 0; i < n * m->recordSize; ++i) body.push_back(i % 2 ? BYTE(rng() % 58) : 0);
    }
    return body;
}

} // namespace

TEST(LandlordMutation, DamagedBodiesOfEveryTypeStayInsideTheirBytes) {
    std::mt19937 rng(20261219);
    int handled = 0, dropped = 0;
    for (int round = 0; round < 20000; ++round) {
        const auto messages = landlord::LandlordMessages();
        const landlord::LandlordMessage& m = messages[size_t(round) % messages.size()];
        std::vector<BYTE> body = Good(m.type, rng);
        if (rng() % 3 == 0) body.resize(rng() % (body.size() + 1));
        for (size_t n = rng() % 5; n && !body.empty(); --n)
            body[rng() % body.size()] ^= BYTE(1 + rng() % 255);
        auto block = std::make_unique<BYTE[]>(body.size());
        if (!body.empty()) std::memcpy(block.get(), body.data(), body.size());
        landlordtest::Recorder r;
        const int16_t seats = int16_t(3 + round % 2);
        const auto d = landlord::DispatchLandlordMessage(
            m.type, std::span<const BYTE>(block.get(), body.size()), seats, r);
        ASSERT_NE(d, landlord::Dispatched::kNotLandlord);
        if (body.size() < m.fixedSize) {
            ASSERT_EQ(d, landlord::Dispatched::kDropped) << m.type;
        }
        (d == landlord::Dispatched::kDropped ? dropped : handled) += 1;
        ASSERT_EQ(r.calls, d == landlord::Dispatched::kDropped ? 0 : 1);
    }
    // Both roads were taken often enough to mean something.
    EXPECT_GT(handled, 3000);
    EXPECT_GT(dropped, 5000);
}
