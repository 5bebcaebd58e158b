"""Robot seats: a simple player. It bids on high cards, leads its lowest group and answers a play with the
smallest play that beats it, else passes. Every choice is checked by the rules before it is offered."""

from .rules import analyse, rank, value_of

RUN_VALUES = tuple(range(3, 15))  # values a run can cover: three to ace


def _by_value(hand):
    groups = {}
    for b in hand:
        groups.setdefault(value_of(b), []).append(b)
    return groups


def _ascending(values):
    return sorted(values, key=rank)


def bid(hand, best, last, players):
    """The robot's bid: 0 to pass, else above best. The last bidder takes the hand at 1 when nobody bid."""
    groups = _by_value(hand)
    strength = sum(len(groups.get(v, ())) for v in (2, 17, 18))
    strength += 2 * sum(1 for cards in groups.values() if len(cards) >= 4)
    strength = strength * 25 // max(1, len(hand))
    want = 3 if strength >= 7 else 2 if strength >= 5 else 1 if strength >= 4 else 0
    if last and best <= 0:
        want = max(want, 1)
    return want if want > best else 0


def _cards_of(groups, values, count):
    return [b for v in values for b in groups[v][:count]]


def _pairs_below(groups, used, n):
    pairs = []
    for v in _ascending(groups):
        if v not in used and len(groups[v]) >= 2:
            pairs += groups[v][:2]
            if len(pairs) == 2 * n:
                return pairs
    return None


def lead(rules, hand):
    """The lowest group of the hand (a value or a run, a triple with its pairs when it has them), if the
    rules let it lead; else every card of the lowest value."""
    groups = _by_value(hand)
    if not groups:
        return []
    for g in sorted(analyse(hand), key=lambda g: rank(g.value) - g.span):
        values = list(range(g.value - g.span, g.value + 1))
        play = _cards_of(groups, values, g.count)
        tries = [play]
        if g.count == 3:
            pairs = _pairs_below(groups, set(values), g.span + 1)
            if pairs:
                tries.insert(0, play + pairs)
        for cards in tries:
            if rules.can_play(cards):
                return cards
    return groups[_ascending(groups)[0]]


def _same_value_plays(groups, count):
    for v in _ascending(groups):
        if len(groups[v]) >= count:
            yield groups[v][:count]


def _runs(groups, count, span):
    for top in RUN_VALUES[span:]:
        values = range(top - span, top + 1)
        if all(len(groups.get(v, ())) >= count for v in values):
            yield [b for v in values for b in groups[v][:count]]


def _three_with_pairs(groups, span):
    for triples in (_runs(groups, 3, span) if span else _same_value_plays(groups, 3)):
        pairs = _pairs_below(groups, set(value_of(b) for b in triples), span + 1)
        if pairs:
            yield triples + pairs


def _bombs(groups):
    sizes = sorted((n, rank(v), v) for v, cards in groups.items() if len(cards) >= 4
                   for n in range(4, len(cards) + 1))
    for n, _, v in sizes:
        yield groups[v][:n]


def follow(rules, hand, recv):
    """The smallest play of hand that beats recv, or [] to pass."""
    groups = _by_value(hand)
    n = len(recv)
    candidates = []
    lead_groups = analyse(recv)
    if len(lead_groups) == 1 and lead_groups[0].span == 0:
        candidates.append(_same_value_plays(groups, lead_groups[0].count))
    elif len(lead_groups) == 1:
        g = lead_groups[0]
        candidates.append(_runs(groups, g.count, g.span))
    elif n % 5 == 0:
        candidates.append(_three_with_pairs(groups, n // 5 - 1))
    candidates.append(_bombs(groups))
    jokers = [b for v in (18, 17) for b in groups.get(v, ())]
    candidates.append([jokers] if jokers else [])
    for gen in candidates:
        for play in gen:
            if rules.can_play(play, recv):
                return list(play)
    return []


def choose(rules, hand, recv):
    """The robot's move: the cards to play, [] for a pass."""
    if not recv:
        return list(lead(rules, hand))
    return follow(rules, hand, recv)
