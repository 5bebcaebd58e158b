// The generator's drawing: every picture of the packs is drawn here with the platform's own drawing and
// handed out as the bytes a pack holds (BMP and ICO files, WAVE files).
#pragma once

#include <platform/windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace resgen {

using Bytes = std::vector<uint8_t>;

// The colours of one picture style.
struct Palette {
    COLORREF felt;      // table background
    COLORREF felt_dark; // its pattern
    COLORREF back;      // card back
    COLORREF back_trim; // lattice on the back
    COLORREF header;    // list header bars
};
const Palette& StyleColours(int style);

// A canvas: a bitmap selected into a memory context, white to begin with.
class Canvas {
public:
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC dc() const { return dc_; }
    int w() const { return w_; }
    int h() const { return h_; }
    Bytes Bmp();                     // a BMP file of the picture
    Bytes Ico(COLORREF transparent); // an .ico file; pixels of `transparent` are masked out

private:
    HDC dc_;
    HBITMAP bmp_;
    HGDIOBJ old_;
    int w_, h_;
};

// Drawing helpers.
void Fill(HDC dc, RECT r, COLORREF c);
void Frame(HDC dc, RECT r, COLORREF c);
void Text(HDC dc, const std::string& cp936, RECT r, COLORREF c, int height, bool bold, UINT format);
// A suit sign (colour 0 diamond, 1 club, 2 heart, 3 spade) centred at (cx, cy), `size` pixels tall.
void Suit(HDC dc, int colour, int cx, int cy, int size);
COLORREF SuitColour(int colour);

// Pictures.
Bytes CardSheet(int card_w, int card_h);
Bytes CardBack(int card_w, int card_h, const Palette& p);
Bytes TableBackground(const Palette& p);
Bytes ListBar(int w, int h, const Palette& p, int part); // part 0 left, 1 middle, 2 right
Bytes ButtonFace(int w, int h, bool pressed);
Bytes DigitIcon(int digit); // 0 to 9, 10 the colon
Bytes SignIcon(const std::string& cp936, COLORREF fill, COLORREF ink);
Bytes ToolIcon(int glyph);
Bytes HeadIcon(int index);

// The table window's skin (skin.cpp). Frames: 0 the window, 1 the game area, 2 the right column; parts in
// the order of their names: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right, 4 top, 5 left, 6 right,
// 7 bottom. Bars: 0 the pane title, 1 the caption; parts 0 left, 1 middle, 2 right.
Bytes SkinFrame(int frame, int part, const Palette& p);
Bytes SkinBar(int bar, int part, const Palette& p);
Bytes SkinSeparator();
Bytes SkinCentre(const Palette& p);
// Caption icons: 0 close, 1 maximise, 2 minimise, 3 restore; 4 and on the picture library's caption icons.
Bytes CaptionIcon(int kind);
Bytes MenuBackground();
Bytes ListBackground();
Bytes SkinNumber(long value); // a skin string: the decimal number
Bytes SkinColour(COLORREF c);

// A short WAVE file (8-bit mono PCM): a tone of `hz` for `ms`, falling to `hz2` when that is not 0.
Bytes Tone(int hz, int ms, int hz2 = 0);

} // namespace resgen
