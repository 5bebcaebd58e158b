// Every piece the generator makes, one row each: the pack it goes to, its kind, its id or name, and how it
// is drawn. "style" rows go into each style library landres<s>1.dll with that style's colours; "table" rows
// are the table control's own compiled-in resources.
#include "pieces.h"

namespace resgen {
namespace {

Bytes Str(const char* s) {
    return Bytes(s, s + std::char_traits<char>::length(s));
}

constexpr int kLargeW = 71, kLargeH = 96, kSmallW = 48, kSmallH = 64;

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

    // The picture library.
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

    // The table control's own: clock digits and colon, toolbar, signs, buttons, the ping.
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

std::span<const Piece> Pieces() {
    return kPieces;
}

} // namespace resgen
