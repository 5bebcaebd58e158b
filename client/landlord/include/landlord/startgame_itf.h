// The launch interface of the landlord client: what the lobby creates in the client's process and calls to
// hand over the launch data, open the window and pass notices on. Included by the client and the lobby.
#pragma once

#include "platform/comserver.h"
#include "records/person.h"

// The lobby's texts, NUL-terminated CP936.
struct GAMESTR {
    // Holds at most 99 bytes of text before the NUL. CP936 uses two bytes for a Chinese character,
    // so that is 49 such characters.
    char str[100];
};
// The larger text block for list heads, advert messages and instant messages. The methods below
// that take one for those also take a SHORT size beside it, unlike the methods that take only a
// GAMESTR.
struct BIG_GAMESTR {
    char str[500];
};
// The lobby and the client are separate programs that both include this header, so they must agree
// on the byte layout of these blocks. A changed array length stops the build here instead of
// shifting data between the two processes.
static_assert(sizeof(GAMESTR) == 100 && sizeof(BIG_GAMESTR) == 500);

// The three identifiers are a contract between the lobby and the client: a COM class is found by
// its CLSID, so a new value in one program alone would keep it from finding the other.
inline constexpr CLSID CLSID_StartGame = plat::MakeGuid("{4411C80F-A709-47CF-9F14-3D2CA994DB56}");
inline constexpr GUID LIBID_OrvaneGameLib = plat::MakeGuid("{0F6AC859-F835-4903-B661-3EEFA17A2E9C}");
inline constexpr GUID APPID_OrvaneGame = plat::MakeGuid("{34B975F5-7C3C-43E7-8021-43B3A68B72DD}");

// One list feeds three expansions below: the interface, its dispatch ids and its wire description.
// A method added or changed here therefore reaches all three together. Each row gives the kind,
// the dispatch id, the name and the parameters. The ids run from 1 to 27 in row order without
// gaps; a new method belongs at the end with 28, because inserting or renumbering rows would make
// a lobby and a client built from different lists call different methods.
#define ISTARTGAME_METHODS(X)                                                                                \
    X(Method, 1, ShowWindow, ())                                                                             \
    X(Method, 2, AddPerson, (PERSON * per))                                                                  \
    X(Method, 3, SetMe, (GAMESTR * str))                                                                     \
    X(Method, 4, SetSeatNum, (SHORT num))                                                                    \
    X(Method, 5, SetGameSockIp, (GAMESTR * ipstr, SHORT port))                                               \
    X(Method, 6, SetChatSockIp, (GAMESTR * ipstr, SHORT port))                                               \
    X(Method, 7, AddRoomInfo, (SHORT deskno, SHORT levelnum, SHORT * levels))                                \
    X(Method, 8, SetWatchStyle, (SHORT iswatch))                                                             \
    X(Method, 9, SetFontFactor, (GAMESTR * fontstr, LONG fontcharset))                                       \
    X(Method, 10, SetSubType, (SHORT servicetype, SHORT gametype, SHORT subtype, SHORT termtype))            \
    X(Method, 11, SetAdvUrl, (GAMESTR * gameadv, GAMESTR * tableadv))                                        \
    X(Method, 12, SetProxyStyle, (SHORT isuseproxy, SHORT socktype, SHORT ispasswd))                         \
    X(Method, 13, SetProxy, (GAMESTR * ipstr, SHORT port, GAMESTR * username, GAMESTR * passwd))             \
    X(Method, 14, SetListHead, (BIG_GAMESTR * listhead, SHORT size))                                         \
    X(Method, 15, SetComInfo, (GAMESTR * cominfo))                                                           \
    X(Method, 16, SetReviewFileName, (GAMESTR * filename))                                                   \
    X(Method, 17, SetDoubleStyle, (SHORT isdouble))                                                          \
    X(Method, 18, SetDllFileName, (GAMESTR * filename))                                                      \
    X(Method, 19, SetCurrentDirectory, (GAMESTR * filename))                                                 \
    X(Method, 20, Join_Team, (GAMESTR * username, LONG joined_id))                                           \
    X(Method, 21, SetAdvMessage,                                                                             \
      (BIG_GAMESTR * chatinfo, SHORT size, GAMESTR * linkstr, BIG_GAMESTR * chatstr))                        \
    X(Method, 22, SetLevel, (LONG score_per_level))                                                          \
    X(Method, 23, AddLevelInfo, (GAMESTR * info))                                                            \
    X(Method, 24, AddRoomInfo1, (SHORT deskno, SHORT sendtime, SHORT roomid))                                \
    X(Method, 25, SetMyID, (LONG id))                                                                        \
    X(Method, 26, ShowInstantMessage, (LONG fromid, LONG toid, BIG_GAMESTR * message, SHORT size))           \
    X(Method, 27, SetPageUrl, (GAMESTR * pageurl, GAMESTR * helpurl))

// Derives from IDispatch, so the methods can be reached by number as well as by direct call. The
// GUID names exactly this set of methods and signatures.
PLAT_INTERFACE(IStartGame, IDispatch, "{21941E1C-DD41-445A-A8CD-F7B1AE81D16A}", ISTARTGAME_METHODS);
PLAT_DISPIDS(StartGameDisp, ISTARTGAME_METHODS)

#define STARTGAME_EVENTS(X) X(1, AgreeOrNot, (SHORT roomno, SHORT isagree, LONG joined_id))
PLAT_EVENTS(StartGameEvents, "_IStartGameEvents", "{577C845C-E01B-4071-88DF-AAD54E777C4D}", STARTGAME_EVENTS);
// Event ids are counted apart from method ids: AgreeOrNot is 1 here, while 1 among the methods is
// ShowWindow.
PLAT_DISPIDS_OF_EVENTS(StartGameEvent, STARTGAME_EVENTS)

// How IStartGame crosses from the lobby's process to the client's.
PLAT_WIRE_INTERFACE(StartGameWire, IStartGame, ISTARTGAME_METHODS, StartGameEvents)
