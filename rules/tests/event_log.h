// Records the rules-engine events as text, e.g. "LightSend(1)".
#pragma once

#include "core/arithmetic_events.h"

#include <string>
#include <utility>
#include <vector>

namespace rules::test {

class EventLog : public ArithmeticEvents {
public:
    // Events stay in call order and nothing is dropped, so a test can compare the whole list with
    // an expected one.
    std::vector<std::string> events;

    // Hands over what was recorded so far and leaves the list empty, so the next call returns just
    // the events raised in between.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    void StartNewHand(short firstloc) override { Add("StartNewHand", {firstloc}); }
    void StartNewTrick(short loc) override { Add("StartNewTrick", {loc}); }
    void ExitOneTrick(short trickno, LONG score, short cardnum, LONG_PTR sorecards, short firstloc) override {
        Add("ExitOneTrick", {trickno, score, cardnum, long(sorecards), firstloc});
    }
    void OnReceiveCards(short maxloc, short nextloc) override { Add("OnReceiveCards", {maxloc, nextloc}); }
    void LightSend(short issend) override { Add("LightSend", {issend}); }
    void LightGuo(short isguo) override { Add("LightGuo", {isguo}); }
    void AutoGuoPai() override { Add("AutoGuoPai", {}); }
    void AutoDeclare() override { Add("AutoDeclare", {}); }
    void CloseAutoSend() override { Add("CloseAutoSend", {}); }

private:
    // Joins the arguments with commas and no spaces, as in "OnReceiveCards(1,2)"; an empty list
    // gives "AutoDeclare()". Tests compare this text exactly, so a change of format breaks their
    // expected lists.
    void Add(const char* name, std::vector<long> args) {
        std::string s = std::string(name) + "(";
        for (size_t i = 0; i < args.size(); ++i) {
            if (i) s += ',';
            s += std::to_string(args[i]);
        }
        events.push_back(s + ")");
    }
};

} // namespace rules::test
