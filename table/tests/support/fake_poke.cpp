/*
 * Stands in for the card control with a plain child window that keeps a list of cards and draws
 * them as flat shapes. The list lives in a FakePicture hung on the window's user data:
 * CreateHostWindow attaches it and WM_NCDESTROY deletes it. QueryPicture hands out references that
 * hold just the window handle and look the picture up on each call, so a reference may outlive its
 * window; its calls then do nothing or return zero. Calls that alter the cards invalidate the
 * window, and WM_PAINT draws the new state.
 */
#include "fake_poke.h"

#include "platform/gdi.h"
#include "platform/mfc/cstring.h"

#include <algorithm>

namespace {

constexpr char kClass[] = "FakePoke";

// The order used for sorting: 2 ranks above the ace (15 against 14), and 17 and 18 rank above
// both.
int Rank(short value) {
    switch (value) {
    case 2: return 15;
    case 17: return 16;
    case 18: return 17;
    default: return value;
    }
}

const char* RankText(short value) {
    // The two empty entries let the value serve directly as the index, so 11 gives J and 14 gives
    // A.
    static const char* names[] = {"", "", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    if (value == 17) return "小";
    if (value == 18) return "大";
    return value >= 2 && value <= 14 ? names[value] : "?";
}

const char* SuitText(short color) {
    static const char* suits[] = {"方", "梅", "红", "黑", "王", "王"};
    return color >= 0 && color <= 5 ? suits[color] : "?";
}

HFONT CardFont() {
    static HFONT font = CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    return font;
}

// The picture is null while the window is being created and after WM_NCDESTROY, so each use checks
// it first.
LRESULT CALLBACK FakeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* p = reinterpret_cast<FakePicture*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    switch (msg) {
    // Reports the background as erased, since Paint fills the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        if (p) p->Paint(dc, rc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (p && !p->cards.empty()) {
            int x = GET_X_LPARAM(lp);
            // Each card shows a strip xinter wide, so with a step of 12 a click at x 16 hits card
            // 1. The last card shows its full width, hence the upper clamp; a step of 0 counts as
            // 1 to avoid dividing by zero.
            int i = std::min(int(p->cards.size()) - 1, std::max(0, x / std::max<int>(1, p->xinter)));
            p->cards[size_t(i)].selected = !p->cards[size_t(i)].selected;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_NCDESTROY:
        // Cleared before the delete, so a later lookup finds null and not a dangling pointer.
        SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        delete p;
        return 0;
    default: return DefWindowProc(hwnd, msg, wp, lp);
    }
}

// Forwards to the stand-in of its window for as long as that window lives.
class FakeRef final : public CardPicture {
public:
    explicit FakeRef(HWND host) : host_(host) {}
    FakePicture* P() { return FakePictureOf(host_); }
    void Changed() {
        if (IsWindow(host_)) InvalidateRect(host_, nullptr, TRUE);
    }

    void InitCards(short type, short xinter, short yinter, short high, short style, short, COLORREF bk,
                   HBITMAP back, HBITMAP face) override {
        if (auto* p = P()) {
            p->xinter = xinter;
            p->yinter = yinter;
            p->high = high;
            p->style = style;
            p->bk = bk;
            p->back = back;
            p->face = face;
        }
        Changed();
    }
    void AddCard(short value, short color) override {
        if (auto* p = P()) {
            p->cards.push_back({value, color});
            p->Sort();
        }
        Changed();
    }
    // Takes out only the first match; with two decks in play an identical second card stays.
    void RemoveCard(short value, short color) override {
        if (auto* p = P()) {
            auto it = std::find_if(p->cards.begin(), p->cards.end(),
                                   [&](const FakeCard& c) { return c.value == value && c.color == color; });
            if (it != p->cards.end()) p->cards.erase(it);
        }
        Changed();
    }
    // Positions count from 1: with three cards 1 to 3 are valid, while 0 or 4 gives value 0 and
    // colour 0. Either output pointer may be null.
    void GetCardAt(short index, short* value, short* color) override {
        auto* p = P();
        bool ok = p && index >= 1 && size_t(index) <= p->cards.size();
        if (value) *value = ok ? p->cards[size_t(index - 1)].value : 0;
        if (color) *color = ok ? p->cards[size_t(index - 1)].color : 0;
    }
    short GetCardCount() override { return P() ? short(P()->cards.size()) : 0; }
    void SetCardBitmaps(HBITMAP back, HBITMAP face) override {
        if (auto* p = P()) {
            p->back = back;
            p->face = face;
        }
    }
    // Yields positions counted from 1, as GetCardAt expects: first and third selected gives 1 and
    // 3. With nothing selected the variant stays empty; otherwise the array in it belongs to the
    // caller, who must clear the variant.
    void GetSelectedCards(VARIANT* out) override {
        VariantInit(out);
        auto* p = P();
        if (!p) return;
        std::vector<short> positions;
        for (size_t i = 0; i < p->cards.size(); ++i)
            if (p->cards[i].selected) positions.push_back(short(i + 1));
        if (positions.empty()) return;
        SAFEARRAY* sa = SafeArrayCreateVector(VT_I2, 0, ULONG(positions.size()));
        for (LONG i = 0; i < LONG(positions.size()); ++i) SafeArrayPutElement(sa, &i, &positions[size_t(i)]);
        out->vt = VT_ARRAY | VT_I2;
        out->parray = sa;
    }
    void RemoveAllCards() override {
        if (auto* p = P()) p->cards.clear();
        Changed();
    }
    void AttachWindow(HWND host) override {
        if (auto* p = P()) p->host = host;
    }
    // Puts the card at the end, where it stays until AddCard or SortCards next sorts the whole
    // list.
    void AddCardUnsorted(short value, short color) override {
        if (auto* p = P()) p->cards.push_back({value, color});
        Changed();
    }
    void SetBkColor(COLORREF c) override {
        if (auto* p = P()) p->bk = c;
    }
    SIZE GetSize() override { return P() ? P()->Size() : SIZE{0, 0}; }
    void SetTrump(short trump, short sortwithcolor) override {
        if (auto* p = P()) {
            p->trump = trump;
            p->sortwithcolor = sortwithcolor;
        }
    }
    void Refresh() override {
        if (auto* p = P()) ++p->refreshes;
        Changed();
    }
    void Rearrange() override { Changed(); }
    short GetSelectedCount() override {
        auto* p = P();
        return p ? short(std::count_if(p->cards.begin(), p->cards.end(), [](auto& c) { return c.selected; }))
                 : 0;
    }
    void SetSeparate(short s) override {
        if (auto* p = P()) p->separate = s;
    }
    void EchoNotify(short, short) override {}
    void SetBkBitmap(HBITMAP b) override {
        if (auto* p = P()) p->bk_bitmap = b;
    }
    void SortCards(short) override {
        if (auto* p = P()) p->Sort();
        Changed();
    }

private:
    HWND host_;
};

} // namespace

// Each card but the last adds only its visible strip: three cards at a step of 12 are 24 plus one
// card width. An empty list is 0 wide but keeps its height.
SIZE FakePicture::Size() const {
    if (cards.empty()) return SIZE{0, kCardHeight};
    return SIZE{LONG((cards.size() - 1) * size_t(xinter) + kCardWidth), kCardHeight};
}

// Highest rank first, then highest colour. The sort is stable, so of two identical cards the
// selected one keeps its place.
void FakePicture::Sort() {
    std::stable_sort(cards.begin(), cards.end(), [](const FakeCard& a, const FakeCard& b) {
        return Rank(a.value) != Rank(b.value) ? Rank(a.value) > Rank(b.value) : a.color > b.color;
    });
}

void FakePicture::Paint(HDC dc, const RECT& client) const {
    plat::FillSolidRect(dc, client, bk);
    HGDIOBJ old_font = SelectObject(dc, CardFont());
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < cards.size(); ++i) {
        const FakeCard& c = cards[i];
        int x = int(i) * xinter;
        // Measured from the bottom edge, so a selected card rises by `high`.
        int y = client.bottom - kCardHeight - (c.selected ? high : 0);
        RECT r{x, y, x + kCardWidth, y + kCardHeight};
        plat::FillSolidRect(dc, r, RGB(40, 40, 40));
        RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        // Style 10 shows card backs, without rank or suit.
        if (style == 10) {
            plat::FillSolidRect(dc, inner, RGB(30, 60, 160));
            RECT pattern{inner.left + 4, inner.top + 4, inner.right - 4, inner.bottom - 4};
            plat::FillSolidRect(dc, pattern, RGB(70, 110, 210));
            continue;
        }
        plat::FillSolidRect(dc, inner, RGB(250, 250, 245));
        SetTextColor(dc, c.color == 0 || c.color == 2 || c.color == 5 ? RGB(200, 0, 0) : RGB(0, 0, 0));
        RECT rank{x + 3, y + 2, x + 30, y + 18};
        DrawText(dc, RankText(c.value), -1, &rank, DT_LEFT | DT_SINGLELINE);
        RECT suit{x + 3, y + 18, x + 30, y + 34};
        DrawText(dc, SuitText(c.color), -1, &suit, DT_LEFT | DT_SINGLELINE);
    }
    SelectObject(dc, old_font);
}

FakeCardHost::FakeCardHost() {
    WNDCLASS wc{};
    // The class is registered once per process; later hosts find it already there.
    if (!GetClassInfo(nullptr, kClass, &wc)) {
        wc.lpfnWndProc = FakeProc;
        wc.lpszClassName = kClass;
        RegisterClass(&wc);
    }
}

HWND FakeCardHost::CreateHostWindow(HWND parent, UINT id) {
    HWND hwnd = CreateWindowEx(0, kClass, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr, nullptr);
    // Attached only after creation has returned, so messages sent during creation find no picture.
    if (hwnd) SetWindowLongPtr(hwnd, GWLP_USERDATA, LONG_PTR(new FakePicture));
    return hwnd;
}

std::unique_ptr<CardPicture> FakeCardHost::QueryPicture(HWND host) {
    if (!FakePictureOf(host)) return nullptr;
    return std::make_unique<FakeRef>(host);
}

FakePicture* FakePictureOf(HWND host) {
    if (!host || !IsWindow(host)) return nullptr;
    char name[16] = {};
    GetClassName(host, name, sizeof name);
    // The class is checked before the user data is read, because in a window of another class that
    // value could be anything.
    if (std::string_view(name) != kClass) return nullptr;
    return reinterpret_cast<FakePicture*>(GetWindowLongPtr(host, GWLP_USERDATA));
}
