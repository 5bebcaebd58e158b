// Internal: the GDI object table and the region type, shared by the drawing code and the window system.
#pragma once

#include "platform/region.h"
#include "rect_ops.h"
#include "small_vector.h"

#include <memory>
#include <vector>

namespace plat {

class GdiObject {
public:
    explicit GdiObject(DWORD type) : type_(type) {}
    virtual ~GdiObject() = default;
    DWORD Type() const { return type_; }
    // False while DeleteObject must refuse the object (a bitmap selected into a DC, a DC itself).
    virtual bool Deletable() const { return true; }
    // GetObject: writes the object's description into out (at most size bytes) and returns the bytes
    // written, or the bytes needed when out is null; 0 for objects without a description.
    virtual int Describe(int size, void* out) const { return 0; }

private:
    DWORD type_;
};

// Takes ownership; the handle stays unique for the life of the process (a slot is reused only with a new
// generation), so a stale handle never reaches a new object.
PLATFORM_API HGDIOBJ AddGdiObject(std::unique_ptr<GdiObject> obj);
PLATFORM_API GdiObject* FindGdiObject(HGDIOBJ h);
// Stock objects are never deleted by DeleteObject.
PLATFORM_API void MarkGdiObjectPermanent(HGDIOBJ h);
// Frees the object whether or not it is Deletable (DeleteDC, DestroyIcon); permanent objects stay.
PLATFORM_API bool RemoveGdiObject(HGDIOBJ h);
PLATFORM_API size_t LiveGdiObjectCount();

template <class T> T* FindGdi(HGDIOBJ h, DWORD type) {
    GdiObject* o = FindGdiObject(h);
    return o && o->Type() == type ? static_cast<T*>(o) : nullptr;
}

// A region as horizontal bands, each a sorted list of disjoint x-intervals; bands are sorted, disjoint, and
// adjacent bands with equal intervals are merged, so equal areas have equal representations.
class Region {
public:
    struct Span { // [left, right)
        int first, second;
        bool operator==(const Span&) const = default;
    };
    // Rows top..bottom, covered by spans_[first, first + count).
    struct Band {
        int top, bottom;
        unsigned first, count;
    };

    Region() = default;
    explicit Region(const RECT& r);

    bool Empty() const { return bands_.empty(); }
    RECT Box() const;
    int Kind() const;     // NULLREGION, SIMPLEREGION or COMPLEXREGION
    int64_t Area() const; // pixels covered
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& r) const;
    void Offset(int dx, int dy);
    // Disjoint rectangles covering the region, top to bottom, left to right.
    std::vector<RECT> Rects() const;

    static Region Combine(const Region& a, const Region& b, int mode);
    // One [left, right) span per row from `top` down (an empty span leaves its row out).
    static Region FromRows(int top, const std::vector<std::pair<int, int>>& rows);
    bool operator==(const Region& o) const;

private:
    // Adds a band whose spans were appended to spans_ from `first` on, or merges it into the band above.
    void CloseBand(int top, int bottom, unsigned first);

    // Bands and spans in two flat lists: a region costs two allocations however many bands it has, and
    // none when it has few.
    SmallVector<Band, 2> bands_;
    SmallVector<Span, 2> spans_;
};

class RegionObject : public GdiObject {
public:
    explicit RegionObject(Region r) : GdiObject(OBJ_REGION), region(std::move(r)) {}
    Region region;
};

PLATFORM_API Region* FindRegion(HRGN h);

} // namespace plat
