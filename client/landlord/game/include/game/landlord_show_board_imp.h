// CLandLordShowBoardImp: the landlord's score-board adapter. It creates the score board by class id, lays
// out the landlord's elements (hand and trick, landlord and score lines, one line per seat) and keeps the
// landlord and score lines. The style library and the board colour are the application's; it hands them
// over as the sources below.
#pragma once

#include <framework/show_board_imp.h>

#include <functional>

struct LandlordBoardSources {
    std::function<HINSTANCE()> styleLibrary; // for the board's scroll bar
    std::function<COLORREF()> boardColour;   // the table window's skin colour m_crBoardBk
};

namespace LandlordBoardIds {
inline constexpr SHORT kLordLine = 140;
inline constexpr SHORT kScoreLine = 141;
inline constexpr SHORT kRow = 200;
} // namespace LandlordBoardIds

class CLandLordShowBoardImp : public CVynPokeShowBoardImp {
public:
    explicit CLandLordShowBoardImp(LandlordBoardSources sources) : m_sources(std::move(sources)) {}

    BOOL CreateShowBoardControl(CWnd* pParent) override;
    HBITMAP GetCardBitmap() override;
    HBITMAP GetCardBackBitmap() override;
    HBITMAP GetSmallCardBitmap() override;
    void InitShowBoard() override;

    void SetLordLine(const char* name);
    void SetScoreLine(int score);

private:
    LandlordBoardSources m_sources;
};
