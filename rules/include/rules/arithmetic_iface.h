// The rules-engine control as its clients see it: class and interface ids, the dual interfaces in
// dispatch-id order (the vtable follows the same order), the event ids and the card record. Clients
// include this header and create the control by class id; they never link the control's library.
#pragma once

#include <platform/com.h>
#include <rules/card.h>

inline constexpr GUID LIBID_OrvaneLib = plat::MakeGuid("{F55B33C7-5ED9-48F5-816E-A533254F9127}");
inline constexpr CLSID CLSID_Arithmetic = plat::MakeGuid("{6AEE4762-A7B3-4921-97FE-2297251F4EAF}");
inline constexpr IID DIID__IArithmeticEvents = plat::MakeGuid("{13093AEF-9204-4D61-9803-2095243E7A65}");

// Methods shared by the card-game rules engines.
struct ICommArithmetic : IDispatch {
    static constexpr IID iid = plat::MakeGuid("{3AAF50EF-169B-4431-AB58-9929C0B39F50}");
    using Base = IDispatch;
    virtual HRESULT STDMETHODCALLTYPE Compare(SHORT myloc, SHORT* whobigger) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsChuPai(SHORT count, card* cards, SHORT* yes_no,
                                               SHORT* isshuaipai) = 0;
    virtual HRESULT STDMETHODCALLTYPE StartOneHand(SHORT trump_color, SHORT head) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddCardsToMyHand(SHORT num, card* cards) = 0;
    virtual HRESULT STDMETHODCALLTYPE StartOneTrick(SHORT loc) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetRecvCards(SHORT loc, SHORT maxloc, SHORT nextloc, SHORT num,
                                                   card* cards) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExitOneTrick() = 0;
    virtual HRESULT STDMETHODCALLTYPE ExitOneHand(SHORT trump, SHORT realbanker, SHORT nobanker_trump) = 0;
    virtual HRESULT STDMETHODCALLTYPE StartDeal(SHORT trump, SHORT banker, SHORT detailbanker) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExitDeal() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNextPlayer(SHORT* loc) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMyReceiveCards(SHORT loc, SHORT num, card* cards) = 0;
    // cards: the address of count cards.
    virtual HRESULT STDMETHODCALLTYPE DeleteCardsFromMyHand(SHORT count, LONG_PTR cards) = 0;
    // cards receives the address of a task-allocated card when count is 1; the caller frees it.
    virtual HRESULT STDMETHODCALLTYPE AutoSendCards(SHORT* count, LONG_PTR* cards) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPlayerScores(LONG gamescore, LONG wins, LONG losts, LONG equals) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPlayerScores(LONG* gamescore, LONG* wins, LONG* losts,
                                                      LONG* equals) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHandNo(SHORT* handno) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetRecvCardsInRecover(SHORT loc, SHORT maxloc, SHORT nextloc, SHORT num,
                                                            card* cards) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTrickNo(SHORT trickno, SHORT firstloc) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTrickNo(SHORT* trickno) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHandNo(SHORT handno) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLastLocInOneTrick(SHORT* loc) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFirstLocInRecover(SHORT loc) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDealStatus(SHORT* status) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddCardsToMyHandWithoutShow(SHORT num, card* cards) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetLastLocInOneTrick(SHORT loc) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMaxLocInOneTrick(SHORT loc) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsShowChoice(SHORT loc, SHORT* IsShowChoice) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteAllFromMyHand() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSubType(SHORT subtype) = 0;
};

// The landlord rules engine.
struct IArithmetic : ICommArithmetic {
    static constexpr IID iid = plat::MakeGuid("{CDC6F439-0AF9-423F-AA7D-A2AAFE4A343D}");
    using Base = ICommArithmetic;
    virtual HRESULT STDMETHODCALLTYPE StartOneTrickInRecover(SHORT loc) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetRecvCardsInRecover_AboutMe(SHORT loc, SHORT maxloc, SHORT nextloc,
                                                                    SHORT num, card* cards) = 0;
    virtual HRESULT STDMETHODCALLTYPE Calculate(SHORT loc, LONG* score) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetLastCards(SHORT loc, SHORT num, card* cards) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDeclareScore(SHORT loc, SHORT score) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDeclareScore_MultipleInRecover(SHORT loc, SHORT lord, SHORT score,
                                                                        SHORT multiple) = 0;
    virtual HRESULT STDMETHODCALLTYPE StartDeclare(SHORT loc) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsBomb(SHORT* IsBomb) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSendedStatus(SHORT islordsend, SHORT isothersend) = 0;
    // num receives the number of groups; cards a task-allocated array of in_num cards unless there is one
    // group. The caller frees the array.
    virtual HRESULT STDMETHODCALLTYPE ReturnSortedCards(SHORT in_num, card* in_cards, SHORT* num,
                                                        card** cards) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsHasDeclareGuoPai(SHORT* isguo) = 0;
};

inline constexpr IID IID_ICommArithmetic = ICommArithmetic::iid;
inline constexpr IID IID_IArithmetic = IArithmetic::iid;

// Dispatch ids of the methods, e.g. ArithmeticDisp::IsChuPai.
namespace ArithmeticDisp {
enum : DISPID {
    Compare = 1,
    IsChuPai = 2,
    StartOneHand = 3,
    AddCardsToMyHand = 4,
    StartOneTrick = 5,
    SetRecvCards = 6,
    ExitOneTrick = 7,
    ExitOneHand = 8,
    StartDeal = 9,
    ExitDeal = 10,
    GetNextPlayer = 11,
    SetMyReceiveCards = 12,
    DeleteCardsFromMyHand = 13,
    AutoSendCards = 14,
    SetPlayerScores = 15,
    GetPlayerScores = 16,
    GetHandNo = 17,
    SetRecvCardsInRecover = 18,
    SetTrickNo = 19,
    GetTrickNo = 20,
    SetHandNo = 21,
    GetLastLocInOneTrick = 22,
    SetFirstLocInRecover = 23,
    GetDealStatus = 24,
    AddCardsToMyHandWithoutShow = 25,
    SetLastLocInOneTrick = 26,
    SetMaxLocInOneTrick = 27,
    IsShowChoice = 28,
    DeleteAllFromMyHand = 29,
    SetSubType = 30,
    StartOneTrickInRecover = 50,
    SetRecvCardsInRecover_AboutMe = 51,
    Calculate = 52,
    SetLastCards = 53,
    SetDeclareScore = 54,
    SetDeclareScore_MultipleInRecover = 55,
    StartDeclare = 56,
    IsBomb = 57,
    SetSendedStatus = 58,
    ReturnSortedCards = 59,
    IsHasDeclareGuoPai = 60,
};
} // namespace ArithmeticDisp

// Dispatch ids of _IArithmeticEvents, e.g. ArithmeticEvent::LightSend; every parameter is an input.
// ExitOneTrick is (SHORT trickno, LONG score, SHORT cardnum, LONG_PTR sorecards, SHORT firstloc).
namespace ArithmeticEvent {
enum : DISPID {
    StartNewHand = 1,   // (SHORT firstloc)
    ExitOneHand = 2,    // ()
    StartNewTrick = 3,  // (SHORT loc)
    ExitOneTrick = 4,   // see above
    SendCard = 5,       // ()
    StartDeal = 6,      // (SHORT trump, SHORT banker)
    ExitDeal = 7,       // ()
    OnReceiveCards = 8, // (SHORT maxloc, SHORT nextloc)
    // (SHORT banker, SHORT detailbanker, SHORT trump, SHORT trump_nobanker, LONG score, SHORT num,
    //  LONG_PTR scorecards)
    AfterOneHand = 9,
    LightSend = 10,     // (SHORT issend)
    LightGuo = 11,      // (SHORT isguo)
    ExitDeclare = 12,   // (SHORT loc, SHORT score)
    AutoKouPai = 13,    // ()
    AutoGuoPai = 14,    // ()
    AutoDeclare = 15,   // ()
    CloseAutoSend = 16, // ()
};
} // namespace ArithmeticEvent
