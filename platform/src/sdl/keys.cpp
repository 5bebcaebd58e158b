// SDL keys to virtual keys. Letters and digits follow the layout (as virtual keys do); a layout whose keys
// give no Latin letter falls back to the key's position.
#include "sdl/backend.h"

#include "platform/user_defs.h"

namespace plat::sdl {
namespace {

// Virtual keys the shared headers leave out.
constexpr UINT kVkSnapshot = 0x2C, kVkLWin = 0x5B, kVkRWin = 0x5C, kVkApps = 0x5D, kVkNumpad0 = 0x60,
               kVkMultiply = 0x6A, kVkAdd = 0x6B, kVkSubtract = 0x6D, kVkDecimal = 0x6E, kVkDivide = 0x6F,
               kVkF13 = 0x7C, kVkNumLock = 0x90, kVkScroll = 0x91, kVkOem1 = 0xBA, kVkOemPlus = 0xBB,
               kVkOemComma = 0xBC, kVkOemMinus = 0xBD, kVkOemPeriod = 0xBE, kVkOem2 = 0xBF, kVkOem3 = 0xC0,
               kVkOem4 = 0xDB, kVkOem5 = 0xDC, kVkOem6 = 0xDD, kVkOem7 = 0xDE;

struct KeyPair {
    SDL_Keycode sym;
    UINT vk;
};

// Shift, Ctrl and Alt give the same virtual key for left and right, and the three Return keys give
// one too, so the result no longer tells which was pressed. The two GUI keys stay apart.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_CLEAR, VK_CLEAR},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_RETURN2, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_PRINTSCREEN, kVkSnapshot},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_LGUI, kVkLWin},
    {SDLK_RGUI, kVkRWin},
    {SDLK_APPLICATION, kVkApps},
    {SDLK_KP_MULTIPLY, kVkMultiply},
    {SDLK_KP_PLUS, kVkAdd},
    {SDLK_KP_MINUS, kVkSubtract},
    {SDLK_KP_PERIOD, kVkDecimal},
    {SDLK_KP_DIVIDE, kVkDivide},
    {SDLK_NUMLOCKCLEAR, kVkNumLock},
    {SDLK_SCROLLLOCK, kVkScroll},
    {SDLK_SEMICOLON, kVkOem1},
    {SDLK_EQUALS, kVkOemPlus},
    {SDLK_COMMA, kVkOemComma},
    {SDLK_MINUS, kVkOemMinus},
    {SDLK_PERIOD, kVkOemPeriod},
    {SDLK_SLASH, kVkOem2},
    {SDLK_BACKQUOTE, kVkOem3},
    {SDLK_LEFTBRACKET, kVkOem4},
    {SDLK_BACKSLASH, kVkOem5},
    {SDLK_RIGHTBRACKET, kVkOem6},
    {SDLK_QUOTE, kVkOem7},
};

// Covers runs of keys that SDL and the virtual keys number in the same order, by the offset from
// the start of the run: keypad 3 gives 0x60 + 1 + 2 = 0x63. A 0 sends VirtualKey on to the table.
UINT FromRanges(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return UINT('A' + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return UINT(sym);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return VK_F1 + UINT(sym - SDLK_F1);
    // SDL numbers F13 to F24 apart from F1 to F12, with other keys in between, so one range cannot
    // cover both.
    if (sym >= SDLK_F13 && sym <= SDLK_F24) return kVkF13 + UINT(sym - SDLK_F13);
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return kVkNumpad0 + 1 + UINT(sym - SDLK_KP_1);
    // SDL puts keypad 0 after keypad 9, outside the run above.
    if (sym == SDLK_KP_0) return kVkNumpad0;
    return 0;
}

// Takes the key for what a US keyboard has in that place; anything but a letter or a top-row digit
// gives 0.
UINT FromPosition(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return UINT('A' + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return UINT('1' + (sc - SDL_SCANCODE_1));
    if (sc == SDL_SCANCODE_0) return '0';
    return 0;
}

} // namespace

// The symbol goes first, the position last: on a French layout the key in the US Q place has the
// symbol a and must give 'A', while the unshifted 1 key has the symbol & and reaches '1' only by
// its position. On 0 the event handler reports no key.
UINT VirtualKey(const SDL_Keysym& key) {
    if (UINT vk = FromRanges(key.sym)) return vk;
    for (const KeyPair& k : kKeys)
        if (k.sym == key.sym) return k.vk;
    return FromPosition(key.scancode);
}

} // namespace plat::sdl
