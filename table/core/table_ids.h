// Ids of the table control's window: the buttons of its dialog, its child windows and the resources of
// its module that the view looks up.
#pragma once

namespace table_ids {

// Buttons of dialog 104.
constexpr int kSend = 106;      // 出牌
constexpr int kPass = 107;      // 过牌
constexpr int kPrevTrick = 108; // 上一轮
constexpr int kNextTrick = 109; // 下一轮
constexpr int kSave = 110;      // 保存
constexpr int kAutoPlay = 111;  // 自动出牌
constexpr int kStart = 112;     // 开始
constexpr int kBid1 = 113;      // 1分
constexpr int kBid2 = 114;      // 2分
constexpr int kBid3 = 115;      // 3分
constexpr int kExit = 116;      // 退出
constexpr int kBidPass = 119;   // 过牌 of the bidding
constexpr int kPrevStep = 120;  // 上一步
constexpr int kNextStep = 121;  // 下一步
constexpr int kPause = 122;     // 暂停
constexpr int kSetup = 124;     // 设置
constexpr int kDialog = 104;

// Child windows.
constexpr int kScoreList = 259;
constexpr int kHandWnd = 300;
constexpr int kPlayedWndBase = 301; // + location
constexpr int kHandWndBase = 310;   // location * 10 + 310, and + 311 for the second area
constexpr int kBottomWnd = 399;
constexpr int kCoveredWnd = 430;

// Bitmaps and icons of the module.
constexpr int kFaceNormal = 280;
constexpr int kFaceDisabled = 281;
constexpr int kIconDigit0 = 202; // to 211
constexpr int kIconColon = 212;
constexpr int kIconPrevTrick = 213;
constexpr int kIconNextTrick = 214;
constexpr int kIconSave = 216;
constexpr int kIconAutoPlay = 217;
constexpr int kIconReady = 218;
constexpr int kIconPrevStep = 220;
constexpr int kIconNextStep = 221;
constexpr int kIconPause = 223;
constexpr int kIconBid1 = 253; // to 255
constexpr int kIconLord = 256;
constexpr int kIconExit = 420;
constexpr int kIconSetup = 421;

} // namespace table_ids
