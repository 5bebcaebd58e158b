// The landlord game managers: CVynCommGameManager_With_SubType creates, starts, places and deletes the four
// components (play table, score board, chat, player list), handing each the application's services and
// the play table its chat adapter; CGameManager adds the shared card pictures and the choice of the
// play-table class.
#pragma once

#include <desk/game_chat_imp.h>
#include <desk/landlord_felt_desk_imp.h>
#include <framework/game_manager.h>
#include <game/landlord_show_board_imp.h>
#include <playerlist/table_person_list_imp.h>
#include <services/landlord_services.h>

#include <platform/resource.h>

#include <memory>
#include <utility>

template <class P, class S, class C, class L>
class CVynCommGameManager_With_SubType : public CVynPokeGameManager {
public:
    // The board adapter's sources come from the table window, which owns its colours.
    CVynCommGameManager_With_SubType(LandlordServices& services, LandlordBoardSources board)
        : m_services(services), m_pShowBoard(std::make_unique<S>(std::move(board))),
          m_pChat(std::make_unique<C>(services)), m_pPersonList(std::make_unique<L>(services)) {}

    // The play table goes last: its destructor must find nothing of the adapters it would call.
    ~CVynCommGameManager_With_SubType() override {
        m_pPersonList.reset();
        m_pShowBoard.reset();
        m_pChat.reset();
        m_pFeltDesk.reset();
    }

    void CloseNetworkControl() override {}
    void StartComponents() override {
        m_pChat->ApplySkin();
        m_pShowBoard->ApplySkin();
        if (m_pFeltDesk) m_pFeltDesk->ApplySkin();
        m_pPersonList->ApplySkin();
    }
    void ReapplyChatSkin() override { m_pChat->ReapplySkin(); }
    BOOL CreateShowBoard(CWnd* pParent, CWnd* pOwner) override {
        return m_pShowBoard->Create(pParent, pOwner);
    }
    BOOL CreateExtraComponent(CWnd*, CWnd*) override { return TRUE; }
    BOOL CreateChat(CWnd* pParent, CWnd* pOwner) override {
        if (!m_pChat->Create(pParent, pOwner)) return FALSE;
        m_pChat->SetNetControl(m_pNetwork.Get());
        m_pChat->RegisterChatWindow();
        return TRUE;
    }
    BOOL CreateFeltDesk(CWnd* pParent, CWnd* pOwner) override {
        if (!m_pFeltDesk) return FALSE;
        m_pFeltDesk->SetShowBoards(m_pShowBoard.get(), nullptr);
        if (!m_pFeltDesk->Create(pParent, pOwner)) return FALSE;
        m_pFeltDesk->SetPersonList(m_pPersonList.get());
        if (g_bReview) {
            // A hand file that cannot be read fails the start; the play table has told the user.
            if (!m_pFeltDesk->LoadReview()) return FALSE;
        } else if (m_pNetwork) {
            m_pFeltDesk->SetNetwork(m_pNetwork.Get());
            m_pFeltDesk->ConnectGameServer();
        } // without the network control the start has failed already: there is nothing to connect with
        ReadSoundSetting();
        m_pFeltDesk->m_bSound = m_bSound;
        return TRUE;
    }
    void MoveExtraComponent(int, int, int, int) override {}
    void MoveShowBoard(int x, int y, int cx, int cy) override { m_pShowBoard->Move(x, y, cx, cy); }
    void MoveFeltDesk(int x, int y, int cx, int cy) override {
        if (m_pFeltDesk) m_pFeltDesk->Move(x, y, cx, cy);
    }
    void MoveChat(int x, int y, int cx, int cy) override { m_pChat->Move(x, y, cx, cy); }
    virtual void NewFeltDesk(short subType) = 0;

    BOOL CreatePersonList(CWnd* pParent, CWnd* pOwner) {
        if (!m_pPersonList->Create(pParent, pOwner)) return FALSE;
        m_pPersonList->RegisterSkinWindow();
        return TRUE;
    }

    LandlordServices& m_services;
    std::unique_ptr<P> m_pFeltDesk;
    std::unique_ptr<S> m_pShowBoard;
    std::unique_ptr<C> m_pChat;
    std::unique_ptr<L> m_pPersonList;
};

class CLandLordFeltDeskImp_3; // named by the game manager: no code of it exists

// P3 names the three-seat class, which is never built: P4 serves three and four seats alike.
template <class P3, class P4>
class CGameManager : public CVynCommGameManager_With_SubType<CLandLordFeltDeskImp, CLandLordShowBoardImp,
                                                             CGameChatImp, CTablePersonListImp> {
public:
    using CVynCommGameManager_With_SubType::CVynCommGameManager_With_SubType;

    void LoadCardBitmaps() override {
        HINSTANCE style = m_services.GetStyleDll();
        g_hCardsLarge = LoadPicture(style, "CARDS_LARGE");
        g_hCardsSmall = LoadPicture(style, "CARDS_SMALL");
        g_hCardsBack = LoadPicture(style, "CARDS_BACK");
        g_hTableBk = LoadPicture(style, "TABLE_BK2");
    }
    // Every subtype gets the same class.
    void NewFeltDesk(short) override {
        m_pFeltDesk = std::make_unique<P4>(m_services);
        m_pFeltDesk->SetChat(m_pChat.get());
    }

private:
    static HBITMAP LoadPicture(HINSTANCE style, const char* name) {
        return style ? LoadBitmap(style, name) : nullptr;
    }
};

using CLandlordGameManager = CGameManager<CLandLordFeltDeskImp_3, CLandLordFeltDeskImp_4>;
