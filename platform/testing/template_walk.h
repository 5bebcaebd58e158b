// The walk over every dialog template and menu resource registered in the process: ids unique within each,
// controls inside their dialog, DS_SETFONT exactly when a font is named, and each builds into a real dialog
// (children of `host` for child templates) or menu. A test binary that links modules with templates calls
// it once; failures are reported as test failures naming the template and control.
#pragma once

#include "platform/base.h"

namespace plat::test {

void WalkRegisteredTemplates(HWND host);

} // namespace plat::test
