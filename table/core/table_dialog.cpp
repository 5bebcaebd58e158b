/*
 * Describes the control's window as constant data: a table of buttons and a dialog template that
 * refers to it. Callers get a reference to the one template, which stays valid for the whole run
 * of the program.
 */
#include "table_dialog.h"

#include "table_ids.h"

namespace {

// Owner-drawn buttons paint nothing themselves; the parent window receives a draw request for each
// and has to answer it.
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
constexpr DWORD kFlat = kButton | BS_FLAT;

// Two entries share the caption 过牌, one for play and one for the bidding, so code must tell
// buttons apart by id and not by caption.
constexpr plat::DialogItem kItems[] = {
    {"Button", "出牌", table_ids::kSend, kButton, 0, 162, 196, 28, 14},
    {"Button", "过牌", table_ids::kPass, kButton, 0, 194, 196, 22, 14},
    {"Button", "开始", table_ids::kStart, kButton, 0, 267, 174, 27, 19},
    {"Button", "上一轮", table_ids::kPrevTrick, kFlat, 0, 12, 13, 17, 14},
    {"Button", "下一轮", table_ids::kNextTrick, kFlat, 0, 31, 13, 17, 14},
    {"Button", "保存", table_ids::kSave, kFlat, 0, 53, 13, 19, 14},
    {"Button", "自动出牌", table_ids::kAutoPlay, kFlat, 0, 75, 14, 15, 14},
    {"Button", "1分", table_ids::kBid1, kButton, 0, 135, 176, 28, 14},
    {"Button", "2分", table_ids::kBid2, kButton, 0, 166, 177, 22, 14},
    {"Button", "3分", table_ids::kBid3, kButton, 0, 188, 177, 28, 14},
    {"Button", "过牌", table_ids::kBidPass, kButton, 0, 217, 177, 22, 14},
    {"Button", "上一步", table_ids::kPrevStep, kFlat, 0, 94, 15, 15, 14},
    {"Button", "下一步", table_ids::kNextStep, kFlat, 0, 113, 14, 15, 14},
    {"Button", "暂停", table_ids::kPause, kFlat, 0, 131, 14, 15, 14},
    {"Button", "设置", table_ids::kSetup, kFlat, 0, 226, 14, 50, 14},
    {"Button", "退出", table_ids::kExit, kFlat, 0, 290, 12, 50, 14},
};

// As a child with the control-parent style, the dialog lets Tab navigation of an enclosing dialog
// reach its buttons. The typeface and size count only because DS_SETFONT is set.
constexpr plat::DialogTemplate kTemplate{table_ids::kDialog,
                                         WS_CHILD | DS_CONTROL | DS_SETFONT,
                                         WS_EX_CONTROLPARENT,
                                         0,
                                         0,
                                         400,
                                         300,
                                         nullptr,
                                         "宋体",
                                         10,
                                         kItems};

} // namespace

const plat::DialogTemplate& TableDialogTemplate() {
    return kTemplate;
}
