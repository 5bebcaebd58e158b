// The launch object the lobby creates: its methods write the application's launch data until the window
// is open, open it, and then pass the lobby's live notices on.
#pragma once

#include "landlord/startgame_itf.h"
#include "platform/comobj.h"

class CStartGame : public plat::Object<CStartGame, IStartGame, IConnectionPointContainer> {
public:
    static const plat::CoClassDesc& CoClass();
    void FinalRelease();

    // _IStartGameEvents to every connected sink.
    void FireAgreeOrNot(SHORT roomno, SHORT isagree, LONG joined_id);

#define CSTARTGAME_DECLARE_(kind, id, name, params) HRESULT STDMETHODCALLTYPE name params override;
    ISTARTGAME_METHODS(CSTARTGAME_DECLARE_)
#undef CSTARTGAME_DECLARE_

private:
    plat::ConnectionPoint events_{this, StartGameEvents::iid};
};
