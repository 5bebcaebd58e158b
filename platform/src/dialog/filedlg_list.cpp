// Folder listing and filter matching of the file dialogs.
#include "dialog/filedlg.h"

#include "platform/text.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace plat::dlg {
namespace {

// Turns filter strings into patterns and folders into sorted entries. ParseFilter and
// MatchesFilter both pass their text through Lower, so Glob can compare bytes exactly. In CP936
// the second byte of a character can equal an ASCII letter, so Lower and Glob advance by whole
// characters. ListFolder converts names from UTF-8 and applies the filter to files but not to
// folders.
std::string Lower(std::string s) {
    for (size_t i = 0; i < s.size(); i += Cp936CharLength(s, i))
        if (s[i] >= 'A' && s[i] <= 'Z') s[i] = char(s[i] - 'A' + 'a');
    return s;
}

// Glob match over bytes ('?' matches one character, which may be two bytes).
bool Glob(const std::string& p, size_t pi, const std::string& s, size_t si) {
    while (pi < p.size()) {
        if (p[pi] == '*') {
            // Tries the rest of the pattern at each character, the empty tail included. For
            // "*.txt" on "a.txt" the try at 0 fails and the one at 1 matches. The step of 1 at the
            // end only serves to leave the loop.
            for (size_t k = si; k <= s.size(); k += (k < s.size() ? Cp936CharLength(s, k) : 1))
                if (Glob(p, pi + 1, s, k)) return true;
            return false;
        }
        if (si >= s.size()) return false;
        size_t n = Cp936CharLength(s, si);
        if (p[pi] == '?') {
            pi += 1;
        } else {
            size_t m = Cp936CharLength(p, pi);
            // Comparing lengths first stops a one-byte character from matching half of a two-byte
            // one.
            if (m != n || p.compare(pi, m, s, si, n) != 0) return false;
            pi += m;
        }
        si += n;
    }
    return si == s.size();
}

// A character that CP936 lacks does not survive the round trip, so the strings differ.
bool Representable(const std::string& utf8) {
    return Cp936ToUtf8(Utf8ToCp936(utf8)) == utf8;
}

} // namespace

std::string ToCp936(const std::filesystem::path& p) {
    return Utf8ToCp936(p.string());
}

std::filesystem::path FromCp936(const std::string& s) {
    std::string u = Cp936ToUtf8(s);
    // Done after the conversion because 0x5C can be the second byte of a CP936 character, while in
    // UTF-8 it is only a backslash.
    std::replace(u.begin(), u.end(), '\\', '/');
    return std::filesystem::path(u);
}

std::vector<FilterSpec> ParseFilter(LPCSTR filter) {
    std::vector<FilterSpec> out;
    // An empty description, the second of two terminators in a row, ends the list.
    for (const char* p = filter; p && *p;) {
        FilterSpec f;
        f.description = p;
        p += strlen(p) + 1;
        // A description with nothing after it matches every file, and the pointer then stays on
        // the closing terminator so that the loop ends.
        std::string list = *p ? p : "*";
        if (*p) p += strlen(p) + 1;
        size_t start = 0;
        // Splits at semicolons: "*.bmp; *.JPG" gives "*.bmp" and "*.jpg". Empty pieces are
        // dropped.
        while (start <= list.size()) {
            size_t end = list.find(';', start);
            if (end == std::string::npos) end = list.size();
            std::string one = Lower(list.substr(start, end - start));
            while (!one.empty() && one.front() == ' ') one.erase(0, 1);
            // Taken literally, "*.*" would leave out names without a dot.
            if (one == "*.*") one = "*";
            if (!one.empty()) f.patterns.push_back(one);
            start = end + 1;
        }
        out.push_back(std::move(f));
    }
    if (out.empty()) out.push_back(FilterSpec{"*", {"*"}});
    return out;
}

bool MatchesFilter(const FilterSpec& f, const std::string& name) {
    std::string lower = Lower(name);
    for (const std::string& p : f.patterns)
        if (Glob(p, 0, lower, 0)) return true;
    return false;
}

std::vector<Entry> ListFolder(const std::filesystem::path& folder, const FilterSpec& filter, bool hidden) {
    namespace fs = std::filesystem;
    std::vector<Entry> folders, files;
    std::error_code ec;
    if (folder.has_parent_path() && folder != folder.root_path()) folders.push_back({true, ".."});
    // An unreadable folder sets ec, which leaves just the ".." entry if there is one.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string utf8 = it->path().filename().string();
        if ((!hidden && !utf8.empty() && utf8[0] == '.') || !Representable(utf8)) continue;
        // A separate error code keeps one unreadable entry from ending the loop.
        std::error_code e2;
        bool is_dir = it->is_directory(e2);
        std::string name = Utf8ToCp936(utf8);
        if (is_dir)
            folders.push_back({true, name});
        else if (MatchesFilter(filter, name))
            files.push_back({false, name});
    }
    auto by_name = [](const Entry& a, const Entry& b) {
        return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
    };
    // ".." is kept out of the sort, since a name such as "#a" would come before it.
    std::sort(folders.begin() + (folders.empty() || folders[0].name != ".." ? 0 : 1), folders.end(), by_name);
    std::sort(files.begin(), files.end(), by_name);
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

} // namespace plat::dlg
