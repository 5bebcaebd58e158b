// The person-list control "Seating.Roster" as its clients see it: ids, the dual interface in slot order
// (a method's dispatch id is its slot), the column record, the events, and the state interface through
// which a test reads what the control was told. Clients create it by class id and never link its library.
//
// Persons are the clients' PersonRecord, passed by address: the control keeps the pointers, reads the
// records whenever it draws, and hands them back in its events, so a record lives until it is removed.
// Command objects handed to AddCommand are kept the same way and never called.
//
// Drawing: a report list, a header of the columns over one row per person. A column's id names what it
// shows: 0 user name, 1 nickname, 2 sex, 3 member, 4 game score, 5 wins, 6 losses, 7 draws, 8 level name
// (anything else: empty). The first column also shows the person's head icon (head-icon list, index
// headpicid) and a skin icon (skin-icon list: 0 a player, 1 a watcher, 2 the local player's item). Text
// colours: list colour 1 a player, 2 a watcher, 3 the local player's item; 4 the selected row's
// background, 5 its text; 6 the header's text. A watcher is a person whose status is 5. Under the rows
// lies the background bitmap (tiled) or the background colour. While the rows do not fit, a vertical
// scroll bar runs down the right edge; it and the wheel (three rows a notch) scroll by rows.
//
// Gestures: a click on a column title sorts by that column (again: the other way) and raises
// ColumnClicked; a click on a row selects it (PersonSelected); a double click raises PersonPicked; a
// right click selects the row and raises PersonMenu; each hits the row drawn under the pointer. A press
// takes the focus, so that the wheel turns the list.
#pragma once

#include <platform/comiface.h>
#include <records/person.h>

#include <cstdint>

class CGameCommand; // a client's pop-up command object, passed as its address

inline constexpr GUID LIBID_SeatingLib = plat::MakeGuid("{6B1D7C0E-3F52-4A8B-9E71-2C4D5A6B7E80}");
inline constexpr CLSID CLSID_PersonListControl = plat::MakeGuid("{854FCB0D-3174-40EB-8737-B28CC61FFB46}");
inline constexpr char kRosterProgId[] = "Seating.Roster";

// A column: its title (CP936, copied by AddColumn) and its id.
struct PersonListColumn {
    const char* title;
    int16_t id;
};

// SetListMode, SetDoubleMode, SetSkinModule and the two spare slots are kept and change nothing drawn.
#define IPERSONLISTCONTROL_METHODS(X)                                                                        \
    X(Method, 1, SetImageLists, (HIMAGELIST heads, HIMAGELIST skins))                                        \
    X(Method, 2, AddPerson, (PersonRecord * person))                                                         \
    X(Method, 3, SetBkColor, (COLORREF color))                                                               \
    X(Method, 4, SetListColor1, (LONG color))                                                                \
    X(Method, 5, SetListColor2, (LONG color))                                                                \
    X(Method, 6, SetListColor3, (LONG color))                                                                \
    X(Method, 7, SetListColor4, (LONG color))                                                                \
    X(Method, 8, SetListColor5, (LONG color))                                                                \
    X(Method, 9, SetListColor6, (LONG color))                                                                \
    X(Method, 10, RefreshList, ())                                                                           \
    X(Method, 11, Spare11, (LONG value))                                                                     \
    X(Method, 12, AddCommand, (LONG_PTR command))                                                            \
    X(Method, 13, SetMe, (PersonRecord * person))                                                            \
    X(Method, 14, SetSkinModule, (HINSTANCE module, LONG reserved))                                          \
    X(Method, 15, RemovePerson, (PersonRecord * person))                                                     \
    X(Method, 16, AddColumn, (PersonListColumn * column))                                                    \
    X(Method, 17, ClearColumns, ())                                                                          \
    X(Method, 18, Spare18, ())                                                                               \
    X(Method, 19, SetBkBitmap, (HBITMAP bitmap))                                                             \
    X(Method, 20, SetDoubleMode, (LONG mode, LONG seats))                                                    \
    X(Method, 21, SetListMode, (LONG mode))
PLAT_INTERFACE(IPersonListControl, IDispatch, "{CE1C206E-E43C-4274-8B78-E6873CB99477}",
               IPERSONLISTCONTROL_METHODS);
inline constexpr IID IID_IPersonListControl = IPersonListControl::iid;
PLAT_DISPIDS(PersonListDisp, IPERSONLISTCONTROL_METHODS)

// _IPersonListControlEvents; each argument is a person's record (ColumnClicked: the column's id).
#define PERSONLIST_EVENTS(X)                                                                                 \
    X(1, PersonMenu, (PersonRecord * person))                                                                \
    X(2, PersonSelected, (PersonRecord * person))                                                            \
    X(3, ColumnClicked, (LONG id))                                                                           \
    X(4, PersonPicked, (PersonRecord * person))
PLAT_EVENTS(DPersonListEvents, "_IPersonListControlEvents", "{0F3A9B2C-5D6E-4F70-8192-A3B4C5D6E7F8}",
            PERSONLIST_EVENTS);
inline constexpr IID DIID__IPersonListControlEvents = DPersonListEvents::iid;
PLAT_DISPIDS_OF_EVENTS(PersonListEvent, PERSONLIST_EVENTS)

// Colour kinds of the state: the background colour, then list colours 1 to 6.
enum PersonListColorKind : int { kRosterBkColor = 0, kRosterListColor1 = 1, kRosterListColor6 = 6 };

// What the control holds, for tests.
struct PersonListState {
    COLORREF colors[7];
    HIMAGELIST heads, skins;
    HBITMAP bk_bitmap;
    HINSTANCE skin_module;
    LONG list_mode, double_mode, double_seats;
    PersonRecord* me;
    PersonRecord* selected;
    LONG persons, columns, commands;
    LONG sort_column; // the sorting column's id, -1 none; sort_descending the other way
    LONG sort_descending;
};

struct IPersonListState : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{9D2E4F61-7A83-4B95-A6C7-D8E9F0A1B2C3}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE GetState(PersonListState* state) = 0;
    // The person at a row as drawn (sorted), null past the end.
    virtual HRESULT STDMETHODCALLTYPE GetPersonAt(LONG row, PersonRecord** person) = 0;
    // The column's id and title (cut to size - 1 bytes); id -1 past the end.
    virtual HRESULT STDMETHODCALLTYPE GetColumnAt(LONG index, SHORT* id, char* title, LONG size) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCommandAt(LONG index, CGameCommand** command) = 0;
    // The setters called so far, by name, separated by spaces (cut to size - 1 bytes).
    virtual HRESULT STDMETHODCALLTYPE GetCallLog(char* log, LONG size) = 0;
    // The text shown in a cell of a row as drawn.
    virtual HRESULT STDMETHODCALLTYPE GetCellText(LONG row, LONG column, char* text, LONG size) = 0;
};
