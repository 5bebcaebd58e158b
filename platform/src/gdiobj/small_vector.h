// Internal: a vector of trivially copyable elements whose first N live inside it. Most regions are one or
// two rectangles: theirs need no allocation.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

namespace plat {

// Elements live in inline_ until more than N are needed, then in heap_; data() picks by whether
// heap_ is set. capacity_ must therefore be N whenever heap_ is null. Growth moves the elements,
// so pointers and references into the vector do not survive it.
template <class T, unsigned N> class SmallVector {
    static_assert(std::is_trivially_copyable_v<T> && N > 0);

public:
    SmallVector() = default;
    SmallVector(const SmallVector& o) { CopyFrom(o); }
    SmallVector(SmallVector&& o) noexcept { TakeFrom(o); }
    SmallVector& operator=(const SmallVector& o) {
        if (this != &o) {
            // Emptying first means a needed Grow copies none of the old elements. An existing heap
            // block that is large enough is kept.
            size_ = 0;
            CopyFrom(o);
        }
        return *this;
    }
    SmallVector& operator=(SmallVector&& o) noexcept {
        if (this != &o) {
            // The old block must go before TakeFrom, because if o is inline its elements land in
            // inline_, which data() ignores while heap_ is set.
            heap_.reset();
            capacity_ = N;
            TakeFrom(o);
        }
        return *this;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[size_ - 1]; }
    const T& back() const { return data()[size_ - 1]; }

    void reserve(size_t n) {
        if (n > capacity_) Grow(n);
    }
    void push_back(const T& v) {
        if (size_ == capacity_) Grow(size_t(capacity_) * 2);
        data()[size_++] = v;
    }
    template <class... A> void emplace_back(A&&... a) { push_back(T{std::forward<A>(a)...}); }
    // Shrinking only lowers the count and keeps the storage; growing fills the new places with
    // T{}.
    void resize(size_t n) {
        reserve(n);
        if (n > size_) std::fill(data() + size_, data() + n, T{});
        size_ = uint32_t(n);
    }
    bool operator==(const SmallVector& o) const {
        return size_ == o.size_ && std::equal(begin(), end(), o.begin());
    }

private:
    T* data() { return heap_ ? heap_.get() : inline_; }
    const T* data() const { return heap_ ? heap_.get() : inline_; }
    // Needs n to be at least size_. The copy comes before heap_ is replaced, as data() still has
    // to find the old elements.
    void Grow(size_t n) {
        std::unique_ptr<T[]> bigger(new T[n]);
        std::memcpy(static_cast<void*>(bigger.get()), data(), size_ * sizeof(T));
        heap_ = std::move(bigger);
        capacity_ = uint32_t(n);
    }
    void CopyFrom(const SmallVector& o) {
        reserve(o.size_);
        std::memcpy(static_cast<void*>(data()), o.data(), o.size_ * sizeof(T));
        size_ = o.size_;
    }
    // Takes over a heap block without copying, but inline elements have to be copied. Afterwards o
    // is empty with its inline capacity back, so it can be filled again.
    void TakeFrom(SmallVector& o) {
        if (o.heap_) {
            heap_ = std::move(o.heap_);
            capacity_ = o.capacity_;
        } else {
            std::memcpy(static_cast<void*>(inline_), o.inline_, o.size_ * sizeof(T));
        }
        size_ = o.size_;
        o.size_ = 0;
        o.capacity_ = N;
    }

    T inline_[N]{};
    std::unique_ptr<T[]> heap_;
    uint32_t size_ = 0;
    uint32_t capacity_ = N;
};

} // namespace plat
