// The window-free framework classes: strings, exceptions, files and archives.
#pragma once

#include "platform/mfc/archive.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/exception.h"
#include "platform/mfc/file.h"
