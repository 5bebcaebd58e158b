// Events the rules-engine control raises, in the order its methods raise them. Only the events the
// control actually raises are here; the rest of its event interface is never fired.
#pragma once

#include <platform/base.h>

namespace rules {

class ArithmeticEvents {
public:
    virtual void StartNewHand(short firstloc) = 0;
    virtual void StartNewTrick(short loc) = 0;
    virtual void ExitOneTrick(short trickno, LONG score, short cardnum, LONG_PTR sorecards,
                              short firstloc) = 0;
    virtual void OnReceiveCards(short maxloc, short nextloc) = 0;
    virtual void LightSend(short issend) = 0;
    virtual void LightGuo(short isguo) = 0;
    virtual void AutoGuoPai() = 0;
    virtual void AutoDeclare() = 0;
    virtual void CloseAutoSend() = 0;

protected:
    ~ArithmeticEvents() = default;
};

} // namespace rules
