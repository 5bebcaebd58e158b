"""The server's own landlord rules: card groups, play patterns, bombs, rockets and the comparison of plays.

Two rule sets: Lord, the three-player one-deck rules, and Lord2, the four-player two-deck rules, which every
table plays (the client's rules engine judges every table, three seats or four, by the two-deck rules).

Cards are the one-byte card codes of the wire: 4 to 55 a suit card (colour = byte & 3, value = byte >> 2,
with 1 meaning the ace, 14), 56 the small joker (value 17), 57 the big joker (value 18).
"""

from functools import cmp_to_key

SMALL_JOKER = 56
BIG_JOKER = 57
ONE_DECK = tuple(range(4, 58))


def valid_card(b):
    return 4 <= b <= 57


def value_of(b):
    if b == SMALL_JOKER:
        return 17
    if b == BIG_JOKER:
        return 18
    v = b >> 2
    return 14 if v == 1 else v


def colour_of(b):
    if b == SMALL_JOKER:
        return 4
    if b == BIG_JOKER:
        return 5
    return b & 3


def is_value_bigger(a, b):
    """Rank order: 3 < ... < K < A < 2 < small joker < big joker."""
    if a == b:
        return False
    if a == 2:
        return b < 17
    if b == 2:
        return a >= 17
    return a > b


def rank(v):
    """A number that sorts like the rank order."""
    return 15 if v == 2 else v


class Group:
    __slots__ = ("colour", "value", "count", "span", "prev", "next")

    def __init__(self, colour, value, count=1, span=0, prev=0, next=0):
        self.colour, self.value, self.count, self.span, self.prev, self.next = colour, value, count, span, prev, next

    def copy(self):
        return Group(self.colour, self.value, self.count, self.span, self.prev, self.next)

    def __repr__(self):
        return "Group(v%d c%d s%d)" % (self.value, self.count, self.span)


def make_group(b):
    v = value_of(b)
    if v == 2:
        prev, nxt = 14, 3
    elif v == 14:
        prev, nxt = 13, 2
    else:
        prev, nxt = v - 1, v + 1
    return Group(colour_of(b), v, 1, 0, prev, nxt)


def is_adjacent(a, b):
    if a.value == 2 or a.value >= 17 or b.value == 2 or b.value >= 17:
        return False
    return a.value in (b.next, b.prev) or b.value in (a.next, a.prev)


def can_join(a, b):
    return (a.count == b.count and is_adjacent(a, b)) or a.value == b.value


def join(a, b):
    """Merges b into a."""
    if a.value == b.value:
        if not is_value_bigger(a.value, b.value):
            a.colour = b.colour
        a.count += b.count
        a.prev, a.next = a.value - 1, a.value + 1
    else:
        a.span = a.span + b.span + 1
        if not is_value_bigger(a.value, b.value):
            a.value, a.colour = b.value, b.colour
        a.next = a.value + 1
        a.prev = a.value - a.span - 1


def _desc(*keys):
    """A comparison that sorts descending on each key in turn (stable for ties)."""
    def cmp(a, b):
        for key in keys:
            x, y = key(a), key(b)
            if x != y:
                return -1 if x > y else 1
        return 0
    return cmp_to_key(cmp)


GROUP_ORDER = _desc(lambda g: g.count, lambda g: g.span, lambda g: rank(g.value))
SPAN_FIRST_ORDER = _desc(lambda g: g.span, lambda g: g.count, lambda g: rank(g.value))
WORKING_ORDER = _desc(lambda g: g.value)


def _add_to_same_value(g, groups):
    for i, it in enumerate(groups):
        if it.value == g.value:
            join(g, it)
            del groups[i]
            break
    groups.append(g)


def _add_to_run(g, groups, joinable):
    while True:
        for i, it in enumerate(groups):
            if joinable(g, it):
                join(g, it)
                del groups[i]
                break
        else:
            groups.append(g)
            return


def analyse(cards):
    """The ordered group list of a set of cards; its first group is the main group of a play."""
    working = []
    for b in cards:
        _add_to_same_value(make_group(b), working)
    working.sort(key=WORKING_ORDER)
    out = []
    for g in working:
        _add_to_run(g, out, can_join)
    out.sort(key=GROUP_ORDER)
    return out


def regroup(cards):
    """The second analysis: at most three cards of a value per group, runs of equal counts only."""
    working = []
    for b in cards:
        g = make_group(b)
        for it in working:
            if it.value == g.value and it.count <= 2:
                join(it, g)
                break
        else:
            working.append(g)
    working.sort(key=WORKING_ORDER)
    out = []
    for g in working:
        _add_to_run(g, out, lambda a, b: a.count == b.count and is_adjacent(a, b))
    out.sort(key=GROUP_ORDER)
    return out


# ---- Pattern tests: each takes a group list and the number of cards it stands for ----

def is_four_with_two(gs, n):
    return bool(gs) and gs[0].count == 4 and n == (gs[0].span + 1) * 6


def is_four_with_one(gs, n):
    return bool(gs) and gs[0].count == 4 and n == (gs[0].span + 1) * 5


def is_three_with_one(gs, n):
    if not gs or gs[0].count != 3:
        return False
    g0 = gs[0]
    if g0.span > 0:
        return len(gs) <= g0.span + 2 and n == (g0.span + 1) * 4
    return len(gs) == 2 and gs[1].count == 1 and gs[1].span == 0


def is_three_with_pair(gs, n):
    if not gs or gs[0].count != 3:
        return False
    g0 = gs[0]
    if g0.span > 0:
        if len(gs) > g0.span + 2:
            return False
        pairs = 0
        for g in gs[1:]:
            if g.count < 2 or g.count % 2:
                return False
            pairs += (g.span + 1) if g.count == 2 else (g.count // 2) * (g.span + 1)
        return (pairs & 0xFFFF) == g0.span + 1
    return len(gs) == 2 and gs[1].count == 2 and gs[1].span == 0


def is_three_with_one_span_first(gs, n):
    gs.sort(key=SPAN_FIRST_ORDER)
    return is_three_with_one(gs, n) or (len(gs) == 1 and gs[0].count == 3 and gs[0].span >= 1)


def is_three_with_pair_span_first(gs, cards):
    gs.sort(key=SPAN_FIRST_ORDER)
    if is_three_with_pair(gs, len(cards)):
        return True
    again = regroup(cards)
    again.sort(key=SPAN_FIRST_ORDER)
    return is_three_with_pair(again, len(cards))


def is_rocket_with_one(gs, n):
    return n == 3 and len(gs) == 3 and gs[0].value == 18 and gs[1].value == 17


def is_rocket_with_two(gs, n):
    values = {g.value for g in gs}
    return n == 4 and len(gs) >= 3 and 17 in values and 18 in values


class Lord:
    """The three-player, one-deck rules."""

    players = 3
    decks = 1

    def is_sequence(self, gs):
        """The kind (cards per value) of a run play, else 0."""
        if len(gs) != 1:
            return 0
        g = gs[0]
        if (g.count == 1 and g.span >= 4) or (g.count == 2 and g.span >= 2) or (g.count == 3 and g.span >= 1):
            return g.count
        return 0

    def is_rocket(self, gs):
        return len(gs) == 2 and gs[0].value == 18 and gs[1].value == 17

    def is_bomb(self, gs):
        return len(gs) == 1 and gs[0].count == 4

    def compare(self, cand, recv):
        return is_value_bigger(cand[0].value, recv[0].value)

    def lead_several(self, gs, cards):
        n = len(cards)
        return any(t(gs, n) for t in (is_four_with_two, is_four_with_one, is_three_with_one, is_three_with_pair,
                                      is_rocket_with_one, is_rocket_with_two)) or self.is_rocket(gs)

    def follow_several(self, cand, cards, recv, recv_cards):
        n = len(cards)
        rn = len(recv_cards)
        if is_four_with_two(recv, rn):
            return is_four_with_two(cand, n) and self.compare(cand, recv)
        if is_four_with_one(recv, rn):
            return is_four_with_one(cand, n) and self.compare(cand, recv)
        if is_three_with_one(recv, rn):
            if is_three_with_one(cand, n) and cand[0].span == recv[0].span and self.compare(cand, recv):
                return True
            return is_three_with_one_span_first(cand, n) and cand[0].span == recv[0].span \
                and self.compare(cand, recv)
        if is_three_with_pair(recv, rn):
            if is_three_with_pair(cand, n) and cand[0].span == recv[0].span and self.compare(cand, recv):
                return True
            return is_three_with_pair_span_first(cand, cards) and cand[0].span == recv[0].span \
                and self.compare(cand, recv)
        return False

    def can_play(self, cards, recv_cards=None):
        """Whether cards may be played: as the lead (recv_cards empty or None) or against recv_cards."""
        cards = list(cards)
        gs = analyse(cards)
        if not gs:
            return False
        if not recv_cards:
            if len(gs) == 1:
                return gs[0].span == 0 or bool(self.is_sequence(gs))
            return self.lead_several(gs, cards)
        recv_cards = list(recv_cards)
        recv = analyse(recv_cards)
        if self.is_rocket(recv):
            return False
        if self.is_rocket(gs):
            return True
        if self.is_bomb(gs):
            return not self.is_bomb(recv) or self.compare(gs, recv)
        if (len(cards) & 0xFFFF) != (len(recv_cards) & 0xFFFF):
            return False
        if len(recv) == 1:
            if len(gs) > 1:
                return False
            kind = self.is_sequence(recv)
            if kind:
                return self.is_sequence(gs) == kind and self.compare(gs, recv)
            return gs[0].span == 0 and self.compare(gs, recv)
        return self.follow_several(gs, cards, recv, recv_cards)

    def is_bomb_or_rocket(self, cards):
        gs = analyse(cards)
        return self.is_bomb(gs) or self.is_rocket(gs)

    def is_rocket_cards(self, cards):
        return self.is_rocket(analyse(cards))


class Lord2(Lord):
    """The four-player, two-deck rules."""

    players = 4
    decks = 2

    def is_sequence(self, gs):
        if len(gs) != 1:
            return 0
        g = gs[0]
        if (g.count == 2 and g.span >= 2) or (g.count == 3 and g.span >= 1):
            return g.count
        return 0

    def is_rocket(self, gs):
        return (len(gs) == 2 and gs[0].value == 18 and gs[0].count == 2
                and gs[1].value == 17 and gs[1].count == 2)

    def is_bomb(self, gs):
        return len(gs) == 1 and gs[0].count >= 4

    def compare(self, cand, recv):
        cb, rb = self.is_bomb(cand), self.is_bomb(recv)
        if cb != rb:
            return cb
        if cb and cand[0].count != recv[0].count:
            return cand[0].count > recv[0].count
        return is_value_bigger(cand[0].value, recv[0].value)

    def lead_several(self, gs, cards):
        return is_three_with_pair(gs, len(cards)) or is_three_with_pair_span_first(gs, cards) \
            or self.is_rocket(gs)

    def follow_several(self, cand, cards, recv, recv_cards):
        if not (is_three_with_pair(recv, len(recv_cards)) or is_three_with_pair_span_first(recv, recv_cards)):
            return False
        if is_three_with_pair(cand, len(cards)) and self.compare(cand, recv):
            return True
        return is_three_with_pair_span_first(cand, cards) and cand[0].span == recv[0].span \
            and self.compare(cand, recv)
