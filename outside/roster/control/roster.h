// The person-list control Seating.Roster: a COM shell over the list, with a window of its own.
#pragma once

#include "core/roster_draw.h"
#include "core/roster_list.h"

#include <platform/comctl.h>
#include <seating/roster_iface.h>

#include <string>
#include <vector>

class CRoster : public plat::Control<CRoster, IPersonListControl, IPersonListState> {
public:
    static const plat::CoClassDesc& CoClass();

    HRESULT STDMETHODCALLTYPE SetImageLists(HIMAGELIST heads, HIMAGELIST skins);
    HRESULT STDMETHODCALLTYPE AddPerson(PersonRecord* person);
    // Each colour setter passes its own name and its index in RosterLook::colors, so SetListColor4
    // names entry 4, the selected row's background. The numbers here and the indexes used in
    // drawing have to agree.
    HRESULT STDMETHODCALLTYPE SetBkColor(COLORREF color) { return SetColor("SetBkColor", 0, color); }
    HRESULT STDMETHODCALLTYPE SetListColor1(LONG c) { return SetColor("SetListColor1", 1, COLORREF(c)); }
    HRESULT STDMETHODCALLTYPE SetListColor2(LONG c) { return SetColor("SetListColor2", 2, COLORREF(c)); }
    HRESULT STDMETHODCALLTYPE SetListColor3(LONG c) { return SetColor("SetListColor3", 3, COLORREF(c)); }
    HRESULT STDMETHODCALLTYPE SetListColor4(LONG c) { return SetColor("SetListColor4", 4, COLORREF(c)); }
    HRESULT STDMETHODCALLTYPE SetListColor5(LONG c) { return SetColor("SetListColor5", 5, COLORREF(c)); }
    HRESULT STDMETHODCALLTYPE SetListColor6(LONG c) { return SetColor("SetListColor6", 6, COLORREF(c)); }
    HRESULT STDMETHODCALLTYPE RefreshList();
    // Accepts its argument and touches no state. The slot has to stay, since the methods behind it
    // depend on their position.
    HRESULT STDMETHODCALLTYPE Spare11(LONG) { return S_OK; }
    HRESULT STDMETHODCALLTYPE AddCommand(LONG_PTR command);
    HRESULT STDMETHODCALLTYPE SetMe(PersonRecord* person);
    HRESULT STDMETHODCALLTYPE SetSkinModule(HINSTANCE module, LONG reserved);
    HRESULT STDMETHODCALLTYPE RemovePerson(PersonRecord* person);
    HRESULT STDMETHODCALLTYPE AddColumn(PersonListColumn* column);
    HRESULT STDMETHODCALLTYPE ClearColumns();
    HRESULT STDMETHODCALLTYPE Spare18() { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetBkBitmap(HBITMAP bitmap);
    HRESULT STDMETHODCALLTYPE SetDoubleMode(LONG mode, LONG seats);
    HRESULT STDMETHODCALLTYPE SetListMode(LONG mode);

    // IPersonListState.
    HRESULT STDMETHODCALLTYPE GetState(PersonListState* state);
    HRESULT STDMETHODCALLTYPE GetPersonAt(LONG row, PersonRecord** person);
    HRESULT STDMETHODCALLTYPE GetColumnAt(LONG index, SHORT* id, char* title, LONG size);
    HRESULT STDMETHODCALLTYPE GetCommandAt(LONG index, CGameCommand** command);
    HRESULT STDMETHODCALLTYPE GetCallLog(char* log, LONG size);
    HRESULT STDMETHODCALLTYPE GetCellText(LONG row, LONG column, char* text, LONG size);

    void OnDraw(HDC hdc, const RECT& bounds) override;
    // A click selects (or sorts, on the header), a double click picks, a right click asks for the menu.
    void OnMouse(UINT msg, POINT p, UINT keys) override;
    // The vertical bar's arrows, page areas and thumb move by rows; so does the wheel.
    void OnScroll(UINT msg, UINT code, UINT pos, HWND bar) override;
    void OnSize(UINT, int, int) override { Changed(); }
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

private:
    void OnClick(POINT p);
    void OnDoubleClick(POINT p);
    void OnRightClick(POINT p);
    HRESULT SetColor(const char* call, int kind, COLORREF color);
    void Log(const char* call);
    void Changed();
    void ScrollTo(int top);
    int RowsThatFit() const;
    void UpdateBar(HWND window);
    PersonRecord* PersonAt(POINT p) const;

    seating::RosterList list_;
    seating::RosterLook look_;
    std::vector<CGameCommand*> commands_; // the client's
    HINSTANCE skin_module_ = nullptr;
    LONG list_mode_ = 0, double_mode_ = 0, double_seats_ = 0;
    std::string log_;
    HWND bar_ = nullptr; // a child scroll bar, made when the rows first do not fit
};
