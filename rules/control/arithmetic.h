// The rules-engine control Arithmetic, as its library registers it.
#pragma once

#include <platform/comobj.h>

plat::ClassEntry ArithmeticClass();
