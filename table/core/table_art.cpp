/*
 * Supplies the table's icons, bitmaps and sounds through one replaceable source. Requests go to
 * the art object set last, or to the built-in one that reads the module's resources. The module
 * handle is kept beside it and is not applied here: callers pass a module with each lookup.
 */
#include "table_art.h"

#include "platform/resource.h"

namespace {

// The module's own resources, compiled in by the build's resource generator.
class ModuleArt final : public TableArt {
public:
    HICON LoadIcon(HINSTANCE module, int id) override { return ::LoadIcon(module, MAKEINTRESOURCE(id)); }
    HBITMAP LoadBitmap(HINSTANCE module, int id) override {
        return ::LoadBitmap(module, MAKEINTRESOURCE(id));
    }
    std::span<const uint8_t> FindWave(HINSTANCE module, const char* name) override {
        // Each step runs only if the one before succeeded, so a missing resource ends as an empty
        // span. The span points into the loaded module and copies nothing.
        HRSRC res = FindResource(module, name, "WAVE");
        HGLOBAL data = res ? LoadResource(module, res) : nullptr;
        const void* bytes = data ? LockResource(data) : nullptr;
        if (!bytes) return {};
        return {static_cast<const uint8_t*>(bytes), SizeofResource(module, res)};
    }
};

ModuleArt g_module_art;
TableArt* g_art = nullptr;
HINSTANCE g_module = nullptr;

} // namespace

// Only the pointer is kept, so the object must outlive its use or be replaced with null first.
void SetTableArt(TableArt* art) {
    g_art = art;
}

TableArt& GetTableArt() {
    return g_art ? *g_art : g_module_art;
}

void SetTableModule(HINSTANCE module) {
    g_module = module;
}

HINSTANCE GetTableModule() {
    return g_module;
}
