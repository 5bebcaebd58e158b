#include "gdiobj/gdiobj.h"

#include <cstdint>

namespace plat {
namespace {

struct Slot {
    // Held by pointer, so object addresses survive growth of the slot vector; FrameRgn depends on
    // this when it creates a region while using another.
    std::unique_ptr<GdiObject> obj;
    uint32_t generation = 1;
    bool permanent = false;
};

// Handles encode slot index and generation; index 0 is never used so no handle is null.
// The table lives for the whole process: objects that globals release in their destructors, after the
// platform's own statics are gone, are still found (or found gone).
std::vector<Slot>& Slots() {
    static auto* slots = new std::vector<Slot>(1);
    return *slots;
}
std::vector<uint32_t>& FreeSlots() {
    static auto* free_slots = new std::vector<uint32_t>;
    return *free_slots;
}
size_t g_live = 0;

constexpr unsigned kIndexBits = 20;

HGDIOBJ MakeHandle(uint32_t index, uint32_t generation) {
    // Index 5 in generation 1 gives 0x100005; after removal and reuse the slot gives 0x200005.
    uintptr_t v = (uintptr_t(generation) << kIndexBits) | index;
    return reinterpret_cast<HGDIOBJ>(v);
}

Slot* SlotOf(HGDIOBJ h) {
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    uint32_t index = uint32_t(v & ((1u << kIndexBits) - 1));
    uint32_t generation = uint32_t(v >> kIndexBits);
    auto& slots = Slots();
    if (index == 0 || index >= slots.size()) return nullptr;
    Slot& s = slots[index];
    if (!s.obj || s.generation != generation) return nullptr;
    return &s;
}

} // namespace

HGDIOBJ AddGdiObject(std::unique_ptr<GdiObject> obj) {
    if (!obj) return nullptr;
    auto& slots = Slots();
    auto& free_slots = FreeSlots();
    uint32_t index;
    if (!free_slots.empty()) {
        index = free_slots.back();
        free_slots.pop_back();
    } else {
        // The index must fit in 20 bits. On refusal, obj is destroyed on return.
        if (slots.size() >= (1u << kIndexBits)) return nullptr;
        index = uint32_t(slots.size());
        slots.emplace_back();
    }
    Slot& s = slots[index];
    s.obj = std::move(obj);
    s.permanent = false;
    ++g_live;
    return MakeHandle(index, s.generation);
}

GdiObject* FindGdiObject(HGDIOBJ h) {
    Slot* s = SlotOf(h);
    return s ? s->obj.get() : nullptr;
}

void MarkGdiObjectPermanent(HGDIOBJ h) {
    if (Slot* s = SlotOf(h)) s->permanent = true;
}

size_t LiveGdiObjectCount() {
    return g_live;
}

Region* FindRegion(HRGN h) {
    auto* o = FindGdi<RegionObject>(reinterpret_cast<HGDIOBJ>(h), OBJ_REGION);
    return o ? &o->region : nullptr;
}

} // namespace plat

using namespace plat;

namespace plat {

bool RemoveGdiObject(HGDIOBJ h) {
    Slot* s = SlotOf(h);
    if (!s) return false;
    if (s->permanent) return true;
    // Reset before destruction finishes so a destructor that looks the handle up finds nothing.
    std::unique_ptr<GdiObject> dead = std::move(s->obj);
    // Generation 0 is skipped because its handles would equal the bare index, and ResolveBrush
    // takes 1 to 31 as system colours.
    if (++s->generation == 0) s->generation = 1;
    uintptr_t index = reinterpret_cast<uintptr_t>(h) & ((1u << kIndexBits) - 1);
    FreeSlots().push_back(uint32_t(index));
    --g_live;
    dead.reset();
    return true;
}

} // namespace plat

BOOL DeleteObject(HGDIOBJ h) {
    Slot* s = SlotOf(h);
    if (!s) return FALSE;
    if (s->permanent) return TRUE;
    // Only this path asks the object's consent; RemoveGdiObject skips the question. Permanent
    // objects report success but stay.
    if (!s->obj->Deletable()) return FALSE;
    return RemoveGdiObject(h) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ h) {
    GdiObject* o = FindGdiObject(h);
    return o ? o->Type() : 0;
}
