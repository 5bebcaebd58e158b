// The person-list control's methods: each changes the list or its look and asks for a repaint.
#include "control/roster.h"

#include <platform/user.h>

#include <algorithm>
#include <cstring>

namespace {

// Copies text into a caller's buffer of size bytes, cut on the buffer's end.
void CopyOut(const std::string& text, char* out, LONG size) {
    // Refusing a size of zero or less keeps size - 1 below from wrapping when it becomes a size_t.
    // With size 4, "abcdef" is stored as "abc" and a terminator.
    if (!out || size <= 0) return;
    size_t n = std::min(text.size(), size_t(size - 1));
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

} // namespace

const plat::CoClassDesc& CRoster::CoClass() {
    static const plat::CoClassDesc d{
        &CLSID_PersonListControl,
        "PersonListControl",
        &IPersonListControl::Desc(),
        &DPersonListEvents::Desc(),
        {.progid = "Seating.Roster", .keys = plat::kRegControlKeys | plat::kRegInsertableProgId}};
    return d;
}

// Appends a call name, with one space between entries and none in front; GetCallLog hands the
// whole line out.
void CRoster::Log(const char* call) {
    if (!log_.empty()) log_ += ' ';
    log_ += call;
}

// Every change may add or take rows, so the view is kept inside the rows and the bar told.
void CRoster::Changed() {
    // Without a window there is nothing to scroll or paint, and the stored state waits for the
    // next call that finds one. The scroll position is clamped first because UpdateBar reads Top()
    // for the thumb.
    HWND w = ControlWindow();
    if (!w) return;
    list_.ScrollTo(list_.Top(), RowsThatFit());
    UpdateBar(w);
    InvalidateRect(w, nullptr, FALSE);
}

// With no window the height stays 0, which RosterList turns into one row, so callers get at least
// 1.
int CRoster::RowsThatFit() const {
    RECT r{};
    if (HWND w = ControlWindow()) GetClientRect(w, &r);
    return seating::RosterList::RowsThatFit(r.bottom);
}

// The bar runs the window's height at its right edge and shows only while some rows are out of sight.
void CRoster::UpdateBar(HWND window) {
    const int rows = int(list_.Count()), fit = RowsThatFit();
    const bool need = rows > fit;
    if (!bar_ && need)
        bar_ = CreateWindowEx(0, WC_SCROLLBAR, "", WS_CHILD | SBS_VERT, 0, 0, 0, 0, window, nullptr, nullptr,
                              nullptr);
    if (!bar_) return;
    RECT r{};
    GetClientRect(window, &r);
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    MoveWindow(bar_, r.right - width, 0, width, r.bottom, TRUE);
    // The range is 0 to rows - 1 with a page of fit, so the thumb stops at rows - fit, the same
    // limit RosterList::ScrollTo keeps. For 30 rows of which 10 fit, the range is 0 to 29 and the
    // last position 20.
    SCROLLINFO si{sizeof si, SIF_ALL, 0, std::max(0, rows - 1), UINT(fit), list_.Top(), 0};
    SetScrollInfo(bar_, SB_CTL, &si, TRUE);
    ShowWindow(bar_, need ? SW_SHOWNA : SW_HIDE);
}

// Callers may pass a row before the start or past the end, since the list clamps it. An unchanged
// top returns early and saves a repaint.
void CRoster::ScrollTo(int top) {
    if (top == list_.Top()) return;
    list_.ScrollTo(top, RowsThatFit());
    Changed();
}

void CRoster::OnScroll(UINT msg, UINT code, UINT pos, HWND) {
    if (msg != WM_VSCROLL) return;
    const int top = list_.Top(), page = RowsThatFit();
    switch (code) {
    case SB_LINEUP: ScrollTo(top - 1); break;
    case SB_LINEDOWN: ScrollTo(top + 1); break;
    case SB_PAGEUP: ScrollTo(top - page); break;
    case SB_PAGEDOWN: ScrollTo(top + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(int(pos)); break;
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollTo(int(list_.Count())); break;
    default: break;
    }
}

bool CRoster::OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT* result) {
    switch (msg) {
    case WM_MOUSEWHEEL: // three rows a notch, as the platform's lists turn
        // Turning the wheel away gives a positive delta and moves towards the first row: one notch
        // is 120, so 3 * 120 / 120 lowers the top by 3. Multiplying before dividing lets a delta
        // of 40 still move one row.
        ScrollTo(list_.Top() - 3 * GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA);
        *result = 0;
        return true;
    case WM_DESTROY: bar_ = nullptr; return false; // the bar goes with the window
    default: return false;
    }
}

// kind indexes look_.colors unchecked, so it must be 0 to 6; the inline setters in the class pass
// constants in that range.
HRESULT CRoster::SetColor(const char* call, int kind, COLORREF color) {
    Log(call);
    look_.colors[kind] = color;
    Changed();
    return S_OK;
}

HRESULT CRoster::SetImageLists(HIMAGELIST heads, HIMAGELIST skins) {
    Log("SetImageLists");
    // The handles are kept as given and this class does not destroy them, so they must stay valid
    // while the control can paint.
    look_.heads = heads;
    look_.skins = skins;
    Changed();
    return S_OK;
}

HRESULT CRoster::AddPerson(PersonRecord* person) {
    if (list_.Add(person)) Changed();
    return S_OK;
}

// Serves records the client has altered in place: the list holds addresses and sorts anew on each
// Rows() call, so a repaint is enough to show new values and order.
HRESULT CRoster::RefreshList() {
    Changed();
    return S_OK;
}

HRESULT CRoster::AddCommand(LONG_PTR command) {
    if (command) commands_.push_back(reinterpret_cast<CGameCommand*>(command));
    return S_OK;
}

HRESULT CRoster::SetMe(PersonRecord* person) {
    list_.SetMe(person);
    Changed();
    return S_OK;
}

HRESULT CRoster::SetSkinModule(HINSTANCE module, LONG) {
    Log("SetSkinModule");
    skin_module_ = module;
    return S_OK;
}

HRESULT CRoster::RemovePerson(PersonRecord* person) {
    if (list_.Remove(person)) Changed();
    return S_OK;
}

HRESULT CRoster::AddColumn(PersonListColumn* column) {
    if (!column) return Error(E_POINTER, __func__);
    // A null title becomes an empty string, since std::string must not be built from a null
    // pointer.
    list_.AddColumn(column->title ? std::string(column->title) : std::string(), column->id);
    Changed();
    return S_OK;
}

HRESULT CRoster::ClearColumns() {
    list_.ClearColumns();
    Changed();
    return S_OK;
}

HRESULT CRoster::SetBkBitmap(HBITMAP bitmap) {
    Log("SetBkBitmap");
    look_.bk_bitmap = bitmap;
    Changed();
    return S_OK;
}

HRESULT CRoster::SetDoubleMode(LONG mode, LONG seats) {
    double_mode_ = mode;
    double_seats_ = seats;
    return S_OK;
}

HRESULT CRoster::SetListMode(LONG mode) {
    list_mode_ = mode;
    return S_OK;
}

HRESULT CRoster::GetState(PersonListState* s) {
    if (HRESULT hr = RequirePointers(__func__, s); FAILED(hr)) return hr;
    std::copy(std::begin(look_.colors), std::end(look_.colors), s->colors);
    s->heads = look_.heads;
    s->skins = look_.skins;
    s->bk_bitmap = look_.bk_bitmap;
    s->skin_module = skin_module_;
    s->list_mode = list_mode_;
    s->double_mode = double_mode_;
    s->double_seats = double_seats_;
    s->me = list_.Me();
    s->selected = list_.Selected();
    s->persons = LONG(list_.Count());
    s->columns = LONG(list_.Columns().size());
    s->commands = LONG(commands_.size());
    s->sort_column = list_.SortColumnId();
    s->sort_descending = list_.SortDescending() ? 1 : 0;
    return S_OK;
}

HRESULT CRoster::GetPersonAt(LONG row, PersonRecord** person) {
    if (HRESULT hr = RequirePointers(__func__, person); FAILED(hr)) return hr;
    // row counts from the first row in sorted order, not from the first one in view. Outside the
    // range the result is null with S_OK.
    auto rows = list_.Rows();
    *person = row >= 0 && size_t(row) < rows.size() ? rows[size_t(row)] : nullptr;
    return S_OK;
}

HRESULT CRoster::GetColumnAt(LONG index, SHORT* id, char* title, LONG size) {
    if (HRESULT hr = RequirePointers(__func__, id); FAILED(hr)) return hr;
    const auto& columns = list_.Columns();
    *id = -1;
    // The empty answer is written before the range check, so an index out of range leaves id -1
    // and an empty title.
    CopyOut("", title, size);
    if (index < 0 || size_t(index) >= columns.size()) return S_OK;
    *id = columns[size_t(index)].id;
    CopyOut(columns[size_t(index)].title, title, size);
    return S_OK;
}

HRESULT CRoster::GetCommandAt(LONG index, CGameCommand** command) {
    if (HRESULT hr = RequirePointers(__func__, command); FAILED(hr)) return hr;
    *command = index >= 0 && size_t(index) < commands_.size() ? commands_[size_t(index)] : nullptr;
    return S_OK;
}

HRESULT CRoster::GetCallLog(char* log, LONG size) {
    CopyOut(log_, log, size);
    return S_OK;
}

HRESULT CRoster::GetCellText(LONG row, LONG column, char* text, LONG size) {
    CopyOut("", text, size);
    auto rows = list_.Rows();
    const auto& columns = list_.Columns();
    if (row < 0 || size_t(row) >= rows.size() || column < 0 || size_t(column) >= columns.size()) return S_OK;
    CopyOut(seating::RosterList::CellText(*rows[size_t(row)], columns[size_t(column)].id), text, size);
    return S_OK;
}

void CRoster::OnDraw(HDC hdc, const RECT& bounds) {
    seating::DrawRoster(hdc, bounds, list_, look_);
}

PersonRecord* CRoster::PersonAt(POINT p) const {
    // RowAt gives a position in drawn order, so it has to index Rows() and not the order in which
    // persons were added.
    int row = list_.RowAt(p.y);
    if (row < 0) return nullptr;
    auto rows = list_.Rows();
    return size_t(row) < rows.size() ? rows[size_t(row)] : nullptr;
}

void CRoster::OnMouse(UINT msg, POINT p, UINT) {
    // A list takes the focus when pressed, so that the wheel then turns it.
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) SetFocus(ControlWindow());
    switch (msg) {
    case WM_LBUTTONDOWN: OnClick(p); break;
    // The platform sends a button-down before the double click, so OnClick has already selected
    // the row.
    case WM_LBUTTONDBLCLK: OnDoubleClick(p); break;
    case WM_RBUTTONDOWN: OnRightClick(p); break;
    default: break;
    }
}

void CRoster::OnClick(POINT p) {
    // Holds the object until return, as an event handler in the client may release its last
    // reference while this method is still running.
    auto hold = KeepAlive();
    if (p.y < seating::RosterList::kHeaderHeight) {
        int column = list_.ColumnAt(p.x);
        // Sorting comes before the event, so a handler that reads the rows sees the new order. The
        // event carries the column's id, not its position.
        if (column < 0 || !list_.SortBy(size_t(column))) return;
        Changed();
        DPersonListEvents::ColumnClicked(Events(), LONG(list_.SortColumnId()));
        return;
    }
    PersonRecord* person = PersonAt(p);
    if (!person) return;
    list_.Select(person);
    Changed();
    DPersonListEvents::PersonSelected(Events(), person);
}

void CRoster::OnDoubleClick(POINT p) {
    auto hold = KeepAlive();
    if (PersonRecord* person = PersonAt(p)) DPersonListEvents::PersonPicked(Events(), person);
}

void CRoster::OnRightClick(POINT p) {
    auto hold = KeepAlive();
    PersonRecord* person = PersonAt(p);
    if (!person) return;
    // Selecting before the event means GetState already names this person when the client opens
    // its menu.
    list_.Select(person);
    Changed();
    DPersonListEvents::PersonMenu(Events(), person);
}
