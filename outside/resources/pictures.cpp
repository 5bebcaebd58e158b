// The table, the list header, buttons, icons and sounds.
#include "art.h"

#include <cmath>
#include <cstring>

namespace resgen {

// Draws the pictures that need no card or skin layout, and computes the sounds. Each picture
// function paints a canvas of its own and returns the encoded bytes, so calls share nothing but
// constant tables. The icons use magenta as the key colour, which the canvas's icon encoder turns
// into transparent pixels; whatever is left in that colour becomes a hole. The sounds use no
// canvas: header and samples are written straight into the byte vector.
const Palette& StyleColours(int style) {
    static const Palette styles[] = {
        {RGB(24, 110, 60), RGB(20, 96, 52), RGB(30, 70, 170), RGB(150, 180, 240), RGB(40, 90, 160)},
        {RGB(30, 80, 130), RGB(26, 70, 116), RGB(150, 30, 40), RGB(240, 170, 160), RGB(120, 40, 50)},
        {RGB(110, 70, 40), RGB(96, 60, 34), RGB(40, 110, 70), RGB(170, 230, 190), RGB(90, 60, 30)},
    };
    // A style outside 0 to 2 falls back to the first palette, so the reference is valid for any
    // number.
    return styles[style >= 0 && style < 3 ? style : 0];
}

Bytes TableBackground(const Palette& p) {
    Canvas c(64, 64);
    Fill(c.dc(), RECT{0, 0, 64, 64}, p.felt);
    for (int y = 0; y < 64; y += 4) // a quiet weave that tiles seamlessly
        for (int x = (y / 4) % 2 * 2; x < 64; x += 4) SetPixel(c.dc(), x, y, p.felt_dark);
    return c.Bmp();
}

Bytes ListBar(int w, int h, const Palette& p, int part) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        // The brightness falls from 255 at the top by up to 80: with h = 22 the last row has k =
        // 255 - 76 = 179, about 70 percent of the header colour.
        int k = 255 - y * 80 / h;
        COLORREF row = RGB(BYTE(GetRValue(p.header) * k / 255), BYTE(GetGValue(p.header) * k / 255),
                           BYTE(GetBValue(p.header) * k / 255));
        Fill(c.dc(), RECT{0, y, w, y + 1}, row);
    }
    if (part == 0) Fill(c.dc(), RECT{0, 0, 1, h}, RGB(255, 255, 255));
    if (part == 2) Fill(c.dc(), RECT{w - 1, 0, w, h}, RGB(0, 0, 0));
    return c.Bmp();
}

Bytes ButtonFace(int w, int h, bool pressed) {
    Canvas c(w, h);
    Fill(c.dc(), RECT{0, 0, w, h}, pressed ? RGB(200, 150, 40) : RGB(245, 200, 80));
    // Swapping the light and dark edges makes the same face look sunken when pressed.
    plat::Draw3dRect(c.dc(), RECT{0, 0, w, h}, pressed ? RGB(120, 80, 10) : RGB(255, 240, 190),
                     pressed ? RGB(255, 240, 190) : RGB(120, 80, 10));
    return c.Bmp();
}

// Opaque: the table draws each tick's digits over the last ones without erasing them.
Bytes DigitIcon(int digit) {
    Canvas c(16, 24);
    COLORREF key = RGB(255, 0, 255);
    Fill(c.dc(), RECT{0, 0, 16, 24}, RGB(24, 24, 24));
    const char text[2] = {digit == 10 ? ':' : char('0' + digit), 0};
    Text(c.dc(), text, RECT{0, 0, 16, 24}, RGB(255, 230, 60), 20, true,
         DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The background has green 24 and the digit 230, so no pixel can match the key, whose green is
    // 0, and nothing is masked out.
    return c.Ico(key);
}

Bytes SignIcon(const std::string& cp936, COLORREF fill, COLORREF ink) {
    Canvas c(32, 32);
    COLORREF key = RGB(255, 0, 255);
    Fill(c.dc(), RECT{0, 0, 32, 32}, key);
    HBRUSH b = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, ink);
    HGDIOBJ ob = SelectObject(c.dc(), b), op = SelectObject(c.dc(), pen);
    Ellipse(c.dc(), 1, 1, 31, 31);
    SelectObject(c.dc(), ob);
    SelectObject(c.dc(), op);
    DeleteObject(b);
    DeleteObject(pen);
    // The size counts bytes, not characters: one Chinese character takes 2 in code page 936 and
    // gets height 16, while "1分" takes 3 and a two-character sign 4, so both get 11 to fit the
    // circle.
    int h = cp936.size() > 2 ? 11 : 16;
    Text(c.dc(), cp936, RECT{0, 0, 32, 32}, ink, h, true, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return c.Ico(key);
}

Bytes ToolIcon(int glyph) {
    static const char* glyphs[] = {"<", ">", "S", "A", "|<", ">|", "||", "?", "X"};
    Canvas c(24, 24);
    COLORREF key = RGB(255, 0, 255);
    Fill(c.dc(), RECT{0, 0, 24, 24}, key);
    Fill(c.dc(), RECT{2, 2, 22, 22}, RGB(60, 90, 140));
    Frame(c.dc(), RECT{2, 2, 22, 22}, RGB(220, 230, 250));
    // The remainder keeps the lookup inside the nine glyphs: 9 draws the same as 0.
    Text(c.dc(), glyphs[glyph % 9], RECT{2, 2, 22, 22}, RGB(255, 255, 255), 13, true,
         DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return c.Ico(key);
}

Bytes HeadIcon(int index) {
    static const COLORREF shirts[] = {RGB(200, 60, 60),  RGB(60, 140, 200), RGB(80, 170, 80),
                                      RGB(200, 160, 40), RGB(150, 80, 180), RGB(60, 170, 170),
                                      RGB(220, 120, 40), RGB(90, 90, 90)};
    // The second library's faces wear a collar, so the two libraries can be told apart.
    const bool collar = index >= 8;
    Canvas c(32, 32);
    COLORREF key = RGB(255, 0, 255);
    HDC dc = c.dc();
    Fill(dc, RECT{0, 0, 32, 32}, key);
    // Index 8 wears the shirt of index 0 again; only the collar tells them apart.
    HBRUSH shirt = CreateSolidBrush(shirts[index % 8]), skin = CreateSolidBrush(RGB(250, 215, 170));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(60, 40, 20));
    HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, shirt);
    // The ellipse runs on to y = 44, past the 32 pixel canvas, so only its top shows, as
    // shoulders.
    Ellipse(dc, 4, 20, 28, 44);
    SelectObject(dc, skin);
    Ellipse(dc, 9, 3, 23, 19);
    if (collar) {
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        RECT band{10, 19, 22, 23};
        FillRect(dc, &band, white);
        DeleteObject(white);
    }
    // This also takes skin, the brush selected last, out of the context so that it can be deleted.
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(shirt);
    DeleteObject(skin);
    DeleteObject(pen);
    return c.Ico(key);
}

Bytes Tone(int hz, int ms, int hz2) {
    const uint32_t rate = 11025;
    // One byte per sample: 90 ms gives 11025 * 90 / 1000 = 992 samples after the 44 byte header.
    uint32_t n = rate * uint32_t(ms) / 1000;
    Bytes w(44 + n);
    // WAVE fields are little-endian; shifting writes them so whatever the machine's own order.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) w[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    auto put16 = [&](size_t at, uint16_t v) {
        w[at] = uint8_t(v);
        w[at + 1] = uint8_t(v >> 8);
    };
    std::memcpy(&w[0], "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 + n - 8.
    put32(4, 36 + n);
    std::memcpy(&w[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1); // PCM
    put16(22, 1); // mono
    put32(24, rate);
    // Bytes per second equal the sample rate, since a sample frame is one byte; more channels or
    // bits would change this and the block size at 32.
    put32(28, rate);
    put16(32, 1);
    put16(34, 8);
    std::memcpy(&w[36], "data", 4);
    put32(40, n);
    double phase = 0;
    for (uint32_t i = 0; i < n; ++i) {
        double t = double(i) / n;
        double f = hz2 ? hz + (hz2 - hz) * t : hz;
        // Adding up the phase step by step keeps the wave unbroken while the frequency slides;
        // computing it from i and the current f would bend the pitch.
        phase += 2 * M_PI * f / rate;
        double envelope = std::min(1.0, t * 20) * (1 - t); // a soft start and a fade
        // 128 is silence in 8-bit PCM, and a swing of at most 90 keeps the samples within 38 to
        // 218, clear of wrapping.
        w[44 + i] = uint8_t(128 + 90 * envelope * std::sin(phase));
    }
    return w;
}

} // namespace resgen
