// The rules-engine control Arithmetic: the COM side of the plain control. Each method checks its
// arguments (null out-pointers and card arrays are E_POINTER, with error information naming the call),
// hands the plain control spans and values, and copies its answers out, card arrays from the task
// allocator. Methods that raise events hold the object: a sink may release it inside an event.
#include "control/arithmetic.h"

#include "core/arithmetic_control.h"

#include <platform/comctl.h>
#include <rules/arithmetic_iface.h>

namespace {

using rules::CardSpan;

// count cards at cards; none for a count that is not positive. False for a positive count without cards.
bool CardsOf(SHORT count, const card* cards, CardSpan* out) {
    *out = {};
    // The count is tested before the pointer, so an empty list may come with a null array. A count
    // of 0 or -3 succeeds with an empty span, and the array is never looked at.
    if (count <= 0) return true;
    // The span was emptied on entry, so a caller that gets false here holds no stale view of
    // cards.
    if (!cards) return false;
    *out = CardSpan(cards, size_t(count));
    return true;
}

// The cards of a play, or none for a bid: a bid carries its score in num and no array.
CardSpan PlayOrBid(SHORT num, const card* cards) {
    // A positive num with a null array gives an empty span instead of an error, unlike CardsOf.
    // The callers pass num on beside the span for this reason: num 3 without an array reaches the
    // plain control as 3 and no cards, while num 3 with an array arrives as 3 and a span of three.
    return num > 0 && cards ? CardSpan(cards, size_t(num)) : CardSpan();
}

// Hands the plain control's events to the connection point, one Fire per event.
class EventRaiser final : public rules::ArithmeticEvents {
public:
    // Only a reference is kept, so the connection point must outlive the raiser.
    explicit EventRaiser(plat::ConnectionPoint& point) : m_point(point) {}

    void StartNewHand(short firstloc) override { DArithmeticEvents::StartNewHand(m_point, firstloc); }
    void StartNewTrick(short loc) override { DArithmeticEvents::StartNewTrick(m_point, loc); }
    // sorecards carries a pointer as an integer. It is forwarded unchanged: nothing here copies or
    // frees what it points to.
    void ExitOneTrick(short trickno, LONG score, short cardnum, LONG_PTR sorecards, short firstloc) override {
        DArithmeticEvents::ExitOneTrick(m_point, trickno, score, cardnum, sorecards, firstloc);
    }
    void OnReceiveCards(short maxloc, short nextloc) override {
        DArithmeticEvents::OnReceiveCards(m_point, maxloc, nextloc);
    }
    void LightSend(short issend) override { DArithmeticEvents::LightSend(m_point, issend); }
    void LightGuo(short isguo) override { DArithmeticEvents::LightGuo(m_point, isguo); }
    void AutoGuoPai() override { DArithmeticEvents::AutoGuoPai(m_point); }
    void AutoDeclare() override { DArithmeticEvents::AutoDeclare(m_point); }
    void CloseAutoSend() override { DArithmeticEvents::CloseAutoSend(m_point); }

private:
    plat::ConnectionPoint& m_point;
};

// Joins the two directions of traffic around one plain control. Calls from the container go
// through the interface methods into m_control, and events come back from m_control through
// m_raiser to the connection point of the base class. The game state stays in the plain control;
// the methods here add pointer checks, conversions, allocation and object lifetime.
class CArithmetic : public plat::Control<CArithmetic, IArithmetic> {
public:
    // The sink is set during construction, before a container can call a method, so events raised
    // by the very first call already have somewhere to go.
    CArithmetic() { m_control.SetEventSink(&m_raiser); }

    static const plat::CoClassDesc& CoClass() {
        // A function-local static is built on the first call, so the interface descriptions it
        // refers to are asked for then and not during static initialisation. Later calls return
        // the same object, and the reference stays valid.
        static const plat::CoClassDesc d{&CLSID_Arithmetic,
                                         "Arithmetic",
                                         &IArithmetic::Desc(),
                                         &DArithmeticEvents::Desc(),
                                         {.progid = "Orvane.Arithmetic",
                                          .toolbox_bitmap = 101,
                                          .keys = plat::kRegControlKeys | plat::kRegInsertableProgId}};
        return d;
    }

    // ICommArithmetic.
    HRESULT STDMETHODCALLTYPE Compare(SHORT, SHORT* whobigger) {
        return RequirePointers(__func__, whobigger);
    }
    HRESULT STDMETHODCALLTYPE IsChuPai(SHORT count, card* cards, SHORT* yes_no, SHORT* isshuaipai) {
        CardSpan selection;
        // All three checks come before the plain control is asked, so a failed call leaves both
        // out-values as they were. CardsOf runs last and fills selection only when both
        // out-pointers are present.
        if (!yes_no || !isshuaipai || !CardsOf(count, cards, &selection)) return Error(E_POINTER, __func__);
        // Without a verdict the call still returns S_OK and writes neither value. A caller that
        // must tell this from an answer has to preset both variables.
        if (auto verdict = m_control.IsChuPai(selection)) {
            *yes_no = verdict->playable ? 1 : 0;
            *isshuaipai = verdict->shuaipai ? 1 : 0;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE StartOneHand(SHORT trump_color, SHORT head) {
        // The hold must be a named local, declared before the plain control is called. It then
        // lasts until the method returns; an unnamed temporary would end with its own statement,
        // and a release inside an event could destroy m_control while its method is still running.
        // Any method that comes to raise events needs the same line first.
        auto hold = KeepAlive();
        m_control.StartOneHand(trump_color, head);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE AddCardsToMyHand(SHORT num, card* cards) {
        CardSpan added;
        if (!CardsOf(num, cards, &added)) return Error(E_POINTER, __func__);
        m_control.AddCardsToMyHand(added);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE StartOneTrick(SHORT loc) {
        auto hold = KeepAlive();
        m_control.StartOneTrick(loc);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetRecvCards(SHORT loc, SHORT maxloc, SHORT nextloc, SHORT num, card* cards) {
        auto hold = KeepAlive();
        m_control.SetRecvCards(loc, maxloc, nextloc, num, PlayOrBid(num, cards));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ExitOneTrick() {
        auto hold = KeepAlive();
        m_control.ExitOneTrick();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ExitOneHand(SHORT trump, SHORT realbanker, SHORT nobanker_trump) {
        m_control.ExitOneHand(trump, realbanker, nobanker_trump);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE StartDeal(SHORT trump, SHORT banker, SHORT detailbanker) {
        m_control.StartDeal(trump, banker, detailbanker);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ExitDeal() {
        m_control.ExitDeal();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetNextPlayer(SHORT* loc) {
        // The argument is evaluated before Answer tests the pointer, so the plain control is
        // queried even when loc is null. The methods written this way rely on the query being
        // harmless in that case.
        return Answer(__func__, m_control.GetNextPlayer(), loc);
    }
    HRESULT STDMETHODCALLTYPE SetMyReceiveCards(SHORT loc, SHORT num, card* cards) {
        CardSpan received;
        if (!CardsOf(num, cards, &received)) return Error(E_POINTER, __func__);
        m_control.SetMyReceiveCards(loc, received);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DeleteCardsFromMyHand(SHORT count, LONG_PTR cards) {
        CardSpan removed;
        // The array arrives as an integer here. A value of 0 becomes a null pointer, so a positive
        // count with 0 is refused like any other missing array.
        if (!CardsOf(count, reinterpret_cast<const card*>(cards), &removed))
            return Error(E_POINTER, __func__);
        m_control.DeleteCardsFromMyHand(removed);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE AutoSendCards(SHORT* count, LONG_PTR* cards) {
        auto hold = KeepAlive();
        if (HRESULT hr = RequirePointers(__func__, count, cards); FAILED(hr)) return hr;
        auto move = m_control.AutoSendCards();
        // There are three successful outcomes. No move leaves both out-values untouched; a move
        // that is not a play sets count to 0 and leaves cards alone; a play sets count to 1 and
        // hands over one card, the lowest.
        if (!move) return S_OK;
        *count = 0;
        if (!move->play) return S_OK;
        // The caller owns this card and frees it with CoTaskMemFree. If the allocation fails,
        // count has already been set to 0 and cards is not written.
        auto* lowest = static_cast<card*>(CoTaskMemAlloc(sizeof(card)));
        if (!lowest) return Error(E_OUTOFMEMORY, __func__);
        *lowest = move->lowest;
        *count = 1;
        *cards = reinterpret_cast<LONG_PTR>(lowest);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetPlayerScores(LONG gamescore, LONG wins, LONG losts, LONG equals) {
        m_control.SetPlayerScores(gamescore, wins, losts, equals);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPlayerScores(LONG* gamescore, LONG* wins, LONG* losts, LONG* equals) {
        // All four pointers are checked before the first write, so the scores are written together
        // or not at all.
        if (HRESULT hr = RequirePointers(__func__, gamescore, wins, losts, equals); FAILED(hr)) return hr;
        if (auto s = m_control.GetPlayerScores()) {
            *gamescore = s->gamescore;
            *wins = s->wins;
            *losts = s->losts;
            *equals = s->equals;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetHandNo(SHORT* handno) {
        return Answer(__func__, m_control.GetHandNo(), handno);
    }
    HRESULT STDMETHODCALLTYPE SetRecvCardsInRecover(SHORT loc, SHORT maxloc, SHORT nextloc, SHORT num,
                                                    card* cards) {
        m_control.SetRecvCardsInRecover(loc, maxloc, nextloc, num, PlayOrBid(num, cards));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetTrickNo(SHORT trickno, SHORT firstloc) {
        auto hold = KeepAlive();
        m_control.SetTrickNo(trickno, firstloc);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTrickNo(SHORT* trickno) {
        return Answer(__func__, m_control.GetTrickNo(), trickno);
    }
    HRESULT STDMETHODCALLTYPE SetHandNo(SHORT handno) {
        m_control.SetHandNo(handno);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetLastLocInOneTrick(SHORT* loc) {
        return Answer(__func__, m_control.GetLastLocInOneTrick(), loc);
    }
    HRESULT STDMETHODCALLTYPE SetFirstLocInRecover(SHORT loc) {
        m_control.SetFirstLocInRecover(loc);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDealStatus(SHORT* status) {
        return Answer(__func__, m_control.GetDealStatus(), status);
    }
    HRESULT STDMETHODCALLTYPE AddCardsToMyHandWithoutShow(SHORT num, card* cards) {
        CardSpan added;
        if (!CardsOf(num, cards, &added)) return Error(E_POINTER, __func__);
        m_control.AddCardsToMyHandWithoutShow(added);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetLastLocInOneTrick(SHORT loc) {
        m_control.SetLastLocInOneTrick(loc);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetMaxLocInOneTrick(SHORT loc) {
        m_control.SetMaxLocInOneTrick(loc);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsShowChoice(SHORT loc, SHORT* show) {
        return Answer(__func__, m_control.IsShowChoice(loc), show);
    }
    HRESULT STDMETHODCALLTYPE DeleteAllFromMyHand() {
        m_control.DeleteAllFromMyHand();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSubType(SHORT subtype) {
        m_control.SetSubType(subtype);
        return S_OK;
    }

    // IArithmetic.
    HRESULT STDMETHODCALLTYPE StartOneTrickInRecover(SHORT loc) {
        m_control.StartOneTrickInRecover(loc);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetRecvCardsInRecover_AboutMe(SHORT loc, SHORT maxloc, SHORT nextloc, SHORT num,
                                                            card* cards) {
        auto hold = KeepAlive();
        m_control.SetRecvCardsInRecover_AboutMe(loc, maxloc, nextloc, num, PlayOrBid(num, cards));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Calculate(SHORT loc, LONG* score) {
        return Answer(__func__, m_control.Calculate(loc), score);
    }
    HRESULT STDMETHODCALLTYPE SetLastCards(SHORT loc, SHORT num, card* cards) {
        CardSpan last;
        if (!CardsOf(num, cards, &last)) return Error(E_POINTER, __func__);
        m_control.SetLastCards(loc, last);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetDeclareScore(SHORT loc, SHORT score) {
        m_control.SetDeclareScore(loc, score);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetDeclareScore_MultipleInRecover(SHORT loc, SHORT lord, SHORT score,
                                                                SHORT multiple) {
        m_control.SetDeclareScore_MultipleInRecover(loc, lord, score, multiple);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE StartDeclare(SHORT loc) {
        m_control.StartDeclare(loc);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsBomb(SHORT* bomb) { return Answer(__func__, m_control.IsBomb(), bomb); }
    HRESULT STDMETHODCALLTYPE SetSendedStatus(SHORT islordsend, SHORT isothersend) {
        m_control.SetSendedStatus(islordsend, isothersend);
        return S_OK;
    }
    // With no cards (a count of 0 or no array) nothing is written; a negative count cannot be allocated.
    HRESULT STDMETHODCALLTYPE ReturnSortedCards(SHORT in_num, card* in_cards, SHORT* num, card** cards) {
        if (HRESULT hr = RequirePointers(__func__, num, cards); FAILED(hr)) return hr;
        // These cases succeed before the sign of in_num is looked at, so a count of -1 with a null
        // array returns S_OK and not an error.
        if (!m_control.Engine() || in_num == 0 || !in_cards) return S_OK;
        // This must stay ahead of the conversion to size_t below, where -1 would turn into an
        // enormous span length.
        if (in_num < 0) {
            *num = 0;
            *cards = nullptr;
            return Error(E_OUTOFMEMORY, __func__);
        }
        auto play = m_control.ReturnSortedCards(CardSpan(in_cards, size_t(in_num)));
        // num receives the number of groups in the play, not the length of the array. With no
        // cards in the result, num is written and cards is left as it was.
        if (!play) return S_OK;
        *num = play->groups;
        if (play->cards.empty()) return S_OK;
        // The array is sized from the sorted result, not from in_num, and passes to the caller,
        // who frees it with CoTaskMemFree. After a failed allocation cards holds null.
        auto* sorted = static_cast<card*>(CoTaskMemAlloc(sizeof(card) * play->cards.size()));
        *cards = sorted;
        if (!sorted) return Error(E_OUTOFMEMORY, __func__);
        std::copy(play->cards.begin(), play->cards.end(), sorted);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsHasDeclareGuoPai(SHORT* isguo) {
        return Answer(__func__, m_control.IsHasDeclareGuoPai(), isguo);
    }

private:
    // Writes an answer of the plain control, when it has one, to a checked out-pointer.
    template <class T, class Out> HRESULT Answer(const char* call, const std::optional<T>& value, Out* out) {
        if (!out) return Error(E_POINTER, call);
        // The explicit conversion lets one template serve SHORT and LONG out-pointers. An empty
        // value leaves the target unchanged, and the call still succeeds.
        if (value) *out = Out(*value);
        return S_OK;
    }

    // The order of these two members matters. Members are destroyed in reverse, so m_control goes
    // first and the sink it was given is still alive until then. The base class, built before
    // both, supplies Events().
    EventRaiser m_raiser{Events()};
    rules::ArithmeticControl m_control;
};

} // namespace

plat::ClassEntry ArithmeticClass() {
    // The control class has internal linkage, so other source files reach it through this entry.
    return plat::ClassOf<CArithmetic>(CLSID_Arithmetic);
}
