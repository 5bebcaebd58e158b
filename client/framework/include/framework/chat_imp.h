// CVynChatImp: the adapter between the chat control and the rest of the client. It sends the user's
// lines to the game server as chat messages, shows the lines that arrive and the client's own lines,
// keeps a temporary log of the received lines that the user can save to a file, hands the chat skin to
// the control and offers a settings file with chat options and a list of quick phrases. A game layer
// derives from it, creates the control and answers the pure operations.
#pragma once

#include "framework/chat_message.h"
#include "framework/room_imp.h"
#include "framework/seat_map.h"
#include "records/person.h"

#include <platform/comutil.h>
#include <platform/mfc/archive.h>
#include <platform/mfc/file.h>
#include <talk/talk_iface.h>

#include <ctime>
#include <vector>

class CChatShowElements; // the chat skin element (ui/show_elements.h)

// One entry of the settings list or the phrase list: three strings (for a phrase: key, unused, text).
struct ChatSettingEntry {
    CString m_str1, m_str2, m_str3;
};

// The log's time of a received line: "MM/DD/YY h:m:s", the time without leading zeros.
CString ChatLogTime(const std::tm& local);

class CVynChatImp : public VRoomImp {
public:
    static constexpr UINT kChatBufferBytes = 400;
    static constexpr int kLogLineChars = 499; // lines are copied in pieces of at most this many characters
    static constexpr size_t kLogBoundBytes = 512 * 1024; // beyond it the oldest lines go

    // Opens the chat log "<current directory>\log<n>", n the first number not in use (none: no log).
    CVynChatImp();
    ~CVynChatImp() override;

    void ApplySkin() override;
    void ReapplySkin() override { ApplySkin(); }
    BOOL Create(CWnd* pParent, CWnd* pOwner) override;
    void Move(int x, int y, int cx, int cy) override;

    virtual BOOL CreateChatControl(CWnd* pParent) = 0;
    virtual CChatShowElements* GetChatSkin() = 0;
    virtual void OnChatControlEvent3() = 0;
    virtual void OnChatControlEvent2() = 0;
    virtual PersonRecord* GetMe() = 0;
    virtual int ChatReserved1() = 0;
    virtual PersonRecord* FindPersonBySeat(short seat, short status) = 0;
    virtual PersonRecord* FindPersonAtDesk(short desk, short seat, short status) = 0;
    virtual std::vector<uint32_t> GetBlockedIds() = 0;
    virtual void GetSettingFileNames(CString& chat, CString& second) = 0;
    virtual void ChatReserved2(long a, long b, long c) = 0;
    virtual void ChatReserved3(long a, long b) = 0;
    // 1 for the chat types (the line is handled and the next header asked for), 0 for every other type.
    virtual int OnNetMessage(long type, long length, CWnd* wnd, const char* body, long count);
    virtual void ChatReserved4() = 0;
    virtual int IsChatShown() = 0;
    virtual void OnCreated() {}
    virtual void UnregisterChatWindow();
    virtual void RegisterChatWindow();
    // value is not used.
    virtual void SendChat(TextFormat* format, long value, const char* text);
    virtual void SendChatOnStart(TextFormat* format, long value, const char* text);
    virtual void SendPhrase(TextFormat* format, long value, const char* key);
    virtual void ShowAdvertLine(TextFormat* format, const char* link, const char* text);
    virtual void ShowFilteredLine(TextFormat* format, const char* text);
    virtual void ShowLine(TextFormat* format, const char* text);
    virtual void SetSettingFiles(CString& chat, CString& second);
    virtual void SaveSettings();
    virtual void SerializePhrases(CArchive& archive);
    virtual void ForwardOperation1();
    virtual void PutInputText(const char* text);
    virtual void ForwardOperation2();

    // Copies the chat log to a file the user picks.
    void SaveChatLog();

    // The network control's dispatch pointer, from the game manager after Create: one reference is kept.
    void SetNetControl(IDispatch* net);
    // How server seats are counted (the game's seat count and style), from the game manager.
    void SetDeskPairing(const vyn::DeskPairing& pairing) { m_pairing = pairing; }

    const CString& GetChatLogPath() const { return m_strLogPath; }
    // The chat control's window and control (null before Create); the table window places and skins them.
    CWnd* ControlWindow() { return &m_wndChat; }
    IChatControl* Control() const { return m_pChat.Get(); }
    int32_t GetOption(int i) const { return m_nOptions[i]; }
    void SetOption(int i, int32_t value) { m_nOptions[i] = value; }
    const std::vector<ChatSettingEntry>& GetSettingList() const { return m_arrSettings; }
    std::vector<ChatSettingEntry>& GetPhraseList() { return m_arrPhrases; }

protected:
    CWnd m_wndChat; // hosts the chat control; the subclass creates it
    plat::ComPtr<IChatControl> m_pChat;

private:
    template <class Message> void SendLine(TextFormat* format, const char* text);
    CString ComposeLine(const char* text);
    void LoadSettings();
    void WriteSettings(CArchive& archive);
    void AppendLog(const CString& text);
    void DropOldestLogLines();
    void CloseLog();
    IChatControl* Chat() const;

    CString m_strSecondFile;
    CString m_strSettingsFile;
    CString m_strLogPath;
    int m_hLog = -1; // the log's descriptor, -1 without a log
    size_t m_nLogBytes = 0;
    int32_t m_nOptions[5] = {};
    std::vector<ChatSettingEntry> m_arrSettings;
    std::vector<ChatSettingEntry> m_arrPhrases;
    plat::ComPtr<IDispatch> m_pNetControl;
    vyn::DeskPairing m_pairing{false, 3};
};
