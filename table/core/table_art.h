// Pictures the view looks up in the control's module by resource id: the clock digits, sign and toolbar
// icons and the face bitmaps of the big buttons. The caller owns what it gets (DestroyIcon, DeleteObject).
#pragma once

#include "platform/gdi.h"

#include <cstdint>
#include <span>

class TableArt {
public:
    virtual ~TableArt() = default;
    virtual HICON LoadIcon(HINSTANCE module, int id) = 0;
    virtual HBITMAP LoadBitmap(HINSTANCE module, int id) = 0;
    // The bytes of a WAVE resource, valid while the module is loaded; empty when there is none.
    virtual std::span<const uint8_t> FindWave(HINSTANCE module, const char* name) = 0;
};

// The control library's module, whose resources the view looks up (null: the executable's).
void SetTableModule(HINSTANCE module);
HINSTANCE GetTableModule();

// The art in use; null restores the default: the module's compiled-in resources.
void SetTableArt(TableArt* art);
TableArt& GetTableArt();
