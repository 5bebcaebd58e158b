// Every piece the generator makes, one row each: the pack it goes to, its kind, its id or name, and how it
// is drawn. "style" rows go into each style library landres<s>1.dll with that style's colours; "table" rows
// are the table control's own compiled-in resources.
#include "pieces.h"

#include "board.h"
#include "dialogs.h"

namespace resgen {
namespace {

// Turns a C string into the raw bytes of a string piece. The length is counted up to the first
// zero byte and the terminator itself is left out, so Str("8") gives the single byte of the
// character '8' and Str("head") gives four bytes. An empty literal would give an empty result, and
// a null pointer must not be passed, because the count reads through it at once. Characters
// outside ASCII go through as whatever bytes the compiler stored for the literal, with no
// conversion here, so the title string depends on the encoding this source is built with.
Bytes Str(const char* s) {
    // Both ends of the range come from the same pointer, and the bytes are copied straight
    // through. The length is counted in char units and not in visible characters, so one Chinese
    // character adds more than one byte and a "\n" adds exactly one.
    return Bytes(s, s + std::char_traits<char>::length(s));
}

// Width and height of one card in pixels, not of a whole sheet. CardSheet multiplies them by 13
// columns and 5 rows, so the large sheet is 71 * 13 = 923 by 96 * 5 = 480 and the small one 48 *
// 13 = 624 by 64 * 5 = 320. CardBack takes the same pair, which keeps a back exactly as large as
// the faces beside it; change a size here and sheet and back move together. The card drawing
// scales its text and suits from these numbers with lower limits, so a much smaller card would
// crowd its corners.
constexpr int kLargeW = 71, kLargeH = 96, kSmallW = 48, kSmallH = 64;

// A row has either a number with a null name, or id 0 with a name. The last field draws the piece
// when it is called, so building the table paints nothing. Some rows depend on others in the same
// pack: strings 1237 to 1241, 1243, 1254, 1288 and 1301 to 1303 hold names of picture rows, so
// rename both together. String 1300 says 3 for the three SKIN_ICON rows, and the head libraries'
// "8" and "4" count IDI_0 to IDI_7 and IDI_8 to IDI_11. Outside "style", just CAPTION_BK2 reads
// its palette.
const Piece kPieces[] = {
    // The style library: cards, table, list header, sounds.
    {"style", Kind::Bitmap, 0, "CARDS_LARGE", [](const Palette&) { return CardSheet(kLargeW, kLargeH); }},
    {"style", Kind::Bitmap, 0, "CARDS_SMALL", [](const Palette&) { return CardSheet(kSmallW, kSmallH); }},
    {"style", Kind::Bitmap, 0, "CARDS_BACK", [](const Palette& p) { return CardBack(kLargeW, kLargeH, p); }},
    {"style", Kind::Bitmap, 0, "CARDS_SMALL_BACK",
     [](const Palette& p) { return CardBack(kSmallW, kSmallH, p); }},
    {"style", Kind::Bitmap, 0, "TABLE_BK2", [](const Palette& p) { return TableBackground(p); }},
    {"style", Kind::Bitmap, 0, "IDB_LISTLEFT", [](const Palette& p) { return ListBar(6, 22, p, 0); }},
    {"style", Kind::Bitmap, 0, "IDB_LISTMID", [](const Palette& p) { return ListBar(16, 22, p, 1); }},
    {"style", Kind::Bitmap, 0, "IDB_LISTRIGHT", [](const Palette& p) { return ListBar(6, 22, p, 2); }},
    {"style", Kind::Wave, 0, "IDW_SEND", [](const Palette&) { return Tone(660, 90); }},
    {"style", Kind::Wave, 0, "IDW_ISYOU", [](const Palette&) { return Tone(880, 160, 1175); }},
    {"style", Kind::Wave, 0, "IDW_FAIL", [](const Palette&) { return Tone(330, 220, 220); }},
    {"style", Kind::Wave, 0, "IDW_ONLINE", [](const Palette&) { return Tone(523, 150, 784); }},
    {"style", Kind::Wave, 0, "IDW_OFFLINE", [](const Palette&) { return Tone(784, 150, 523); }},
    {"style", Kind::Wave, 0, "IDW_ADV", [](const Palette&) { return Tone(1047, 120); }},
    {"style", Kind::Wave, 0, "IDW_FINDMESSAGE", [](const Palette&) { return Tone(988, 200, 1319); }},

    // The table window's skin: numbers and colours (strings 101 to 141), frames, bars, separator, the
    // centre picture, caption and toolbar icons.
    {"style", Kind::String, 101, nullptr, [](const Palette& p) { return SkinColour(p.felt); }}, // frame fill
    {"style", Kind::String, 102, nullptr,
     [](const Palette&) { return SkinColour(RGB(236, 228, 204)); }}, // column fill
    {"style", Kind::String, 103, nullptr,
     [](const Palette&) { return SkinColour(RGB(250, 248, 240)); }}, // player list
    {"style", Kind::String, 104, nullptr,
     [](const Palette&) { return SkinColour(RGB(246, 244, 236)); }}, // score board
    {"style", Kind::String, 105, nullptr, [](const Palette&) { return SkinNumber(0); }},
    {"style", Kind::String, 106, nullptr,
     [](const Palette&) { return SkinColour(RGB(255, 255, 255)); }},                      // chat
    {"style", Kind::String, 107, nullptr, [](const Palette&) { return SkinNumber(10); }}, // game insets: left
    {"style", Kind::String, 108, nullptr, [](const Palette&) { return SkinNumber(10); }}, // top
    {"style", Kind::String, 109, nullptr, [](const Palette&) { return SkinNumber(40); }}, // toolbar left
    {"style", Kind::String, 110, nullptr, [](const Palette&) { return SkinNumber(30); }}, // game top
    {"style", Kind::String, 111, nullptr, [](const Palette&) { return SkinNumber(0); }},
    {"style", Kind::String, 112, nullptr, [](const Palette&) { return SkinNumber(30); }}, // column top
    {"style", Kind::String, 113, nullptr, [](const Palette&) { return SkinNumber(28); }}, // caption height
    {"style", Kind::String, 114, nullptr, [](const Palette&) { return SkinNumber(4); }},  // game left
    {"style", Kind::String, 115, nullptr, [](const Palette&) { return SkinNumber(4); }},  // bottom margin
    {"style", Kind::String, 116, nullptr, [](const Palette&) { return SkinNumber(4); }},  // column right
    {"style", Kind::String, 118, nullptr, [](const Palette&) { return SkinNumber(6); }},  // pane insets: left
    {"style", Kind::String, 119, nullptr, [](const Palette&) { return SkinNumber(6); }},  // advert top
    {"style", Kind::String, 120, nullptr, [](const Palette&) { return SkinNumber(6); }},  // right
    {"style", Kind::String, 121, nullptr, [](const Palette&) { return SkinNumber(40); }}, // column reserve
    {"style", Kind::String, 124, nullptr, [](const Palette&) { return SkinNumber(90); }}, // advert height
    {"style", Kind::String, 125, nullptr, [](const Palette&) { return SkinNumber(10); }}, // right
    {"style", Kind::String, 126, nullptr, [](const Palette&) { return SkinNumber(10); }}, // bottom
    {"style", Kind::String, 127, nullptr, [](const Palette&) { return SkinNumber(0); }},  // tiled caption
    {"style", Kind::String, 128, nullptr, [](const Palette&) { return SkinNumber(6); }},  // caption icon top
    {"style", Kind::String, 129, nullptr, [](const Palette&) { return SkinNumber(0); }},
    {"style", Kind::String, 130, nullptr,
     [](const Palette&) { return SkinNumber(1); }}, // title across the window
    {"style", Kind::String, 131, nullptr, [](const Palette&) { return SkinNumber(4); }}, // title top
    {"style", Kind::String, 132, nullptr, [](const Palette&) { return SkinNumber(0); }},
    {"style", Kind::String, 133, nullptr, [](const Palette&) { return SkinNumber(24); }}, // title bottom
    {"style", Kind::String, 134, nullptr, [](const Palette&) { return SkinNumber(0); }},
    {"style", Kind::String, 135, nullptr, [](const Palette&) { return SkinNumber(16); }}, // caption icon size
    {"style", Kind::String, 136, nullptr, [](const Palette&) { return SkinNumber(16); }},
    {"style", Kind::String, 137, nullptr,
     [](const Palette&) { return SkinColour(RGB(255, 255, 255)); }},                      // title text
    {"style", Kind::String, 138, nullptr, [](const Palette&) { return SkinNumber(1); }},  // toolbar shown
    {"style", Kind::String, 139, nullptr, [](const Palette&) { return SkinNumber(0); }},  // toolbar indent
    {"style", Kind::String, 140, nullptr, [](const Palette&) { return SkinNumber(10); }}, // toolbar top
    {"style", Kind::String, 141, nullptr,
     [](const Palette& p) { return SkinColour(p.header); }}, // toolbar face
    {"style", Kind::Bitmap, 0, "IDB_BORDER51", [](const Palette& p) { return SkinFrame(0, 0, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER53", [](const Palette& p) { return SkinFrame(0, 1, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER57", [](const Palette& p) { return SkinFrame(0, 2, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER59", [](const Palette& p) { return SkinFrame(0, 3, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER54", [](const Palette& p) { return SkinFrame(0, 4, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER55", [](const Palette& p) { return SkinFrame(0, 5, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER56", [](const Palette& p) { return SkinFrame(0, 6, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER58", [](const Palette& p) { return SkinFrame(0, 7, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER61", [](const Palette& p) { return SkinFrame(1, 0, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER63", [](const Palette& p) { return SkinFrame(1, 1, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER66", [](const Palette& p) { return SkinFrame(1, 2, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER68", [](const Palette& p) { return SkinFrame(1, 3, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER62", [](const Palette& p) { return SkinFrame(1, 4, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER64", [](const Palette& p) { return SkinFrame(1, 5, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER65", [](const Palette& p) { return SkinFrame(1, 6, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER67", [](const Palette& p) { return SkinFrame(1, 7, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER81", [](const Palette& p) { return SkinFrame(2, 0, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER83", [](const Palette& p) { return SkinFrame(2, 1, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER86", [](const Palette& p) { return SkinFrame(2, 2, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER88", [](const Palette& p) { return SkinFrame(2, 3, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER82", [](const Palette& p) { return SkinFrame(2, 4, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER84", [](const Palette& p) { return SkinFrame(2, 5, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER85", [](const Palette& p) { return SkinFrame(2, 6, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER87", [](const Palette& p) { return SkinFrame(2, 7, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER41", [](const Palette& p) { return SkinBar(0, 0, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER42", [](const Palette& p) { return SkinBar(0, 1, p); }},
    {"style", Kind::Bitmap, 0, "IDB_BORDER43", [](const Palette& p) { return SkinBar(0, 2, p); }},
    {"style", Kind::Bitmap, 0, "IDB_TITLE1", [](const Palette& p) { return SkinBar(1, 0, p); }},
    {"style", Kind::Bitmap, 0, "IDB_TITLE2", [](const Palette& p) { return SkinBar(1, 1, p); }},
    {"style", Kind::Bitmap, 0, "IDB_TITLE3", [](const Palette& p) { return SkinBar(1, 2, p); }},
    {"style", Kind::Bitmap, 0, "IDB_SEPERATOR", [](const Palette&) { return SkinSeparator(); }},
    {"style", Kind::Bitmap, 0, "TABLE_CENTER1", [](const Palette& p) { return SkinCentre(p); }},
    {"style", Kind::Icon, 0, "CAPTION_CLOSE", [](const Palette&) { return CaptionIcon(0); }},
    {"style", Kind::Icon, 0, "CAPTION_MAX", [](const Palette&) { return CaptionIcon(1); }},
    {"style", Kind::Icon, 0, "CAPTION_MIN", [](const Palette&) { return CaptionIcon(2); }},
    {"style", Kind::Icon, 0, "CAPTION_NORMAL", [](const Palette&) { return CaptionIcon(3); }},
    {"style", Kind::Icon, 0, "IDI_SETUP", [](const Palette&) { return ToolIcon(7); }},
    {"style", Kind::Icon, 0, "IDI_EXIT", [](const Palette&) { return ToolIcon(8); }},
    {"style", Kind::Icon, 0, "IDI_PRE", [](const Palette&) { return ToolIcon(0); }},
    {"style", Kind::Icon, 0, "IDI_NEXT", [](const Palette&) { return ToolIcon(1); }},
    {"style", Kind::Icon, 0, "IDI_SAVE", [](const Palette&) { return ToolIcon(2); }},
    {"style", Kind::Icon, 0, "IDI_AUTOSEND", [](const Palette&) { return ToolIcon(3); }},
    {"style", Kind::Bitmap, 0, "IDB_EXITDLGBK", [](const Palette& p) { return ExitDialogBackground(p); }},
    {"style", Kind::Bitmap, 0, "IDB_CLOSE_BUTTON_BK", [](const Palette&) { return CloseButtonFace(false); }},
    {"style", Kind::Bitmap, 0, "IDB_CLOSE_BUTTON_DISABLE_BK",
     [](const Palette&) { return CloseButtonFace(true); }},

    // The picture library: the caption and player-list elements, then the head-icon library's name.
    {"picture11.dll", Kind::String, 1237, nullptr,
     [](const Palette&) { return Str("CAPTION_ICON1"); }}, // caption element icons
    {"picture11.dll", Kind::String, 1238, nullptr, [](const Palette&) { return Str("CAPTION_ICON2"); }},
    {"picture11.dll", Kind::String, 1239, nullptr, [](const Palette&) { return Str("CAPTION_ICON3"); }},
    {"picture11.dll", Kind::String, 1240, nullptr, [](const Palette&) { return Str("CAPTION_ICON4"); }},
    {"picture11.dll", Kind::String, 1241, nullptr, [](const Palette&) { return Str("CAPTION_ICON5"); }},
    {"picture11.dll", Kind::String, 1243, nullptr,
     [](const Palette&) { return Str("MENU_BK"); }}, // pop-up menu background
    {"picture11.dll", Kind::String, 1254, nullptr, [](const Palette&) { return Str("CAPTION_BK2"); }},
    {"picture11.dll", Kind::String, 1281, nullptr,
     [](const Palette&) { return SkinColour(RGB(0, 0, 0)); }}, // player list colours 1 to 3
    {"picture11.dll", Kind::String, 1282, nullptr, [](const Palette&) { return SkinColour(RGB(0, 0, 160)); }},
    {"picture11.dll", Kind::String, 1283, nullptr, [](const Palette&) { return SkinColour(RGB(160, 0, 0)); }},
    {"picture11.dll", Kind::String, 1284, nullptr,
     [](const Palette&) { return SkinColour(RGB(250, 248, 236)); }}, // background
    {"picture11.dll", Kind::String, 1285, nullptr,
     [](const Palette&) { return SkinColour(RGB(0, 110, 0)); }}, // colours 4, 5, 6
    {"picture11.dll", Kind::String, 1286, nullptr,
     [](const Palette&) { return SkinColour(RGB(255, 255, 255)); }}, // the selected row's text
    {"picture11.dll", Kind::String, 1287, nullptr,
     [](const Palette&) { return SkinColour(RGB(200, 100, 0)); }},
    {"picture11.dll", Kind::String, 1288, nullptr, [](const Palette&) { return Str("LIST_BK"); }},
    {"picture11.dll", Kind::String, 1300, nullptr,
     [](const Palette&) { return SkinNumber(3); }}, // skin icons, named by 1301 on
    {"picture11.dll", Kind::String, 1301, nullptr, [](const Palette&) { return Str("SKIN_ICON1"); }},
    {"picture11.dll", Kind::String, 1302, nullptr, [](const Palette&) { return Str("SKIN_ICON2"); }},
    {"picture11.dll", Kind::String, 1303, nullptr, [](const Palette&) { return Str("SKIN_ICON3"); }},
    {"picture11.dll", Kind::Icon, 0, "CAPTION_ICON1", [](const Palette&) { return CaptionIcon(4); }},
    {"picture11.dll", Kind::Icon, 0, "CAPTION_ICON2", [](const Palette&) { return CaptionIcon(5); }},
    {"picture11.dll", Kind::Icon, 0, "CAPTION_ICON3", [](const Palette&) { return CaptionIcon(6); }},
    {"picture11.dll", Kind::Icon, 0, "CAPTION_ICON4", [](const Palette&) { return CaptionIcon(7); }},
    {"picture11.dll", Kind::Icon, 0, "CAPTION_ICON5", [](const Palette&) { return CaptionIcon(8); }},
    {"picture11.dll", Kind::Icon, 0, "SKIN_ICON1", [](const Palette&) { return CaptionIcon(6); }},
    {"picture11.dll", Kind::Icon, 0, "SKIN_ICON2", [](const Palette&) { return CaptionIcon(7); }},
    {"picture11.dll", Kind::Icon, 0, "SKIN_ICON3", [](const Palette&) { return CaptionIcon(8); }},
    {"picture11.dll", Kind::Bitmap, 0, "MENU_BK", [](const Palette&) { return MenuBackground(); }},
    {"picture11.dll", Kind::Bitmap, 0, "CAPTION_BK2", [](const Palette& p) { return SkinBar(1, 1, p); }},
    {"picture11.dll", Kind::Bitmap, 0, "LIST_BK", [](const Palette&) { return ListBackground(); }},
    {"picture11.dll", Kind::String, 1311, nullptr, [](const Palette&) { return Str("head"); }},

    // Head-icon library 'a' of the name in string 1311: its icon count, then IDI_0 on.
    {"room/heada.dll", Kind::String, 1, nullptr, [](const Palette&) { return Str("8"); }},
    {"room/heada.dll", Kind::Icon, 0, "IDI_0", [](const Palette&) { return HeadIcon(0); }},
    {"room/heada.dll", Kind::Icon, 0, "IDI_1", [](const Palette&) { return HeadIcon(1); }},
    {"room/heada.dll", Kind::Icon, 0, "IDI_2", [](const Palette&) { return HeadIcon(2); }},
    {"room/heada.dll", Kind::Icon, 0, "IDI_3", [](const Palette&) { return HeadIcon(3); }},
    {"room/heada.dll", Kind::Icon, 0, "IDI_4", [](const Palette&) { return HeadIcon(4); }},
    {"room/heada.dll", Kind::Icon, 0, "IDI_5", [](const Palette&) { return HeadIcon(5); }},
    {"room/heada.dll", Kind::Icon, 0, "IDI_6", [](const Palette&) { return HeadIcon(6); }},
    {"room/heada.dll", Kind::Icon, 0, "IDI_7", [](const Palette&) { return HeadIcon(7); }},

    // Head-icon library 'b': its icons are numbered on from the first library's count.
    {"room/headb.dll", Kind::String, 1, nullptr, [](const Palette&) { return Str("4"); }},
    {"room/headb.dll", Kind::Icon, 0, "IDI_8", [](const Palette&) { return HeadIcon(8); }},
    {"room/headb.dll", Kind::Icon, 0, "IDI_9", [](const Palette&) { return HeadIcon(9); }},
    {"room/headb.dll", Kind::Icon, 0, "IDI_10", [](const Palette&) { return HeadIcon(10); }},
    {"room/headb.dll", Kind::Icon, 0, "IDI_11", [](const Palette&) { return HeadIcon(11); }},

    // The client's own: the main frame's title string, the timed and message dialogs' corner picture and
    // button face.
    {"client", Kind::String, 102, nullptr, [](const Palette&) { return Str("斗地主\n\n斗地主"); }},
    {"client", Kind::Bitmap, 181, nullptr, [](const Palette&) { return DialogCorner(); }},
    {"client", Kind::Bitmap, 182, nullptr, [](const Palette&) { return DialogButtonFace(); }},

    // The rules control's own: its toolbox bitmap.
    {"orvane", Kind::Bitmap, 101, nullptr, [](const Palette&) { return RulesToolbox(); }},

    // The score board's own: toolbox icon, background pattern, the scroll bars' pieces.
    {"vantrix", Kind::Bitmap, 102, nullptr, [](const Palette&) { return BoardToolbox(); }},
    {"vantrix", Kind::Bitmap, 219, nullptr, [](const Palette&) { return BoardPattern(); }},
    {"vantrix", Kind::Bitmap, 220, nullptr, [](const Palette&) { return BarBitmap(BarPiece::kRight); }},
    {"vantrix", Kind::Bitmap, 221, nullptr, [](const Palette&) { return BarBitmap(BarPiece::kHSpan); }},
    {"vantrix", Kind::Bitmap, 222, nullptr, [](const Palette&) { return BarBitmap(BarPiece::kLeft); }},
    {"vantrix", Kind::Bitmap, 224, nullptr, [](const Palette&) { return BarBitmap(BarPiece::kHThumb); }},
    {"vantrix", Kind::Bitmap, 225, nullptr, [](const Palette&) { return BarBitmap(BarPiece::kUp); }},
    {"vantrix", Kind::Bitmap, 226, nullptr, [](const Palette&) { return BarBitmap(BarPiece::kVSpan); }},
    {"vantrix", Kind::Bitmap, 227, nullptr, [](const Palette&) { return BarBitmap(BarPiece::kVThumb); }},
    {"vantrix", Kind::Bitmap, 228, nullptr, [](const Palette&) { return BarBitmap(BarPiece::kDown); }},

    // The table control's own: toolbox bitmap, clock digits and colon, toolbar, signs, buttons, the ping.
    {"table", Kind::Bitmap, 102, nullptr, [](const Palette&) { return TableToolbox(); }},
    {"table", Kind::Icon, 202, nullptr, [](const Palette&) { return DigitIcon(0); }},
    {"table", Kind::Icon, 203, nullptr, [](const Palette&) { return DigitIcon(1); }},
    {"table", Kind::Icon, 204, nullptr, [](const Palette&) { return DigitIcon(2); }},
    {"table", Kind::Icon, 205, nullptr, [](const Palette&) { return DigitIcon(3); }},
    {"table", Kind::Icon, 206, nullptr, [](const Palette&) { return DigitIcon(4); }},
    {"table", Kind::Icon, 207, nullptr, [](const Palette&) { return DigitIcon(5); }},
    {"table", Kind::Icon, 208, nullptr, [](const Palette&) { return DigitIcon(6); }},
    {"table", Kind::Icon, 209, nullptr, [](const Palette&) { return DigitIcon(7); }},
    {"table", Kind::Icon, 210, nullptr, [](const Palette&) { return DigitIcon(8); }},
    {"table", Kind::Icon, 211, nullptr, [](const Palette&) { return DigitIcon(9); }},
    {"table", Kind::Icon, 212, nullptr, [](const Palette&) { return DigitIcon(10); }},
    {"table", Kind::Icon, 213, nullptr, [](const Palette&) { return ToolIcon(0); }}, // 上一轮
    {"table", Kind::Icon, 214, nullptr, [](const Palette&) { return ToolIcon(1); }}, // 下一轮
    {"table", Kind::Icon, 216, nullptr, [](const Palette&) { return ToolIcon(2); }}, // 保存
    {"table", Kind::Icon, 217, nullptr, [](const Palette&) { return ToolIcon(3); }}, // 自动出牌
    {"table", Kind::Icon, 220, nullptr, [](const Palette&) { return ToolIcon(4); }}, // 上一步
    {"table", Kind::Icon, 221, nullptr, [](const Palette&) { return ToolIcon(5); }}, // 下一步
    {"table", Kind::Icon, 223, nullptr, [](const Palette&) { return ToolIcon(6); }}, // 暂停
    {"table", Kind::Icon, 421, nullptr, [](const Palette&) { return ToolIcon(7); }}, // 设置
    {"table", Kind::Icon, 420, nullptr, [](const Palette&) { return ToolIcon(8); }}, // 退出
    {"table", Kind::Icon, 218, nullptr,
     [](const Palette&) { return SignIcon("准备", RGB(120, 200, 120), RGB(0, 70, 0)); }},
    {"table", Kind::Icon, 253, nullptr,
     [](const Palette&) { return SignIcon("1分", RGB(250, 230, 140), RGB(150, 60, 0)); }},
    {"table", Kind::Icon, 254, nullptr,
     [](const Palette&) { return SignIcon("2分", RGB(250, 200, 110), RGB(150, 50, 0)); }},
    {"table", Kind::Icon, 255, nullptr,
     [](const Palette&) { return SignIcon("3分", RGB(250, 160, 90), RGB(140, 20, 0)); }},
    {"table", Kind::Icon, 256, nullptr,
     [](const Palette&) { return SignIcon("地主", RGB(230, 40, 40), RGB(255, 240, 120)); }},
    {"table", Kind::Bitmap, 280, nullptr, [](const Palette&) { return ButtonFace(52, 36, false); }},
    {"table", Kind::Bitmap, 281, nullptr, [](const Palette&) { return ButtonFace(52, 36, true); }},
    {"table", Kind::Wave, 0, "IDW_PING", [](const Palette&) { return Tone(1400, 60); }},
};

} // namespace

// Gives callers a read-only view of the whole table in the order the rows are written. Nothing is
// copied or drawn: a caller walks the rows and calls the drawing function of those it wants,
// passing a palette even to rows that ignore it. The table has static storage, so the view needs
// no release and does not dangle once this returns. The table's own name is private to this source
// file, which makes this function the way in from other files.
std::span<const Piece> Pieces() {
    // The array converts to a span that takes its length from the array type, so a row added to or
    // removed from the table changes the count by itself and there is no separate total to keep in
    // step. This works because the array is declared in full above; a bare pointer to its first
    // row would have lost the length.
    return kPieces;
}

} // namespace resgen
