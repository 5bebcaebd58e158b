// CVynPokeGameManager: the base of the object that creates and places the table window's components. It
// owns the hidden network control and its dispatch pointer, the sound setting and the four shared card and
// table pictures, and writes the framework globals from the launch data. The game layer's templates fill
// the pure operations; the virtual operations keep their slot order.
#pragma once

#include <framework/globals.h>
#include <platform/comutil.h>
#include <platform/mfc/ui.h>
#include <vynsock/net_iface.h>

class CVynPokeGameManager {
public:
    CVynPokeGameManager();
    virtual ~CVynPokeGameManager();
    CVynPokeGameManager(const CVynPokeGameManager&) = delete;
    CVynPokeGameManager& operator=(const CVynPokeGameManager&) = delete;

    virtual void CloseNetworkControl();
    // The card pictures first, then the network control, hidden, as child 20481 of parent.
    virtual void CreateNetworkControl(CWnd* pParent, short count);
    virtual void LoadCardBitmaps() = 0;
    virtual void StartComponents() = 0;
    virtual void ReapplyChatSkin() = 0;
    virtual BOOL CreateShowBoard(CWnd* pParent, CWnd* pOwner) = 0;
    virtual BOOL CreateExtraComponent(CWnd* pParent, CWnd* pOwner) = 0;
    virtual BOOL CreateChat(CWnd* pParent, CWnd* pOwner) = 0;
    virtual BOOL CreateFeltDesk(CWnd* pParent, CWnd* pOwner) = 0;
    virtual void MoveExtraComponent(int x, int y, int cx, int cy) = 0;
    virtual void MoveShowBoard(int x, int y, int cx, int cy) = 0;
    virtual void MoveFeltDesk(int x, int y, int cx, int cy) = 0;
    virtual void MoveChat(int x, int y, int cx, int cy) = 0;

    void SetPlayerFlag(int flag) { g_bIsPlayer = flag; }
    void SetReviewFlag(int flag) { g_bReview = flag; }
    void SetDoubleStyleFlag(int flag) { g_bDoubleStyle = flag; }
    void SetGameTypes(short serviceType, short gameType, short subType);
    // Sounds stay on unless "Software\qortix\insound" says otherwise.
    void ReadSoundSetting();

    LONG m_bSound = 1;
    plat::ComPtr<IDispatch> m_pNetwork;
    CWnd m_wndNet;
};
