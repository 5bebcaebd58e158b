/*
 * Keeps the current art source and module handle, neither of them owned; while no source is set,
 * GetTableArt returns an empty one, so callers get null pictures and empty sounds instead of a
 * null reference.
 */
#include "table_art.h"

namespace {

class NoArt final : public TableArt {
public:
    HICON LoadIcon(HINSTANCE, int) override { return nullptr; }
    HBITMAP LoadBitmap(HINSTANCE, int) override { return nullptr; }
    std::span<const uint8_t> FindWave(HINSTANCE, const char*) override { return {}; }
};

NoArt g_no_art;
TableArt* g_art = nullptr;
HINSTANCE g_module = nullptr;

} // namespace

void SetTableArt(TableArt* art) {
    g_art = art;
}

TableArt& GetTableArt() {
    return g_art ? *g_art : g_no_art;
}

void SetTableModule(HINSTANCE module) {
    g_module = module;
}

HINSTANCE GetTableModule() {
    return g_module;
}
