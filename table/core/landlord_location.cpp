/*
 * Lays out and paints one seat of the landlord table, and keeps its card windows in place.
 * DrawInfo recomputes the rectangles, cuts the card areas out of the clip region, draws the icons
 * and names, and finally moves the child windows. CardsLeftChange uses the same text and layout to
 * find what a new card count makes stale.
 */
#include "landlord_location.h"

#include "landlord_table.h"
#include "layout.h"
#include "place.h"

#include <cstdio>
#include <cstring>

namespace {

// Byte length of the first `chars` characters of CP936 text (a lead byte 0x81 to 0xFE takes two bytes).
size_t Cp936Prefix(const std::string& s, int chars) {
    size_t i = 0;
    for (int n = 0; n < chars && i < s.size(); ++n) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // A lead byte at the very end counts as one byte, so the result never passes the end of
        // the text.
        i += (b >= 0x81 && b <= 0xFE && i + 1 < s.size()) ? 2 : 1;
    }
    return i;
}

// The field may fill its whole size without a terminator; null gives an empty string.
std::string Bounded(const char* text, size_t size) {
    return text ? std::string(text, strnlen(text, size)) : std::string();
}

} // namespace

std::string SeatNameLine(const char* nickname, int cards_left, bool four_seats) {
    std::string line = Bounded(nickname, 32);
    // The count is shown only for four seats and 1 to 10 cards; it then uses up part of the length
    // allowed below.
    if (four_seats && cards_left >= 1 && cards_left <= 10) {
        char buf[64];
        snprintf(buf, sizeof buf, "(剩%d)%s", cards_left, line.c_str());
        line = buf;
    }
    // Eight characters take at most 16 bytes, so a longer line always loses something. Ten
    // double-byte characters, 20 bytes, are cut to 16 bytes plus two dots; 20 ASCII letters are
    // cut to 8 plus two dots.
    if (line.size() > 16) line = line.substr(0, Cp936Prefix(line, 8)) + "..";
    return line;
}

CLandlordTableLocation::CLandlordTableLocation(HWND parent, short seats, short loc,
                                               CLandlordPokeTable_3* view)
    : CHoldOneTableLocation(parent, seats, loc, view), m_pLandlordView(view) {
    m_rcHand1 = RECT{0, 0, 0, 0};
    m_rcHand2 = RECT{0, 0, 0, 0};
}

void CLandlordTableLocation::LayoutInfo() {
    SIZE client = m_pView->ClientSize();
    table_layout::SeatInfo s =
        table_layout::SeatInfoRects(m_pView->SeatCount(), m_nLocation, client.cx, client.cy,
                                    m_pView->m_nRaise, m_pPlayedCards->GetSize());
    m_rcAvatar = s.avatar;
    m_rcReady = s.ready;
    m_rcClock = s.clock;
    m_rcName = s.name;
    m_rcSign = s.sign;
    LayoutHandArea1();
    LayoutHandArea2();
}

// Reads m_rcAvatar, so LayoutInfo must have set it for the current size.
void CLandlordTableLocation::LayoutPlayedArea() {
    SIZE client = m_pView->ClientSize();
    m_rcPlayed = table_layout::PlayedRect(
        m_pView->SeatCount(), m_nLocation, client.cx, client.cy, m_pView->m_nRaise, m_pPlayedCards->GetSize(),
        m_pPlayedCards->GetCardCount(), m_pView->MyPlayedBottom(), m_rcAvatar);
}

void CLandlordTableLocation::DrawInfo(HDC dc) {
    if (!m_pPerson) return;
    const bool three = m_pView->SeatCount() == 3;
    CLandlordPokeTable_3& view = *m_pLandlordView;

    LayoutInfo();
    // Only what the drawing reaches is drawn: a paint of one seat's clock meets no other seat's names.
    auto reached = [&](const RECT& r) { return RectVisible(dc, &r) != FALSE; };
    auto icon = [&](const RECT& at, HICON i, int size) {
        if (i && reached(RECT{at.left, at.top, at.left + size, at.top + size}))
            DrawIconEx(dc, at.left, at.top, i, size, size, 0, nullptr, DI_NORMAL);
    };
    // The clip is not restored here, so later drawing on this context also stays out of the card
    // areas.
    if (reached(m_rcPlayed))
        ExcludeClipRect(dc, m_rcPlayed.left, m_rcPlayed.top, m_rcPlayed.right, m_rcPlayed.bottom);
    if (three && reached(m_rcHand1))
        ExcludeClipRect(dc, m_rcHand1.left, m_rcHand1.top, m_rcHand1.right, m_rcHand1.bottom);

    if (m_bReady) icon(m_rcReady, view.m_hReadyIcon, 24);
    if (view.m_bBidding && view.m_nBetUnit >= 1) {
        // With a unit of 10, a score of 20 gives 2 and picks m_hBidIcons[1]; 5 gives 0 and 40
        // gives 4, and neither draws an icon. The test for a unit of at least 1 prevents division
        // by zero.
        long i = m_nDeclareScore / view.m_nBetUnit;
        if (i >= 1 && i <= 3) icon(m_rcSign, view.m_hBidIcons[i - 1], 20);
    }
    // Shares the sign's place with the bid icon and is drawn later, so it lies on top.
    if (view.m_nLordLocation == m_nLocation) icon(m_rcSign, view.m_hLordIcon, 24);

    // The name block.
    const RECT first = NameLine(0), second = NameLine(1);
    const RECT block{first.left, first.top, second.right, second.bottom};
    if (reached(block)) DrawNames(dc, block, three);

    icon(m_rcAvatar, m_hAvatar, 32);
    PlaceCardAreas(three);
}

RECT CLandlordTableLocation::NameLine(int line) const {
    const int x = m_rcName.left, y = m_rcName.top + 20 * line;
    return RECT{x, y, x + 100, y + 20};
}

// Expects m_nCardsLeft to hold the new count already. An empty result means the shown text is
// unchanged: with four seats 15 to 12 changes nothing, but 11 to 10 adds the count.
RECT CLandlordTableLocation::CardsLeftChange(short before) {
    if (!m_pPerson) return RECT{};
    const bool four = m_pView->SeatCount() != 3;
    if (SeatNameLine(m_pPerson->nickname, before, four) ==
        SeatNameLine(m_pPerson->nickname, m_nCardsLeft, four))
        return RECT{};
    LayoutInfo();
    return NameLine(0);
}

void CLandlordTableLocation::DrawNames(HDC dc, const RECT& block, bool three) {
    CLandlordPokeTable_3& view = *m_pLandlordView;
    // Clears the old text first, since the names are drawn with a transparent background.
    if (view.BackgroundBrush()) FillRect(dc, &block, view.BackgroundBrush());
    RECT r1 = NameLine(0), r2 = NameLine(1);
    const bool right = table_layout::SideOf(m_pView->SeatCount(), m_nLocation) == table_layout::Side::kRight;
    const UINT align = DT_SINGLELINE | DT_NOPREFIX | (right ? DT_RIGHT : DT_LEFT);
    HGDIOBJ old_font = SelectObject(dc, HFONT(view.m_font));
    int old_mode = SetBkMode(dc, TRANSPARENT);
    COLORREF old_colour = SetTextColor(dc, view.m_crText);
    // Each line is clipped to its half of the block: a paint of one line draws nothing of the other.
    std::string line1 = SeatNameLine(m_pPerson->nickname, m_nCardsLeft, !three);
    DrawText(dc, line1.c_str(), int(line1.size()), &r1, align);
    std::string line2 = "[" + Bounded(m_pPerson->username, sizeof m_pPerson->username) + "]";
    DrawText(dc, line2.c_str(), int(line2.size()), &r2, align);
    SetTextColor(dc, old_colour);
    SetBkMode(dc, old_mode);
    SelectObject(dc, old_font);
}

void CLandlordTableLocation::PlaceCardAreas(bool three) {
    CLandlordPokeTable_3& view = *m_pLandlordView;
    HWND after = nullptr;
    if (three) {
        if (m_nLocation == 1 || m_nLocation == 2) {
            MoveKeepingZ(m_hHandWnd1, m_rcHand1);
            MoveKeepingZ(m_hHandWnd2, m_rcHand2);
        }
        after = m_hHandWnd1;
    } else {
        // Apart from the three-seat table, a hand window is moved only for the landlord's exposed
        // cards.
        if (view.m_bExposed && view.m_nLordLocation == m_nLocation) MoveKeepingZ(m_hHandWnd2, m_rcHand2);
        after = m_hHandWnd2;
    }
    // Just below its seat's hand in the z-order, where it does not stand so already; one stacked so only
    // moves.
    if (!m_hPlayedWnd) return;
    // GW_HWNDNEXT is the window directly below. Without a hand window there is nothing to stand
    // under, so the order is left alone.
    const bool stacked = !after || ::GetWindow(after, GW_HWNDNEXT) == m_hPlayedWnd;
    if (!stacked || !StandsAt(m_hPlayedWnd, m_rcPlayed)) {
        const RECT& p = m_rcPlayed;
        SetWindowPos(m_hPlayedWnd, after, p.left, p.top, p.right - p.left, p.bottom - p.top,
                     SWP_NOACTIVATE | (stacked ? SWP_NOZORDER : 0));
    }
}
