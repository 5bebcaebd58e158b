// The landlord game managers: CVynCommGameManager_With_SubType creates, starts, places and deletes the four
// components (play table, score board, chat, player list), handing each the application's services;
// CGameManager adds the shared card pictures and the choice of the play-table class. Templates, so that
// the components are the landlord's own classes (and a test's, where it stands in for one).
#pragma once

#include <framework/game_manager.h>

#include <platform/resource.h>
#include <services/landlord_services.h>

#include <utility>

template <class P, class S, class C, class L>
class CVynCommGameManager_With_SubType : public CVynPokeGameManager {
public:
    // The board adapter's constructor arguments come from the table window, which owns its colours.
    template <class... BoardArgs>
    explicit CVynCommGameManager_With_SubType(LandlordServices& services, BoardArgs&&... boardArgs)
        : m_services(services), m_pShowBoard(new S(std::forward<BoardArgs>(boardArgs)...)),
          m_pChat(new C(services)), m_pPersonList(new L(services)) {}

    // The play table goes last: its destructor must find nothing of the adapters it would call.
    ~CVynCommGameManager_With_SubType() override {
        delete m_pPersonList;
        m_pPersonList = nullptr;
        delete m_pShowBoard;
        m_pShowBoard = nullptr;
        delete m_pChat;
        m_pChat = nullptr;
        delete m_pFeltDesk;
        m_pFeltDesk = nullptr;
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
        m_pFeltDesk->SetShowBoards(m_pShowBoard, nullptr);
        if (!m_pFeltDesk->Create(pParent, pOwner)) return FALSE;
        m_pFeltDesk->SetPersonList(m_pPersonList);
        if (g_bReview) {
            // A hand file that cannot be read fails the start; the play table has told the user.
            if (!m_pFeltDesk->LoadReview()) return FALSE;
        } else {
            m_pFeltDesk->SetNetwork(m_pNetwork.Get());
            m_pFeltDesk->ConnectGameServer();
        }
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
    P* m_pFeltDesk = nullptr;
    S* m_pShowBoard;
    C* m_pChat;
    L* m_pPersonList;
};

// P3 names the three-seat class, which is never built: P4 serves three and four seats alike.
template <class P3, class P4, class S, class C, class L>
class CGameManager : public CVynCommGameManager_With_SubType<P4, S, C, L> {
public:
    using Base = CVynCommGameManager_With_SubType<P4, S, C, L>;
    using Base::Base;

    void LoadCardBitmaps() override {
        HINSTANCE style = this->m_services.GetStyleDll();
        g_hCardsLarge = LoadPicture(style, "CARDS_LARGE");
        g_hCardsSmall = LoadPicture(style, "CARDS_SMALL");
        g_hCardsBack = LoadPicture(style, "CARDS_BACK");
        g_hTableBk = LoadPicture(style, "TABLE_BK2");
    }
    // Every subtype gets the same class.
    void NewFeltDesk(short) override {
        delete this->m_pFeltDesk;
        this->m_pFeltDesk = new P4(this->m_services);
    }

private:
    static HBITMAP LoadPicture(HINSTANCE style, const char* name) {
        return style ? LoadBitmap(style, name) : nullptr;
    }
};
