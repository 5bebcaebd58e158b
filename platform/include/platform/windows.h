// Everything a module of the system needs from the platform, in one include.
#pragma once

#include "platform/base.h"
#include "platform/clock.h"
#include "platform/comobj.h"
#include "platform/gdi.h"
#include "platform/loop.h"
#include "platform/mfc/core.h"
#include "platform/mfc/ui.h"
#include "platform/rect.h"
#include "platform/region.h"
#include "platform/registry.h"
#include "platform/sound.h"
#include "platform/surface.h"
#include "platform/text.h"
#include "platform/user.h"
