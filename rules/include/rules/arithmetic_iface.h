// The rules-engine control as its clients see it: class and interface ids, the dual interfaces declared
// once in dispatch-id order (the vtable follows the same order), the events and the card record. Clients
// include this header and create the control by class id; they never link the control's library.
#pragma once

#include <platform/comiface.h>
#include <rules/card.h>

#ifndef ORVANE_CARD_TYPE_INFO
#define ORVANE_CARD_TYPE_INFO
// The card record as the type information describes it.
inline constexpr plat::FieldDesc kCardFields[] = {{"m_nColor", VT_I4, offsetof(card, m_nColor)},
                                                  {"m_nValue", VT_I4, offsetof(card, m_nValue)}};
// The record ties the name card to its size and the two VT_I4 fields above, each placed by
// offsetof. A field added to card would change sizeof(card) here by itself, but would stay
// undescribed until kCardFields gets an entry for it. PlatRecordDesc finds this record by
// overload: its const card* parameter is unnamed and never read, so only the pointer's type
// matters. The surrounding guard macro lets another header carry the same block without defining
// these names twice. A type information test reads the name back through the second parameter of
// IsChuPai and expects card.
inline constexpr plat::RecordDesc kCardRecord{"card", sizeof(card), kCardFields};
constexpr const plat::RecordDesc& PlatRecordDesc(const card*) {
    return kCardRecord;
}
#endif

// Identifies the type library. The registration tests look it up as version 1.0 and also expect
// the same id under the class's TypeLib key, written out there as literal text, so a new id has to
// be changed in both places.
inline constexpr GUID LIBID_ORVANELib = plat::MakeGuid("{F55B33C7-5ED9-48F5-816E-A533254F9127}");
// Clients pass this id to CreateInstance, and the ProgID Orvane.Arithmetic resolves to it. The
// registration tests spell it again as text in their key names and expected values, which do not
// follow a change made here.
inline constexpr CLSID CLSID_Arithmetic = plat::MakeGuid("{6AEE4762-A7B3-4921-97FE-2297251F4EAF}");

// Methods shared by the card-game rules engines. Card arrays are the address of their count of cards.
#define ICOMMARITHMETIC_METHODS(X)                                                                           \
    X(Method, 1, Compare, (SHORT myloc, SHORT * whobigger))                                                  \
    X(Method, 2, IsChuPai, (SHORT count, card * cards, SHORT * yes_no, SHORT * isshuaipai))                  \
    X(Method, 3, StartOneHand, (SHORT trump_color, SHORT head))                                              \
    X(Method, 4, AddCardsToMyHand, (SHORT num, card * cards))                                                \
    X(Method, 5, StartOneTrick, (SHORT loc))                                                                 \
    X(Method, 6, SetRecvCards, (SHORT loc, SHORT maxloc, SHORT nextloc, SHORT num, card * cards))            \
    X(Method, 7, ExitOneTrick, ())                                                                           \
    X(Method, 8, ExitOneHand, (SHORT trump, SHORT realbanker, SHORT nobanker_trump))                         \
    X(Method, 9, StartDeal, (SHORT trump, SHORT banker, SHORT detailbanker))                                 \
    X(Method, 10, ExitDeal, ())                                                                              \
    X(Method, 11, GetNextPlayer, (SHORT * loc))                                                              \
    X(Method, 12, SetMyReceiveCards, (SHORT loc, SHORT num, card * cards))                                   \
    /* cards: the address of count cards */                                                                  \
    X(Method, 13, DeleteCardsFromMyHand, (SHORT count, LONG_PTR cards))                                      \
    /* cards receives the address of a task-allocated card when count is 1; the caller frees it */           \
    X(Method, 14, AutoSendCards, (SHORT * count, LONG_PTR * cards))                                          \
    X(Method, 15, SetPlayerScores, (LONG gamescore, LONG wins, LONG losts, LONG equals))                     \
    X(Method, 16, GetPlayerScores, (LONG * gamescore, LONG * wins, LONG * losts, LONG * equals))             \
    X(Method, 17, GetHandNo, (SHORT * handno))                                                               \
    X(Method, 18, SetRecvCardsInRecover, (SHORT loc, SHORT maxloc, SHORT nextloc, SHORT num, card * cards))  \
    X(Method, 19, SetTrickNo, (SHORT trickno, SHORT firstloc))                                               \
    X(Method, 20, GetTrickNo, (SHORT * trickno))                                                             \
    X(Method, 21, SetHandNo, (SHORT handno))                                                                 \
    X(Method, 22, GetLastLocInOneTrick, (SHORT * loc))                                                       \
    X(Method, 23, SetFirstLocInRecover, (SHORT loc))                                                         \
    X(Method, 24, GetDealStatus, (SHORT * status))                                                           \
    X(Method, 25, AddCardsToMyHandWithoutShow, (SHORT num, card * cards))                                    \
    X(Method, 26, SetLastLocInOneTrick, (SHORT loc))                                                         \
    X(Method, 27, SetMaxLocInOneTrick, (SHORT loc))                                                          \
    X(Method, 28, IsShowChoice, (SHORT loc, SHORT * IsShowChoice))                                           \
    X(Method, 29, DeleteAllFromMyHand, ())                                                                   \
    X(Method, 30, SetSubType, (SHORT subtype))
// The list macro is expanded here into the interface and again for the dispatch ids, so one entry
// gives a method its vtable place, its id and its signature. Seven slots come from IDispatch and
// its base IUnknown; counting from 0, Compare therefore takes slot 7 and SetSubType, the thirtieth
// entry, slot 36. Clients compiled against this header call by slot, so moving, removing or
// inserting an entry makes them reach another method. Even an entry appended after SetSubType does
// so, because the methods of IArithmetic follow directly.
PLAT_INTERFACE(ICommArithmetic, IDispatch, "{3AAF50EF-169B-4431-AB58-9929C0B39F50}", ICOMMARITHMETIC_METHODS);

// The landlord rules engine.
#define IARITHMETIC_METHODS(X)                                                                               \
    X(Method, 50, StartOneTrickInRecover, (SHORT loc))                                                       \
    X(Method, 51, SetRecvCardsInRecover_AboutMe,                                                             \
      (SHORT loc, SHORT maxloc, SHORT nextloc, SHORT num, card * cards))                                     \
    X(Method, 52, Calculate, (SHORT loc, LONG * score))                                                      \
    X(Method, 53, SetLastCards, (SHORT loc, SHORT num, card * cards))                                        \
    X(Method, 54, SetDeclareScore, (SHORT loc, SHORT score))                                                 \
    X(Method, 55, SetDeclareScore_MultipleInRecover, (SHORT loc, SHORT lord, SHORT score, SHORT multiple))   \
    X(Method, 56, StartDeclare, (SHORT loc))                                                                 \
    X(Method, 57, IsBomb, (SHORT * IsBomb))                                                                  \
    X(Method, 58, SetSendedStatus, (SHORT islordsend, SHORT isothersend))                                    \
    /* num receives the number of groups; cards a task-allocated array of in_num cards unless there is */    \
    /* one group. The caller frees the array. */                                                             \
    X(Method, 59, ReturnSortedCards, (SHORT in_num, card * in_cards, SHORT * num, card * *cards))            \
    X(Method, 60, IsHasDeclareGuoPai, (SHORT * isguo))
// Derives from ICommArithmetic, so its first method, StartOneTrickInRecover, sits in vtable slot
// 37 right after SetSubType, and its last, IsHasDeclareGuoPai, in slot 47. The dispatch ids do not
// run on in the same way: they restart at 50, which leaves 31 to 49 unused. The ids of the two
// lists must stay distinct, as a late-bound call through this interface can name a method of
// either. The null checks in the container tests expand both lists too, while the method table in
// the argument tests is kept by hand and needs a row for a new entry.
PLAT_INTERFACE(IArithmetic, ICommArithmetic, "{CDC6F439-0AF9-423F-AA7D-A2AAFE4A343D}", IARITHMETIC_METHODS);

// Taken from the interface, so the GUID is written only once, in PLAT_INTERFACE above, and the
// constant cannot drift from the id the interface carries.
inline constexpr IID IID_ICommArithmetic = ICommArithmetic::iid;
// The id a client names when it asks about this interface in particular, as the tests do with
// InterfaceSupportsErrorInfo. A changed signature or order in either method list changes what this
// id promises, since the inherited slots are part of the interface as well.
inline constexpr IID IID_IArithmetic = IArithmetic::iid;

// Dispatch ids of the methods, e.g. ArithmeticDisp::IsChuPai.
PLAT_DISPIDS(ArithmeticDisp, ICOMMARITHMETIC_METHODS, IARITHMETIC_METHODS)

// _IArithmeticEvents (DArithmeticEvents here); every parameter is an input.
#define ARITHMETIC_EVENTS(X)                                                                                 \
    X(1, StartNewHand, (SHORT firstloc))                                                                     \
    X(2, ExitOneHand, ())                                                                                    \
    X(3, StartNewTrick, (SHORT loc))                                                                         \
    X(4, ExitOneTrick, (SHORT trickno, LONG score, SHORT cardnum, LONG_PTR sorecards, SHORT firstloc))       \
    X(5, SendCard, ())                                                                                       \
    X(6, StartDeal, (SHORT trump, SHORT banker))                                                             \
    X(7, ExitDeal, ())                                                                                       \
    X(8, OnReceiveCards, (SHORT maxloc, SHORT nextloc))                                                      \
    X(9, AfterOneHand,                                                                                       \
      (SHORT banker, SHORT detailbanker, SHORT trump, SHORT trump_nobanker, LONG score, SHORT num,           \
       LONG_PTR scorecards))                                                                                 \
    X(10, LightSend, (SHORT issend))                                                                         \
    X(11, LightGuo, (SHORT isguo))                                                                           \
    X(12, ExitDeclare, (SHORT loc, SHORT score))                                                             \
    X(13, AutoKouPai, ())                                                                                    \
    X(14, AutoGuoPai, ())                                                                                    \
    X(15, AutoDeclare, ())                                                                                   \
    X(16, CloseAutoSend, ())
PLAT_EVENTS(DArithmeticEvents, "_IArithmeticEvents", "{13093AEF-9204-4D61-9803-2095243E7A65}",
            ARITHMETIC_EVENTS);
// Dispatch ids of the events, e.g. ArithmeticEvent::LightSend.
PLAT_DISPIDS_OF_EVENTS(ArithmeticEvent, ARITHMETIC_EVENTS)
inline constexpr IID DIID__IArithmeticEvents = DArithmeticEvents::iid;
