#include "gdi/font.h"

#include "platform/text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <unordered_map>

namespace plat {
namespace {

// Initialised on first use. A failure is remembered as null, and OpenFace then opens nothing.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l)) l = nullptr;
        return l;
    }();
    return lib;
}

constexpr const char* kCjkFamily = "WenQuanYi Zen Hei Mono";

// A null fc_name means the name is not in the table; MakeFontInstance then passes the requested
// name itself to fontconfig.
struct Family {
    const char* fc_name;
    bool em_cell; // cell height equals the character height, as in the CJK system fonts
};

// Face names the system asks for, mapped to families installed here. Keys are CP936 (as the literals
// compile), ASCII letters in lower case.
Family MapFamily(const std::string& name) {
    static const std::map<std::string, Family> kMap = {
        {"宋体", {kCjkFamily, true}},
        {"新宋体", {kCjkFamily, true}},
        {"simsun", {kCjkFamily, true}},
        {"nsimsun", {kCjkFamily, true}},
        {"黑体", {kCjkFamily, true}},
        {"simhei", {kCjkFamily, true}},
        {"楷体", {kCjkFamily, true}},
        {"楷体_gb2312", {kCjkFamily, true}},
        {"仿宋", {kCjkFamily, true}},
        {"微软雅黑", {kCjkFamily, true}},
        {"microsoft yahei", {kCjkFamily, true}},
        {"", {kCjkFamily, true}},
        {"arial", {"Liberation Sans", false}},
        {"ms sans serif", {"Liberation Sans", false}},
        {"ms shell dlg", {"Liberation Sans", false}},
        {"ms shell dlg 2", {"Liberation Sans", false}},
        {"tahoma", {"Liberation Sans", false}},
        {"verdana", {"DejaVu Sans", false}},
        {"system", {"Liberation Sans", false}},
        {"times new roman", {"Liberation Serif", false}},
        {"ms serif", {"Liberation Serif", false}},
        {"courier new", {"Liberation Mono", false}},
        {"courier", {"Liberation Mono", false}},
        {"fixedsys", {"Liberation Mono", false}},
    };
    // Steps by whole characters: the second byte of a CP936 pair can fall in the range of 'A' to
    // 'Z', and lowering it would turn the character into another one.
    std::string key = name;
    for (size_t i = 0; i < key.size(); i += Cp936CharLength(key, i))
        if (key[i] >= 'A' && key[i] <= 'Z') key[i] = char(key[i] - 'A' + 'a');
    auto it = kMap.find(key);
    if (it != kMap.end()) return it->second;
    return Family{nullptr, false};
}

struct FileRef {
    std::string file;
    int index = 0;
};

// The font file fontconfig picks for a family (any family falls back to something installed).
FileRef Match(const std::string& family, bool bold, bool italic) {
    // Failed matches are cached too, as a FileRef with an empty file, which OpenFace turns into
    // null.
    static std::map<std::string, FileRef> cache;
    std::string key = family + (bold ? "|b" : "|") + (italic ? "i" : "");
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    FileRef ref;
    if (FcInit()) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        // Both substitutions have to run before FcFontMatch, which expects a completed pattern.
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcPattern* m = FcFontMatch(nullptr, pat, &res);
        FcChar8* file = nullptr;
        if (m && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
            // The string belongs to m, so it is copied before m is destroyed.
            ref.file = reinterpret_cast<const char*>(file);
            FcPatternGetInteger(m, FC_INDEX, 0, &ref.index);
        }
        if (m) FcPatternDestroy(m);
        FcPatternDestroy(pat);
    }
    cache[key] = ref;
    return ref;
}

} // namespace

// Owns one FreeType face. It is defined here so that font.h needs no FreeType headers, which is
// also why the destructor of FontInstance sits in this file: its unique_ptr members need the
// complete type.
struct FontInstance::Face {
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

std::unique_ptr<FontInstance::Face> OpenFace(const FileRef& ref, double em, double xscale) {
    if (ref.file.empty() || !Library()) return nullptr;
    auto f = std::make_unique<FontInstance::Face>();
    if (FT_New_Face(Library(), ref.file.c_str(), ref.index, &f->face)) {
        f->face = nullptr;
        return nullptr;
    }
    // Sizes are 26.6 fixed point, and at 72 dpi a point is a pixel: em 12 gives 768, and with
    // xscale 0.5 the horizontal size is 384. The floor of 64 is one pixel.
    FT_F26Dot6 y = FT_F26Dot6(std::lround(em * 64)), x = FT_F26Dot6(std::lround(em * xscale * 64));
    if (FT_Set_Char_Size(f->face, std::max<FT_F26Dot6>(x, 64), std::max<FT_F26Dot6>(y, 64), 72, 72))
        return nullptr;
    return f;
}

// Advance of 'x' at the face's current size, unhinted, in pixels.
double NaturalWidth(FT_Face face) {
    // A failure returns 0, which the caller takes as a reason not to stretch.
    if (FT_Load_Char(face, 'x', FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return 0;
    return face->glyph->linearHoriAdvance / 65536.0;
}

} // namespace

// The glyphs drawn, of every instance, up to a number of bytes: a glyph of a thousand pixels takes a
// megabyte, and text sizes may come from outside (a chat line of another player). The least recently
// used go first; the glyph asked for last is always kept, whatever its size.
class GlyphCache {
public:
    static GlyphCache& Get() {
        static auto* cache = new GlyphCache; // never destroyed: instances may outlive other statics
        return *cache;
    }

    template <class MakeFn> const Glyph& Find(uint64_t serial, char32_t ch, MakeFn make) {
        uint64_t key = serial << 21 | ch; // code points take 21 bits
        if (auto it = index_.find(key); it != index_.end()) {
            lru_.splice(lru_.begin(), lru_, it->second);
            return it->second->glyph;
        }
        lru_.push_front(Entry{key, make()});
        index_.emplace(key, lru_.begin());
        bytes_ += Cost(lru_.front().glyph);
        while (bytes_ > kBudget && lru_.size() > 1) Drop(std::prev(lru_.end()));
        return lru_.front().glyph;
    }
    // Counts the glyphs dropped: a pointer to a glyph taken when it read the same is still good.
    uint64_t Drops() const { return drops_; }
    // The glyphs of an instance that is gone.
    void Forget(uint64_t serial) {
        for (auto it = lru_.begin(); it != lru_.end();) {
            auto next = std::next(it);
            if (it->key >> 21 == serial) Drop(it);
            it = next;
        }
    }

private:
    static constexpr size_t kBudget = 4 << 20;
    struct Entry {
        uint64_t key;
        Glyph glyph;
    };
    static size_t Cost(const Glyph& g) {
        return sizeof(Entry) + 64 + g.coverage.size() + g.ink.size() * sizeof(g.ink[0]);
    }
    void Drop(std::list<Entry>::iterator it) {
        ++drops_;
        bytes_ -= Cost(it->glyph);
        index_.erase(it->key);
        lru_.erase(it);
    }

    std::list<Entry> lru_; // most recently used first
    std::unordered_map<uint64_t, std::list<Entry>::iterator> index_;
    size_t bytes_ = 0;
    uint64_t drops_ = 0;
};

FontInstance::FontInstance() {
    static uint64_t next = 1;
    serial_ = next++;
}

FontInstance::~FontInstance() {
    GlyphCache::Get().Forget(serial_);
}

Glyph FontInstance::Render(char32_t ch) {
    Glyph g;
    if (ch < 0x20) return g;
    FT_Face face = primary_ ? primary_->face : nullptr;
    if (face && FT_Get_Char_Index(face, ch) == 0 && fallback_ && FT_Get_Char_Index(fallback_->face, ch) != 0)
        face = fallback_->face;
    if (!face) {
        g.advance = std::max(1, (ascent + descent) / 2);
        return g;
    }
    if (FT_Load_Char(face, ch, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP)) return g;
    FT_GlyphSlot slot = face->glyph;
    if (oblique_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Oblique(slot);
    if (embolden_) FT_GlyphSlot_Embolden(slot);
    g.advance = int((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return g;
    const FT_Bitmap& bm = slot->bitmap;
    g.width = int(bm.width);
    g.height = int(bm.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.coverage.resize(size_t(g.width) * size_t(g.height));
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
        uint8_t* out = g.coverage.data() + size_t(y) * size_t(g.width);
        for (int x = 0; x < g.width; ++x)
            out[x] =
                bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : row[x];
    }
    g.ink.resize(size_t(g.height));
    for (int y = 0; y < g.height; ++y) {
        const uint8_t* row = g.coverage.data() + size_t(y) * size_t(g.width);
        int first = 0, end = g.width;
        while (first < end && !row[first]) ++first;
        while (end > first && !row[end - 1]) --end;
        g.ink[size_t(y)] = {first, end};
    }
    return g;
}

const Glyph& FontInstance::Get(char32_t ch) {
    // A line of text asks for the same few characters several times over (measuring, laying out,
    // drawing): those asked for lately are found here without the cache's lookup. (They keep their place
    // in its order of use meanwhile; one dropped for that is only rendered again.)
    GlyphCache& cache = GlyphCache::Get();
    Recent& r = recent_[ch % kRecent];
    if (r.glyph && r.ch == ch && r.drops == cache.Drops()) return *r.glyph;
    const Glyph& g = cache.Find(serial_, ch, [&] { return Render(ch); });
    r = Recent{ch, cache.Drops(), &g};
    return g;
}

std::shared_ptr<FontInstance> MakeFontInstance(const LOGFONTA& lf) {
    char name[LF_FACESIZE];
    CopyBounded(name, sizeof name, lf.lfFaceName, sizeof lf.lfFaceName);
    std::string utf8 = Cp936ToUtf8(name);
    bool bold = lf.lfWeight >= FW_SEMIBOLD, italic = lf.lfItalic != 0;
    int h = lf.lfHeight == INT32_MIN ? 0 : std::clamp(lf.lfHeight, -2048, 2048);
    int w = std::clamp(lf.lfWidth, 0, 2048);
    std::string key = utf8 + "|" + std::to_string(h) + "|" + std::to_string(w) + "|" + (bold ? "b" : "") +
                      (italic ? "i" : "") + (lf.lfUnderline ? "u" : "") + (lf.lfStrikeOut ? "s" : "");
    // Fonts are often created and deleted around each paint: the instances of the last few descriptions
    // used stay (each holds its faces open), the least recently used going first.
    static constexpr size_t kKeptInstances = 32;
    using Kept = std::list<std::pair<std::string, std::shared_ptr<FontInstance>>>;
    static auto* kept = new Kept;
    static auto* index = new std::unordered_map<std::string, Kept::iterator>;
    if (auto it = index->find(key); it != index->end()) {
        kept->splice(kept->begin(), *kept, it->second);
        return it->second->second;
    }

    Family fam = MapFamily(name);
    FileRef ref = Match(fam.fc_name ? fam.fc_name : utf8, bold, italic);
    FileRef cjk = Match(kCjkFamily, false, false);
    auto inst = std::make_shared<FontInstance>();
    inst->file = ref.file;
    inst->index = ref.index;
    inst->weight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    inst->italic = italic;
    inst->underline = lf.lfUnderline != 0;
    inst->strike_out = lf.lfStrikeOut != 0;

    // Metrics in font units decide the character height (em) for a requested cell height.
    auto probe = OpenFace(ref, 16, 1);
    double asc_u = 0.86, desc_u = 0.14; // fractions of the em
    if (probe && !fam.em_cell) {
        FT_Face f = probe->face;
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
        double upem = f->units_per_EM ? f->units_per_EM : 1000;
        asc_u = (os2 && os2->usWinAscent ? os2->usWinAscent : f->ascender) / upem;
        desc_u = (os2 && os2->usWinAscent ? os2->usWinDescent : -f->descender) / upem;
    }
    double em = h < 0 ? -h : h > 0 ? h / (asc_u + desc_u) : 12.0;
    double xscale = 1;
    if (w > 0 && probe) {
        FT_Set_Char_Size(probe->face, 0, FT_F26Dot6(std::lround(em * 64)), 72, 72);
        double natural = NaturalWidth(probe->face);
        if (natural > 0) xscale = w / natural;
    }
    inst->primary_ = OpenFace(ref, em, xscale);
    if (ref.file != cjk.file || ref.index != cjk.index) inst->fallback_ = OpenFace(cjk, em, xscale);
    inst->ascent = int(std::lround(asc_u * em));
    inst->descent = h > 0 ? std::max(0, h - inst->ascent) : int(std::lround(desc_u * em));
    inst->internal_leading = std::max(0, inst->ascent + inst->descent - int(std::lround(em)));
    if (FT_Face f = inst->primary_ ? inst->primary_->face : nullptr) {
        inst->embolden_ = bold && !(f->style_flags & FT_STYLE_FLAG_BOLD);
        inst->oblique_ = italic && !(f->style_flags & FT_STYLE_FLAG_ITALIC);
        double scale = em / (f->units_per_EM ? f->units_per_EM : 1000);
        inst->line_thickness = std::max(1, int(std::lround(f->underline_thickness * scale)));
        inst->underline_offset = std::max(1, int(std::lround(-f->underline_position * scale)));
        inst->max_width = int(std::lround(f->max_advance_width * scale * xscale));
    }
    inst->ave_width = inst->Get('x').advance;
    kept->emplace_front(key, inst);
    (*index)[key] = kept->begin();
    if (kept->size() > kKeptInstances) {
        index->erase(kept->back().first);
        kept->pop_back();
    }
    return inst;
}

} // namespace plat
