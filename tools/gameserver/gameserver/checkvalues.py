"""The check values fixed by the game server, read from the settings file the client reads too.

Lines are "key = value"; '#' starts a comment line. header_constant is exactly 4 characters (quotes keep
spaces), word_a, word_b and word_c are 32-bit unsigned numbers, decimal or 0x hexadecimal. Every key is
required; an unknown or repeated key is an error.
"""

from dataclasses import dataclass

KEYS = ("header_constant", "word_a", "word_b", "word_c")


class SettingsError(Exception):
    pass


@dataclass(frozen=True)
class CheckValues:
    header_constant: bytes
    word_a: int
    word_b: int
    word_c: int


def _word(text):
    base = 10
    digits = text
    if len(text) > 2 and text[0] == "0" and text[1] in "xX":
        base, digits = 16, text[2:]
    allowed = "0123456789abcdefABCDEF" if base == 16 else "0123456789"
    if not digits or any(c not in allowed for c in digits):
        return None
    value = int(digits, base)
    return value if value <= 0xFFFFFFFF else None


def parse(text, origin):
    found = {}
    for number, raw in enumerate(text.split("\n"), start=1):
        line = raw.strip(" \t\r")
        if not line or line.startswith("#"):
            continue
        where = "%s:%d: " % (origin, number)
        if "=" not in line:
            raise SettingsError(where + 'expected "key = value"')
        key, value = (part.strip(" \t\r") for part in line.split("=", 1))
        if key not in KEYS:
            raise SettingsError(where + 'unknown key "%s"' % key)
        if key in found:
            raise SettingsError(where + '"%s" given twice' % key)
        if key == "header_constant":
            if len(value) >= 2 and value[0] == '"' and value[-1] == '"':
                value = value[1:-1]
            data = value.encode("latin-1", "replace")
            if len(data) != 4:
                raise SettingsError(where + "header_constant must be exactly 4 characters")
            found[key] = data
        else:
            word = _word(value)
            if word is None:
                raise SettingsError(where + "%s is not a 32-bit unsigned number" % key)
            found[key] = word
    for key in KEYS:
        if key not in found:
            raise SettingsError('%s: "%s" is missing' % (origin, key))
    return CheckValues(*(found[k] for k in KEYS))


def read(path):
    try:
        with open(path, "rb") as f:
            text = f.read().decode("latin-1")
    except OSError as e:
        raise SettingsError("%s: cannot open the protocol settings: %s" % (path, e.strerror))
    return parse(text, str(path))
