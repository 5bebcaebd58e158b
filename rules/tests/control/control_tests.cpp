/*
 * Drives the registered control as a client would, through its interface pointer and through
 * late-bound calls, and compares return codes, outputs and the events heard. Tests start from the
 * fixture's MakeControl, which connects the recorder and then sets the subtype; two build the
 * control themselves, to call it before a subtype is set and to release it inside an event. Take
 * empties the recorder's log, so a later comparison sees just what was raised since. Arrays
 * returned by the control are task memory, which the caller frees after its last use.
 */
#include "card_text.h"
#include "com_fixture.h"
#include "short_hand.h"

namespace rules::test {
namespace {

using Events = std::vector<std::string>;

void FreeTaskMemory(void* p) {
    CoTaskMemFree(p);
}

TEST_F(ArithmeticComTest, ShortHandThroughTheInterfaceRaisesEveryEventInOrder) {
    plat::ComPtr<IArithmetic> a = MakeControl();
    ASSERT_TRUE(a);
    ShortHandResult r = PlayShortHand(a.Get(), &FreeTaskMemory);
    // The lists are compared whole, so a missing, extra or misplaced event fails.
    EXPECT_EQ(recorder.log.events, ShortHandEvents());
    EXPECT_EQ(r.firstJudge, 1);
    EXPECT_EQ(r.lowJudge, 0);
    EXPECT_EQ(r.bombFlag, 1);
    EXPECT_EQ(r.autoCount, 1);
    EXPECT_EQ(r.trickNo, 2);
    EXPECT_EQ(r.landlordScore, 24);
    EXPECT_EQ(r.otherScore, -24);
}

// Late-bound call by dispatch id; the arguments in their natural order.
template <class... A> HRESULT Invoke(IDispatch* d, DISPID id, const A&... args) {
    // The C++ type of each argument picks its conversion, so callers cast literals to the
    // parameter's type, as in SHORT(0).
    return InvokeInOrder(d, id, {plat::ToVariant(args)...});
}

TEST_F(ArithmeticComTest, InvokeReachesTheMethodsByDispatchId) {
    plat::ComPtr<IArithmetic> a = MakeControl();
    ASSERT_TRUE(a);
    auto d = a.As<IDispatch>();
    namespace id = ArithmeticDisp;
    CardList hand = Cards("3 3 9 9 9 K");
    EXPECT_EQ(Invoke(d.Get(), id::AddCardsToMyHand, SHORT(hand.size()), hand.data()), S_OK);
    EXPECT_EQ(Invoke(d.Get(), id::StartOneTrick, SHORT(0)), S_OK);
    EXPECT_EQ(recorder.log.Take(), (Events{"LightSend(1)", "LightGuo(0)", "StartNewTrick(0)"}));

    CardList selection = Cards("9 9 9 3 3");
    // -1 is neither of the expected answers, so an output left unwritten would show.
    SHORT yes = -1, shuai = -1;
    EXPECT_EQ(Invoke(d.Get(), id::IsChuPai, SHORT(selection.size()), selection.data(), &yes, &shuai), S_OK);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(shuai, 0);

    LONGLONG sorted = 0;
    SHORT groups = -1;
    EXPECT_EQ(
        Invoke(d.Get(), id::ReturnSortedCards, SHORT(selection.size()), selection.data(), &groups, &sorted),
        S_OK);
    // Three 9s and two 3s make two groups; the number counts groups, not cards.
    EXPECT_EQ(groups, 2);
    ASSERT_NE(sorted, 0);
    EXPECT_EQ(Text(reinterpret_cast<card*>(sorted), selection.size()), "99933");
    CoTaskMemFree(reinterpret_cast<void*>(sorted));

    SHORT count = -1;
    LONGLONG one = 0;
    EXPECT_EQ(Invoke(d.Get(), id::AutoSendCards, &count, &one), S_OK);
    ASSERT_EQ(count, 1);
    // The card picked from 3 3 9 9 9 K is a 3, the lowest value in the hand.
    EXPECT_EQ(reinterpret_cast<card*>(one)->m_nValue, 3);
    // The array just returned goes back in as input, so it can be freed only after this call.
    EXPECT_EQ(Invoke(d.Get(), id::DeleteCardsFromMyHand, SHORT(1), LONG_PTR(one)), S_OK);
    CoTaskMemFree(reinterpret_cast<void*>(one));
    EXPECT_EQ(Invoke(d.Get(), id::SetPlayerScores, LONG(70000), LONG(1), LONG(2), LONG(3)), S_OK);
    LONG scores[4] = {};
    EXPECT_EQ(Invoke(d.Get(), id::GetPlayerScores, &scores[0], &scores[1], &scores[2], &scores[3]), S_OK);
    // 70000 does not fit in 16 bits and comes back as 70000 - 65536 = 4464, while a small score
    // such as 3 is unchanged.
    EXPECT_EQ(scores[0], 4464);
    EXPECT_EQ(scores[3], 3);
    EXPECT_EQ(Invoke(d.Get(), id::DeleteAllFromMyHand), S_OK);
    EXPECT_EQ(Invoke(d.Get(), id::ExitOneTrick), S_OK);
    // Nothing else is in the log, so the calls since the last Take, from IsChuPai to
    // DeleteAllFromMyHand, raised no event.
    EXPECT_EQ(recorder.log.Take(), Events{"ExitOneTrick(1,0,0,0,-1)"});

    // The last out-parameter may come back as the call's result.
    EXPECT_EQ(plat::DispatchMethod<SHORT>(d.Get(), id::GetNextPlayer), 3);
    EXPECT_EQ(plat::DispatchMethod<LONG>(d.Get(), id::Calculate, SHORT(0)), 0);
    SHORT status = -1;
    EXPECT_EQ(a->GetDealStatus(&status), S_OK);
    EXPECT_EQ(status, 1);
}

TEST_F(ArithmeticComTest, EveryDispatchIdHasItsMethod) {
    plat::ComPtr<IArithmetic> a = MakeControl();
    ASSERT_TRUE(a);
    auto d = a.As<IDispatch>();
    // A wrong argument count tells a known method from a missing one without calling it.
    for (DISPID id = 1; id <= 62; ++id) {
        // Six arguments fit no method's parameter count. A new method that takes six would really
        // be called here, and the probe would need another number.
        HRESULT hr = Invoke(d.Get(), id, SHORT(0), SHORT(0), SHORT(0), SHORT(0), SHORT(0), SHORT(0));
        // Ids 31 to 49 are a gap and 61 and 62 lie past the end, which leaves 30 + 11 = 41 known
        // methods.
        bool known = (id >= 1 && id <= 30) || (id >= 50 && id <= 60);
        EXPECT_EQ(hr, known ? DISP_E_BADPARAMCOUNT : DISP_E_MEMBERNOTFOUND) << id;
    }
}

TEST_F(ArithmeticComTest, CardArraysComeFromTheTaskAllocator) {
    plat::ComPtr<IArithmetic> a = MakeControl();
    ASSERT_TRUE(a);
    CardList play = Cards("s B");
    SHORT num = -1;
    card* sorted = nullptr;
    plat::FailNextTaskAllocations(1);
    EXPECT_EQ(a->ReturnSortedCards(2, play.data(), &num, &sorted), E_OUTOFMEMORY);
    // The group count is already written when the array's allocation fails, so num is 2 although
    // the call returns an error.
    EXPECT_EQ(num, 2);
    EXPECT_EQ(sorted, nullptr);
    // The failure was set for one allocation, so the same call now succeeds, with the big joker
    // ahead of the small one.
    EXPECT_EQ(a->ReturnSortedCards(2, play.data(), &num, &sorted), S_OK);
    ASSERT_NE(sorted, nullptr);
    EXPECT_EQ(Text(sorted, 2), "Bs");
    CoTaskMemFree(sorted);

    CardList hand = Cards("5");
    a->AddCardsToMyHand(1, hand.data());
    a->StartOneTrick(0);
    // Drops the events of StartOneTrick, so that the last check sees AutoSendCards alone.
    recorder.log.Take();
    SHORT count = -1;
    LONG_PTR one = 0;
    plat::FailNextTaskAllocations(1);
    EXPECT_EQ(a->AutoSendCards(&count, &one), E_OUTOFMEMORY);
    // Unlike ReturnSortedCards, AutoSendCards reports a count of 0 when it runs out of memory.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(one, 0);
    EXPECT_TRUE(recorder.log.events.empty());
}

TEST_F(ArithmeticComTest, SortedCardsOfNoCardsAndOfANegativeCount) {
    plat::ComPtr<IArithmetic> a = MakeControl();
    ASSERT_TRUE(a);
    CardList in = Cards("s B");
    SHORT num = -1;
    // A non-null marker that is never dereferenced: it survives a call that leaves the output
    // alone and turns null in one that clears it.
    card* sorted = reinterpret_cast<card*>(&num);
    EXPECT_EQ(a->ReturnSortedCards(0, in.data(), &num, &sorted), S_OK);
    EXPECT_EQ(a->ReturnSortedCards(2, nullptr, &num, &sorted), S_OK);
    EXPECT_EQ(num, -1);
    EXPECT_EQ(sorted, reinterpret_cast<card*>(&num));
    // A negative count is not taken as "no cards": it answers an error and clears both outputs.
    EXPECT_EQ(a->ReturnSortedCards(-2, in.data(), &num, &sorted), E_OUTOFMEMORY);
    EXPECT_EQ(num, 0);
    EXPECT_EQ(sorted, nullptr);
}

TEST_F(ArithmeticComTest, BeforeSubTypeMethodsAnswerNothing) {
    plat::ComPtr<IArithmetic> a;
    ASSERT_EQ(a.CreateInstance(CLSID_Arithmetic), S_OK);
    ASSERT_EQ(recorder.sink.Advise(a.Get()), S_OK);
    CardList c = Cards("3334");
    // 77 marks an output as untouched. Several calls share these variables, so the checks at the
    // end cover them together.
    SHORT s = 77, t = 77;
    LONG l = 77;
    LONG_PTR p = 77;
    card* sorted = nullptr;
    EXPECT_EQ(a->IsChuPai(4, c.data(), &s, &t), S_OK);
    EXPECT_EQ(a->StartOneTrick(0), S_OK);
    EXPECT_EQ(a->SetRecvCards(0, 0, 0, 4, c.data()), S_OK);
    EXPECT_EQ(a->GetTrickNo(&s), S_OK);
    EXPECT_EQ(a->GetPlayerScores(&l, &l, &l, &l), S_OK);
    EXPECT_EQ(a->AutoSendCards(&s, &p), S_OK);
    EXPECT_EQ(a->ReturnSortedCards(4, c.data(), &s, &sorted), S_OK);
    // Without a subtype even a negative count answers S_OK, where the test above expects
    // E_OUTOFMEMORY.
    EXPECT_EQ(a->ReturnSortedCards(-4, c.data(), &s, &sorted), S_OK);
    EXPECT_EQ(a->Calculate(0, &l), S_OK);
    EXPECT_EQ(a->IsBomb(&s), S_OK);
    EXPECT_EQ(s, 77);
    EXPECT_EQ(t, 77);
    EXPECT_EQ(l, 77);
    EXPECT_EQ(p, 77);
    EXPECT_EQ(sorted, nullptr);
    EXPECT_TRUE(recorder.log.events.empty());
}

// A sink may let go of the control inside an event; the control finishes the call first.
TEST_F(ArithmeticComTest, SinkMayReleaseTheControlInsideAnEvent) {
    // LightSend drops the held reference while the control is still raising events; LightGuo,
    // raised later in the same call, shows that the control carries on.
    struct Releaser {
        plat::ComPtr<IArithmetic> held;
        std::vector<std::string> seen;
        void LightSend(SHORT issend) {
            seen.push_back("LightSend(" + std::to_string(issend) + ")");
            held.Reset();
        }
        void LightGuo(SHORT isguo) { seen.push_back("LightGuo(" + std::to_string(isguo) + ")"); }
        static std::span<const plat::DispEntry<Releaser>> Map() {
            using S = plat::EventSink<Releaser>;
            static constexpr plat::DispEntry<Releaser> map[] = {
                S::Method<ArithmeticEvent::LightSend, &Releaser::LightSend>,
                S::Method<ArithmeticEvent::LightGuo, &Releaser::LightGuo>};
            return map;
        }
        plat::EventSink<Releaser> sink{this, DIID__IArithmeticEvents, Map()};
    } releaser;
    {
        plat::ComPtr<IArithmetic> a;
        ASSERT_EQ(a.CreateInstance(CLSID_Arithmetic), S_OK);
        a->SetSubType(4);
        ASSERT_EQ(releaser.sink.Advise(a.Get()), S_OK);
        releaser.held = a;
        // raw owns no reference. Once a is reset, held is the one the test keeps, and LightSend
        // gives it up during the call, so raw must not be used afterwards.
        IArithmetic* raw = a.Get();
        a.Reset();
        raw->StartOneTrick(0);
    }
    EXPECT_EQ(releaser.seen, (Events{"LightSend(1)", "LightGuo(0)"}));
    // TearDown disconnects the fixture's recorder but not this local sink.
    releaser.sink.Unadvise();
}

} // namespace
} // namespace rules::test
