// Internal: the file dialogs' folder listing and filters.
#pragma once

#include "platform/dialog.h"

#include <filesystem>
#include <string>
#include <vector>

namespace plat::dlg {

struct FilterSpec {
    std::string description;           // CP936
    std::vector<std::string> patterns; // lower-case CP936 patterns with * and ?
};

// The pairs of a lpstrFilter list (none: one filter matching every file).
std::vector<FilterSpec> ParseFilter(LPCSTR filter);
bool MatchesFilter(const FilterSpec& f, const std::string& cp936_name);

struct Entry {
    bool folder = false;
    std::string name; // CP936, as shown and returned
};

// The subfolders (with ".." unless at the root) and the files passing the filter, each sorted by name.
// Names that CP936 cannot carry are left out: a path made of them could not be opened.
std::vector<Entry> ListFolder(const std::filesystem::path& folder, const FilterSpec& filter, bool hidden);

std::string ToCp936(const std::filesystem::path& p);
std::filesystem::path FromCp936(const std::string& s);

} // namespace plat::dlg
