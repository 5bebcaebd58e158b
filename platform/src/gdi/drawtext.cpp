// DrawText: prefixes, line breaks, word wrapping, alignment, ellipsis and DT_CALCRECT.
#include "gdi/raster.h"
#include "gdi/text_run.h"

#include <algorithm>

namespace plat {
namespace {

// Holds its own copy of the characters so that Ellipsize can shorten one line without disturbing
// the text. width has to follow every change to chars, since alignment and DT_CALCRECT rely on it.
struct Line {
    std::vector<char32_t> chars;
    int underline = -1; // index of the prefixed character
    int width = 0;
};

// Wide characters let a line break on either side of them without a space.
bool IsWide(char32_t c) {
    return c >= 0x2E80;
}

// Strips '&' prefixes; the character after a single '&' is the one to underline.
std::vector<char32_t> StripPrefixes(const std::vector<char32_t>& in, UINT format, std::vector<int>* marks) {
    // Marks are indexes into the stripped text: "Save && &Quit" becomes "Save & Quit" with mark 7.
    // A lone '&' at the very end is dropped, and DT_HIDEPREFIX still strips the prefix but records
    // no mark.
    std::vector<char32_t> out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (!(format & DT_NOPREFIX) && in[i] == U'&') {
            if (i + 1 >= in.size()) break;
            ++i;
            if (in[i] != U'&' && !(format & DT_HIDEPREFIX)) marks->push_back(int(out.size()));
        }
        out.push_back(in[i]);
    }
    return out;
}

// An expanded tab has one fixed width wherever it stands; it does not move to the next tab stop.
// With tab 0 the font's own advance counts.
int Advance(FontInstance& f, char32_t c, int tab) {
    return c == U'\t' && tab > 0 ? tab : f.Get(c).advance;
}

// Breaks one paragraph into lines no wider than width: after spaces and around wide characters, and
// inside a word only with DT_EDITCONTROL (a word too long for a line otherwise runs over).
void Wrap(FontInstance& f, const std::vector<char32_t>& p, size_t begin, size_t end, int width, UINT format,
          int tab, std::vector<std::pair<size_t, size_t>>* out) {
    size_t start = begin;
    while (start < end) {
        int w = 0;
        size_t i = start, last_break = 0;
        bool have_break = false;
        for (; i < end; ++i) {
            int a = Advance(f, p[i], tab);
            // Spaces may hang over the edge, as they are trimmed below, and i > start puts at
            // least one character on each line so the loop moves on. With advances of 10 and width
            // 50, "hello world" passes the space at 60, stops at 'w' and breaks after the space,
            // giving "hello" and "world".
            if (w + a > width && i > start && p[i] != U' ') break;
            w += a;
            if (p[i] == U' ' || IsWide(p[i]) || (i + 1 < end && IsWide(p[i + 1])))
                last_break = i + 1, have_break = true;
        }
        size_t stop = i;
        if (i < end) {
            // Without a break point, "abcdef" at advance 10 and width 30 splits into "abc" and
            // "def" under DT_EDITCONTROL; otherwise stop moves on to the next space or wide
            // character.
            if (have_break && last_break > start)
                stop = last_break;
            else if (!(format & DT_EDITCONTROL)) {
                while (stop < end && p[stop] != U' ' && !IsWide(p[stop])) ++stop;
            }
        }
        // Spaces around the break belong to neither line, so they do not shift centred or
        // right-aligned text. Leading spaces of a paragraph's first line stay.
        size_t trim = stop;
        while (trim > start && p[trim - 1] == U' ') --trim;
        out->emplace_back(start, trim);
        start = stop;
        while (start < end && p[start] == U' ') ++start;
    }
}

// Where each line begins and ends in text.
std::vector<std::pair<size_t, size_t>> LineSpans(FontInstance& f, const std::vector<char32_t>& text,
                                                 UINT format, int width, int tab) {
    // There is always at least one span, even for empty text. A line break at the end of the text
    // opens one more, empty line, so "a\n" counts as two.
    std::vector<std::pair<size_t, size_t>> spans;
    if (format & DT_SINGLELINE) {
        spans.emplace_back(0, text.size());
    } else {
        size_t p = 0;
        while (true) {
            size_t e = p;
            while (e < text.size() && text[e] != U'\n' && text[e] != U'\r') ++e;
            if (format & DT_WORDBREAK) {
                size_t before = spans.size();
                Wrap(f, text, p, e, width, format, tab, &spans);
                // Wrap adds nothing for an empty paragraph; the empty span keeps the blank line's
                // height.
                if (spans.size() == before) spans.emplace_back(p, p);
            } else {
                spans.emplace_back(p, e);
            }
            if (e >= text.size()) break;
            // "\r\n" is one break, while a lone '\r' or '\n' is a break by itself.
            p = e + (text[e] == U'\r' && e + 1 < text.size() && text[e + 1] == U'\n' ? 2 : 1);
        }
    }
    return spans;
}

// Marks count from the start of the text and are rebased to their line. A line keeps one
// underline, so the last mark inside it wins.
std::vector<Line> Layout(FontInstance& f, const std::vector<char32_t>& text, const std::vector<int>& marks,
                         const std::vector<std::pair<size_t, size_t>>& spans, int tab) {
    std::vector<Line> lines;
    for (auto [b, e] : spans) {
        Line l;
        l.chars.assign(text.begin() + long(b), text.begin() + long(e));
        for (int m : marks)
            if (size_t(m) >= b && size_t(m) < e) l.underline = int(size_t(m) - b);
        for (char32_t c : l.chars) l.width += Advance(f, c, tab);
        lines.push_back(std::move(l));
    }
    return lines;
}

void Ellipsize(FontInstance& f, Line& l, int width, int tab) {
    if (l.width <= width) return;
    const std::u32string dots = U"...";
    int dots_w = RunWidth(f, dots.data(), dots.size());
    // With advances of 10 and width 50, "filename" drops from 80 to 20 and becomes "fi...". If
    // even the dots are too wide, they remain alone and run over.
    while (!l.chars.empty() && l.width + dots_w > width) {
        l.width -= Advance(f, l.chars.back(), tab);
        l.chars.pop_back();
    }
    // Must come before the dots are added, or an underline whose character was cut would land on a
    // dot.
    if (l.underline >= int(l.chars.size())) l.underline = -1;
    l.chars.insert(l.chars.end(), dots.begin(), dots.end());
    l.width += dots_w;
}

void DrawLine(const Canvas& c, FontInstance& f, const Line& l, int x, int top, int tab, uint32_t ink) {
    std::vector<int> adv;
    // DrawRun is given the same advances that measured the line, so tabs and the underline's
    // position agree with the layout.
    for (char32_t ch : l.chars) adv.push_back(Advance(f, ch, tab));
    int baseline = top + f.ascent;
    DrawRun(c, f, l.chars.data(), l.chars.size(), x, baseline, ink, adv.data());
    if (l.underline >= 0) {
        int ux = x;
        for (int i = 0; i < l.underline; ++i) ux += adv[size_t(i)];
        DrawUnderline(c, f, ux, ux + adv[size_t(l.underline)], baseline, ink);
    }
}

// Returns the distance from r->top to the bottom of the last line, or 0 without a DC or rectangle.
// The stages run in a fixed order: strip prefixes, find spans, lay out, shorten, then measure or
// draw.
int DrawTextImpl(HDC dc, std::string_view bytes, LPRECT r, UINT format, int tab_chars) {
    DcObject* d = FindDc(dc);
    if (!d || !r) return 0;
    FontInstance& f = DcFont(d);
    int line_h = f.ascent + f.descent;
    int tab = (format & DT_EXPANDTABS) ? f.ave_width * (tab_chars > 0 ? tab_chars : 8) : 0;
    int width = std::max(0, ClampAdd(r->right, -int64_t(r->left)));
    int top = r->top;
    if (format & DT_SINGLELINE) {
        // Vertical alignment applies to single lines only. With r from 10 to 50 and a line height
        // of 16, top becomes 22 and the call returns 12 + 16 = 28.
        if (format & DT_VCENTER)
            top = ClampAdd(r->top, (int64_t(r->bottom) - r->top - line_h) / 2);
        else if (format & DT_BOTTOM)
            top = ClampAdd(r->bottom, -line_h);
    }
    // A call that draws nothing (no surface, or a rectangle outside the clip) answers the same height from
    // the count of lines alone. (On a monochrome canvas the drawing's box is made black or white even
    // outside the rectangle.)
    const bool measure = format & DT_CALCRECT;
    Canvas c, clipped;
    std::vector<RECT> storage;
    bool draws = !measure && d->Prepare(&c);
    if (draws) {
        clipped = (format & DT_NOCLIP) ? c : Restrict(c, ToSurface(c, *r), storage);
        draws = (format & DT_NOCLIP) || !storage.empty() || c.mono;
    }
    // A single line's height is known without decoding the text; several lines must first be split
    // to be counted.
    if (!measure && !draws && (format & DT_SINGLELINE)) return ClampAdd(int64_t(top) - r->top, line_h);
    std::vector<int> marks;
    std::vector<char32_t> text = StripPrefixes(DecodeCp936(bytes).chars, format, &marks);
    const auto spans = LineSpans(f, text, format, width, tab);
    int total = line_h * int(spans.size());
    if (!measure && !draws) return ClampAdd(int64_t(top) - r->top, total);
    std::vector<Line> lines = Layout(f, text, marks, spans, tab);
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
        for (Line& l : lines) Ellipsize(f, l, width, tab);
    if (measure) {
        int max_w = 0;
        for (const Line& l : lines) max_w = std::max(max_w, l.width);
        // Only right and bottom change, to fit the widest line and all the lines; vertical
        // alignment plays no part.
        r->right = ClampAdd(r->left, max_w);
        r->bottom = ClampAdd(r->top, total);
        return total;
    }
    uint32_t ink = ToPixel(d->st.text);
    RECT touched{0, 0, 0, 0};
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        int x = r->left;
        // A line wider than r gives a negative offset and sticks out evenly: width 50 and a line
        // of 70 start 10 left of r.
        if (format & DT_CENTER)
            x = ClampAdd(r->left, (width - l.width) / 2);
        else if (format & DT_RIGHT)
            x = ClampAdd(r->right, -l.width);
        int y = ClampAdd(top, int64_t(i) * line_h);
        RECT box = ToSurface(c, RECT{x, y, ClampAdd(x, l.width), ClampAdd(y, line_h)});
        if (d->st.bk_mode == OPAQUE) FillPaint(clipped, box, SolidPaint(ToPixel(d->st.bk), c));
        DrawLine(clipped, f, l, box.left, box.top, tab, ink);
        // Glyphs can reach past their advances, so the box is widened by a line height on both
        // sides before it is turned black and white.
        RECT ink_box{box.left - line_h, box.top, box.right + line_h, box.bottom};
        UnionRect(&touched, &touched, &ink_box);
    }
    QuantizeMono(c, touched);
    return ClampAdd(int64_t(top) - r->top, total);
}

} // namespace
} // namespace plat

using namespace plat;

int DrawText(HDC dc, LPCSTR s, int count, LPRECT r, UINT format) {
    return DrawTextImpl(dc, TextBytes(s, count), r, format, 8);
}

int DrawTextEx(HDC dc, LPSTR s, int count, LPRECT r, UINT format, DRAWTEXTPARAMS* params) {
    if (!r) return 0;
    std::string_view bytes = TextBytes(s, count);
    if (!params) return DrawTextImpl(dc, bytes, r, format, 8);
    RECT inner{r->left + params->iLeftMargin, r->top, r->right - params->iRightMargin, r->bottom};
    int h = DrawTextImpl(dc, bytes, &inner, format, params->iTabLength);
    if (format & DT_CALCRECT) {
        // The measured width lies between the margins, so the right one is added back. With
        // r->left 10, margins 4 and 6 and text 50 wide, inner runs from 14 to 64 and r->right
        // becomes 70.
        r->right = inner.right + params->iRightMargin;
        r->bottom = inner.bottom;
    }
    params->uiLengthDrawn = UINT(bytes.size());
    return h;
}
