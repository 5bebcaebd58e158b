// Everything a module of the system needs from the platform, in one include.
#pragma once

#include "platform/base.h"
#include "platform/comobj.h"
#include "platform/registry.h"
#include "platform/text.h"
