// The card table control "OrvaneTable.Table" as its client sees it: ids, the dual interfaces ICommTable
// and ITable (ITable derives from ICommTable) with every method in dispatch-id and vtable order, and the
// events of _ITableEvents. Locations count from the local player, 0. Card arrays are the address of `num`
// consecutive `card` records; a LONG_PTR carries an in-process pointer or handle that the control keeps
// without owning, except where a method says it copies.
#pragma once

#include "table/card.h"
#include "table/score_row.h"

#include <platform/comiface.h>
#include <platform/olectl.h>

#ifndef ORVANE_CARD_TYPE_INFO
#define ORVANE_CARD_TYPE_INFO
// The card record as the type information describes it (the rules engine's interface declares the same).
inline constexpr plat::FieldDesc kCardFields[] = {{"m_nColor", VT_I4, offsetof(card, m_nColor)},
                                                  {"m_nValue", VT_I4, offsetof(card, m_nValue)}};
// Size and offsets come from sizeof and offsetof, so the description follows the struct: 8 bytes,
// m_nColor at 0 and m_nValue at 4, as card.h asserts. The names are plain strings that the
// compiler cannot check against each other's meaning, so a renamed or added member has to be
// carried into kCardFields by hand.
inline constexpr plat::RecordDesc kCardRecord{"card", sizeof(card), kCardFields};
// The unnamed pointer only selects this overload by its type and is never read, so no card object
// is needed to ask for the description. The result refers to an inline variable, which is one
// object for all translation units that include this header. The guard around this block keeps a
// second header with the same definitions from redefining them.
constexpr const plat::RecordDesc& PlatRecordDesc(const card*) {
    return kCardRecord;
}
#endif

// Identifies the type library, not the class or an interface. Registration writes the same text
// under the class's TypeLib key, and the container test compares it as a literal, so a changed
// value has to be changed there as well.
inline constexpr GUID LIBID_ORVANETABLELib = plat::MakeGuid("{9726544B-0A37-485B-AF2B-E46BE2201417}");
// The identity a client passes to CreateInstance. It is also the registry key under which the
// server's path, toolbox bitmap and status bits are found, so a client or a saved document that
// holds the old value could no longer create the control if this one changed.
inline constexpr CLSID CLSID_Table = plat::MakeGuid("{4C8A6F8C-3F04-436E-8638-0A09F9FEC209}");
// The version-independent name. In the registry its CurVer entry leads to "OrvaneTable.Table.1",
// whose CLSID entry leads to CLSID_Table, so a script that uses this name follows whichever
// version is current.
inline constexpr char kTableProgId[] = "OrvaneTable.Table";

// SetTrump's second argument is optional (0) for late-bound callers.
#define ICOMMTABLE_METHODS(X)                                                                                \
    X(Method, 1, InitPoke, (SHORT xinter, SHORT yinter, SHORT high, SHORT size, ULONG bk_color))             \
    X(Method, 2, InitTable, (SHORT num, SHORT isplay, SHORT poketype))                                       \
    X(Method, 3, AddPersonInOtherDesk, (SHORT loc, LONG_PTR person))                                         \
    X(Method, 4, Update, (SHORT locate))                                                                     \
    X(Method, 5, SetTimerOut, (LONG timerout, LONG timercount))                                              \
    X(Method, 6, StartChoice, (SHORT loc))                                                                   \
    X(Method, 7, ShowButtons, ())                                                                            \
    X(Method, 8, HideButtons, ())                                                                            \
    X(Method, 9, StartGame, (SHORT loc))                                                                     \
    X(Method, 10, HideStartButton, ())                                                                       \
    X(Method, 11, ClearAllSend, ())                                                                          \
    X(Method, 12, SetTrickNo, (SHORT trickno))                                                               \
    X(Method, 13, SetAdvUrl, (LONG_PTR str))                                                                 \
    X(Method, 14, SetPokeSeparater, (SHORT isseparater))                                                     \
    X(Method, 15, HideStartSign, ())                                                                         \
    X(Method, 16, AddCardsToMyHandWithSort, (SHORT count, card * cards))                                     \
    X(Method, 17, SetRecvCards,                                                                              \
      (SHORT loc, SHORT num, card * cards, SHORT isauto, SHORT issend, SHORT isexchange, SHORT isshuaipai))  \
    X(Method, 18, StartOneTrick, (SHORT loc))                                                                \
    X(Method, 19, AddCardsToMyHandWithoutSort, (SHORT count, card * cards))                                  \
    X(Method, 20, DeleteAllFromMyHand, ())                                                                   \
    X(Method, 21, EnableSend, (SHORT yes_no))                                                                \
    X(Method, 22, DeleteAllFromSend, (SHORT loc))                                                            \
    X(Method, 23, StartDeal, ())                                                                             \
    X(Method, 24, SetPersonLocation, (SHORT loc, LONG_PTR icon, LONG_PTR per))                               \
    X(Method, 25, Setup, ())                                                                                 \
    X(Method, 26, SetBkColor, (LONG color))                                                                  \
    X(Method, 27, SetMyCardBitmap, (LONG_PTR cardbit, LONG_PTR back))                                        \
    X(Method, 28, SetCardBitmap, (LONG_PTR card, LONG_PTR back))                                             \
    X(Method, 29, SetUpPass, (SHORT value))                                                                  \
    X(Method, 30, SetDlgTimeOut, (LONG time))                                                                \
    X(Method, 31, SetDlgString, (LONG_PTR str))                                                              \
    X(Method, 32, StartOneHand, ())                                                                          \
    X(Method, 33, ResetTable, ())                                                                            \
    X(Method, 34, ShowControlButtons, (SHORT isshow))                                                        \
    X(Method, 35, SetTrump, (SHORT trump, SHORT is_sortwithcolor = 0))                                       \
    X(Method, 36, SetReviewStyle, (SHORT is_review))                                                         \
    X(Method, 37, SetLeftCards, (SHORT loc, SHORT count, card * cards))                                      \
    X(Method, 38, SetBkBitmap, (LONG_PTR bitmap))                                                            \
    X(Method, 39, AddCardsToMyHandWithSort_InDeal, (SHORT count, card * cards))                              \
    X(Method, 40, SetSubType, (SHORT subtype))                                                               \
    X(Method, 41, ResetSound, (SHORT issound))
// The order of the list is the binary contract: moving, inserting or removing an entry shifts the
// vtable slots after it and breaks clients compiled against the old order, even if the ids stay.
// After the seven slots of IUnknown and IDispatch, counted from 0, InitPoke takes slot 7 and
// ResetSound slot 47. A method added at the end here would also push every ITable method down by
// one, because ITable continues the same vtable.
PLAT_INTERFACE(ICommTable, IDispatch, "{F3C27CC0-390A-4486-B6DF-F0E788624AE6}", ICOMMTABLE_METHODS);

// Each entry hands X a kind, a dispatch id, a name and a parenthesised parameter list; the
// parentheses keep the commas between parameters from splitting the macro argument. The two
// BackColor entries share the id -501, the standard one for a background colour, and a late-bound
// call tells them apart by asking for a property get or a property put. Ids 42 to 49 are not used,
// so the methods of this interface start at 50. The container test expands this list with an X of
// its own, so the shape of an entry matters beyond this header.
#define ITABLE_METHODS(X)                                                                                    \
    X(PropGet, -501, get_BackColor, (OLE_COLOR * color))                                                     \
    X(PropPut, -501, put_BackColor, (OLE_COLOR color))                                                       \
    X(Method, 50, LightGuoPai, (SHORT isguo))                                                                \
    X(Method, 51, LightSend, (SHORT issend))                                                                 \
    X(Method, 52, AfterSendCard, ())                                                                         \
    X(Method, 53, SetSortLoc, (SHORT loc, SHORT sortno))                                                     \
    X(Method, 54, SetDealNum, (SHORT loc, SHORT num))                                                        \
    X(Method, 55, SetRecvCardsInRecover, (SHORT loc, SHORT num, card * cards))                               \
    X(Method, 56, SetLastCards, (SHORT loc, SHORT num, card * cards))                                        \
    X(Method, 57, SetLord, (SHORT loc, SHORT score))                                                         \
    X(Method, 58, SetLastCardsInRecover, (SHORT loc, SHORT num, card * cards))                               \
    X(Method, 59, SetDeclareScore, (SHORT loc, SHORT score))                                                 \
    X(Method, 60, AddMultiple, ())                                                                           \
    X(Method, 61, SetDeclareScore_MultipleInRecover, (SHORT loc, SHORT lord, SHORT score, SHORT multiple))   \
    X(Method, 62, StartDeclare, (SHORT loc))                                                                 \
    X(Method, 63, AddCardsToHandInReview, (SHORT loc, SHORT num, card * cards))                              \
    X(Method, 64, LightExpose, (SHORT isexpose))                                                             \
    X(Method, 65, ExposeCards, (SHORT loc, SHORT count, card * cards))                                       \
    X(Method, 66, SetDeclareScoreInRecover, (SHORT loc, SHORT score))                                        \
    X(Method, 67, GetMulti, (LONG * multi))                                                                  \
    X(Method, 68, SetSmallCardBitmap, (LONG_PTR card, LONG_PTR back))                                        \
    X(Method, 69, SetAutoSend, (SHORT isauto))                                                               \
    X(Method, 70, SetScoreInfo, (SHORT num, SHORT index, LONG_PTR info))                                     \
    X(Method, 71, ShowScoreInfo, (SHORT isshow))                                                             \
    X(Method, 72, SetJiaoBitmap, (SHORT num, LONG_PTR bmps))                                                 \
    X(Method, 73, SetType, (SHORT type, SHORT subtype))                                                      \
    X(Method, 74, SetStartTimerOut, (LONG timercount))                                                       \
    X(Method, 75, SetListBitmap, (LONG_PTR left, LONG_PTR mid, LONG_PTR right))                              \
    X(Method, 76, SetMoneyValue, (LONG money))                                                               \
    X(Method, 77, SetControlButtonVisible, (SHORT isvisible))                                                \
    X(Method, 78, SetLastCardsInLast, (SHORT loc, SHORT num, card * cards))
// ITable extends ICommTable's vtable, so one ITable pointer reaches the methods of both lists:
// get_BackColor takes slot 48, put_BackColor slot 49, and LightGuoPai slot 50, after which slot
// and dispatch id run level up to 78. Because COM clients rely on an interface id standing for one
// fixed layout, a changed list calls for a new id. In the type information ICommTable appears as
// implemented type 0 of this interface, which is how the container test reaches it.
PLAT_INTERFACE(ITable, ICommTable, "{9129F16C-8666-4EFF-B998-E3D29CFCF16F}", ITABLE_METHODS);
// Gives the dispatch ids of both lists names in one scope, so that code can write
// TableDisp::SetTrump for 35 when it calls Invoke or compares a memid. Both lists share this
// scope, so a name may occur in only one of them; the get_ and put_ prefixes keep the two
// BackColor entries apart although their ids are equal.
PLAT_DISPIDS(TableDisp, ICOMMTABLE_METHODS, ITABLE_METHODS)

// RequestSend's cards are a task-allocator array that the control frees when the event returns.
#define TABLE_EVENTS(X)                                                                                      \
    X(1, SendCard, (SHORT num, LONG_PTR cards))                                                              \
    X(2, RequestSend, (SHORT num, LONG_PTR cards))                                                           \
    X(3, TimeOut, (SHORT loc))                                                                               \
    X(4, RequestDeal, ())                                                                                    \
    X(5, DClick, (SHORT px, SHORT ly))                                                                       \
    X(6, AutoSend, ())                                                                                       \
    X(7, GuoPai, ())                                                                                         \
    X(8, PreTrick, ())                                                                                       \
    X(9, NextTrick, ())                                                                                      \
    X(10, Declare, (SHORT score))                                                                            \
    X(11, Save, ())                                                                                          \
    X(12, PreNo, ())                                                                                         \
    X(13, NextNo, ())                                                                                        \
    X(14, Pause, ())                                                                                         \
    X(15, AutoReview, ())                                                                                    \
    X(16, Expose, ())                                                                                        \
    X(17, Exit, ())                                                                                          \
    X(18, Setup, ())
PLAT_EVENTS(TableEvents, "_ITableEvents", "{3472A287-9F0A-42E7-B608-36EDAAC761B1}", TABLE_EVENTS);
// Events are numbered on their own, from 1 to 18, so their ids overlap those of the methods: 1 is
// SendCard here and InitPoke in TableDisp. The separate scope is needed for names as well, since
// Setup is event 18 but method 25. A sink receives these numbers in its Invoke, so an id that is
// already in use must not be given to another event.
PLAT_DISPIDS_OF_EVENTS(TableEventDisp, TABLE_EVENTS)
inline constexpr IID DIID__ITableEvents = TableEvents::iid;
