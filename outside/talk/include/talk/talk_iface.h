// The chat control "Parlio.Talk" as its callers meet it: IChatControl in slot order (the vtable and the
// dispatch ids follow it) and its events. A line's format is the address of the caller's 44-byte text
// format record and a text the address of NUL-terminated CP936 bytes; both are read during the call and
// never kept. The skin values and handles are kept and mean nothing to this panel, nor do the two
// operations without arguments.
#pragma once

#include <platform/comiface.h>

#define ICHATCONTROL_METHODS(X)                                                                              \
    X(Method, 1, SetSkinValue1, (LONG value))                                                                \
    X(Method, 2, SetSkinValue2, (LONG value))                                                                \
    /* highlight: 0 or 1 */                                                                                  \
    X(Method, 3, AddLine, (LONG_PTR format, LONG highlight, LONG_PTR text))                                  \
    X(Method, 4, SetSkinObject2, (LONG_PTR handle))                                                          \
    X(Method, 5, SetSkinObject3, (LONG_PTR handle))                                                          \
    X(Method, 6, SetSkinObject4, (LONG_PTR handle))                                                          \
    X(Method, 7, SetSkinObject1, (LONG_PTR handle))                                                          \
    X(Method, 8, SetBkColor, (ULONG color))                                                                  \
    /* link: the address of the link text, or 0 */                                                           \
    X(Method, 9, AddLinkLine, (LONG_PTR format, LONG_PTR link, LONG_PTR text))                               \
    X(Method, 10, SetSkinObject5, (LONG_PTR handle))                                                         \
    X(Method, 11, SetSkinValue3, (LONG value))                                                               \
    X(Method, 12, PutInputText, (LONG_PTR text))                                                             \
    X(Method, 13, Operation1, ())                                                                            \
    X(Method, 14, SetSkinObject6, (LONG_PTR handle))                                                         \
    X(Method, 15, Operation2, ())                                                                            \
    X(Method, 16, SetSkinObject7, (LONG_PTR handle))                                                         \
    X(Method, 17, SetSkinObject8, (LONG_PTR handle))
PLAT_INTERFACE(IChatControl, IDispatch, "{D43B0655-64BC-4D4E-8E61-A2BC3B52F4A5}", ICHATCONTROL_METHODS);
PLAT_DISPIDS(ChatControlDisp, ICHATCONTROL_METHODS)

// format and text as above: valid during the event only. This panel raises ChatSubmit (the send button)
// and SaveLogRequest (the save button); it has no phrase list and no use for events 2 and 3.
#define CHATCONTROL_EVENTS(X)                                                                                \
    X(1, ChatSubmit, (LONG_PTR format, LONG value, LONG_PTR text))                                           \
    X(2, ChatEvent2, ())                                                                                     \
    X(3, ChatEvent3, ())                                                                                     \
    X(4, PhraseSubmit, (LONG_PTR format, LONG value, LONG_PTR key))                                          \
    X(5, SaveLogRequest, ())
PLAT_EVENTS(ChatControlEvents, "_IChatControlEvents", "{5B7E21C4-93AF-4E0D-B1C2-7D64A8F0E315}",
            CHATCONTROL_EVENTS);
PLAT_DISPIDS_OF_EVENTS(ChatControlEvent, CHATCONTROL_EVENTS)

inline constexpr CLSID CLSID_ParlioTalk = plat::MakeGuid("{F0C79968-FBDF-4FDF-A878-CDCCF0E71ADC}");
inline constexpr IID IID_IChatControl = IChatControl::iid;
inline constexpr IID LIBID_ParlioTalkLib = plat::MakeGuid("{8C3D5A17-2E94-4B6F-A0D8-61F7C2B94E03}");
