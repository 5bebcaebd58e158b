// Everything a module of the system needs from the platform, in one include.
#pragma once

#include "platform/base.h"
#include "platform/gdi.h"
#include "platform/rect.h"
#include "platform/region.h"
#include "platform/surface.h"
#include "platform/text.h"
