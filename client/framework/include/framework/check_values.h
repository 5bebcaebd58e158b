// The check values fixed by the game server: the header constant mixed into every header digest and the
// trailer words A, B and C mixed into the trailer digests. The client and the reference server read them from
// one settings file, protocol.conf, of "key = value" lines ('#' starts a comment line):
//
//     header_constant = Ab3x    exactly 4 characters; quote it ("A b ") to keep spaces
//     word_a = 0x5A17C3E9       32-bit unsigned, decimal or 0x hexadecimal
//     word_b = 0x2E6B91D4
//     word_c = 0x7C0F3A58
//
// All four keys are required; an unknown or repeated key is an error. The file is $ORVANE_PROTOCOL_CONF when
// that is set, else <folder of the executable>/../share/orvane/protocol.conf.
#pragma once

#include "platform/base.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vyn {

struct CheckValues {
    char headerConstant[4];
    DWORD wordA;
    DWORD wordB;
    DWORD wordC;
};

// A settings file that is missing, unreadable or malformed; what() names the file, the line and the fault.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the text of a settings file; origin names it in errors. Throws SettingsError.
CheckValues ParseCheckValues(std::string_view text, const std::string& origin);
// Reads and parses one file: a regular file of at most 64 KB. Throws SettingsError.
CheckValues ReadCheckValues(const std::filesystem::path& file);
// Where the settings are looked for (see above). Throws SettingsError when the executable cannot be found.
std::filesystem::path DefaultCheckValuesPath();

// The process's check values. GetCheckValues reads the default file on first use and throws SettingsError
// when that fails, so frames are never built with made-up values; SetCheckValues installs values directly.
void SetCheckValues(const CheckValues& values);
const CheckValues& GetCheckValues();
// Forgets the installed values; the next GetCheckValues reads the file again.
void ClearCheckValues();

} // namespace vyn
