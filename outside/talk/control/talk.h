// The chat control "Parlio.Talk", as its library registers it.
#pragma once

#include <platform/comobj.h>

plat::ClassEntry ParlioTalkClass();
