import unittest

from gameserver.rules import Lord, Lord2, analyse, is_value_bigger, regroup

def cards(text):
    """'3 3 4 K A 2 sj bj' -> card bytes; repeated values take the next suit, then the second deck."""
    names = {"J": 11, "Q": 12, "K": 13, "A": 14, "sj": 17, "bj": 18}
    out = []
    seen = {}
    for word in text.split():
        v = names.get(word) or int(word)
        n = seen.get(v, 0)
        seen[v] = n + 1
        if v == 17:
            out.append(56)
        elif v == 18:
            out.append(57)
        else:
            out.append(((1 if v == 14 else v) << 2) | (n % 4))
    return out


def shape(text):
    return [(g.value, g.count, g.span) for g in analyse(cards(text))]


class AnalysisTest(unittest.TestCase):
    def test_groups(self):
        for text, groups in [
            ("5 5 6 6 7 7", [(7, 2, 2)]),
            ("3 3 3 4 4 4 9 9", [(4, 3, 1), (9, 2, 0)]),
            ("K A 2", [(14, 1, 1), (2, 1, 0)]),
            ("bj sj", [(18, 1, 0), (17, 1, 0)]),
            ("sj bj", [(18, 1, 0), (17, 1, 0)]),
            ("4 4 4 4 5 5 5 5", [(5, 4, 1)]),
            ("9 9 9 9 9 9 9 9", [(9, 8, 0)]),
            ("3 4 5", [(5, 1, 2)]),
            ("3 3 4 5", [(3, 2, 0), (5, 1, 1)]),
            ("A 2 3", [(14, 1, 0), (3, 1, 0), (2, 1, 0)]),
            ("", []),
        ]:
            with self.subTest(text):
                got = shape(text)
                if text == "A 2 3":  # three singles of no run: only the order among them is by rank
                    self.assertEqual(sorted(got), sorted(groups))
                else:
                    self.assertEqual(got, groups)

    def test_run_colour_is_the_first_card_of_the_top_value(self):
        run = [7 << 2 | 1, 5 << 2 | 0, 6 << 2 | 2, 7 << 2 | 3, 5 << 2 | 3, 6 << 2 | 0]
        (g,) = analyse(run)
        self.assertEqual((g.value, g.count, g.span, g.colour), (7, 2, 2, 1))

    def test_regroup_splits_big_counts_into_triples(self):
        self.assertEqual(sorted((g.value, g.count) for g in regroup(cards("9 " * 8))), [(9, 2), (9, 3), (9, 3)])
        self.assertEqual(sorted((g.value, g.count) for g in regroup(cards("9 9 9 9"))), [(9, 1), (9, 3)])

    def test_rank(self):
        self.assertTrue(is_value_bigger(2, 14))
        self.assertTrue(is_value_bigger(17, 2))
        self.assertTrue(is_value_bigger(18, 17))
        self.assertFalse(is_value_bigger(2, 2))
        self.assertFalse(is_value_bigger(14, 2))


# (play, the play it follows or None to lead, Lord2 answer, Lord answer)
PLAYS = [
    ("", None, False, False),
    ("", "5", False, False),
    ("3 3 3 4 4 4 5 5 6 6", None, True, True),
    ("7 7 7 8 8 8 9 9 9 9", "3 3 3 4 4 4 5 5 6 6", True, True),  # the four nines are two pairs
    ("3 3 3 3 3 4 4 4 5 5", None, True, None),  # five threes: a triple and a pair
    ("3 4 5 6 7", None, False, True),
    ("3 4 5 6", None, False, False),
    ("7 7 7 7 7", "9 9 9 9", True, None),
    ("9 9 9 9", "8 8 8 8", True, True),
    ("8 8 8 8", "9 9 9 9", False, False),
    ("9 9 9 9", "7 7 7 7 7", False, None),
    ("9 9 9 9", "K K", True, True),
    ("sj sj bj bj", "7 7 7 7 7 7 7 7", True, None),
    ("7 7 7 7 7 7 7 7", "sj sj bj bj", False, None),
    ("A A A A", "sj bj", None, False),
    ("sj bj", "A A A A", None, True),
    ("sj bj", None, False, True),
    ("bj bj", None, True, None),
    ("bj bj", "2 2", True, None),
    ("2 2", "A A", True, True),
    ("sj", "2", True, True),
    ("5", "5", False, False),
    ("4", "5", False, False),
    ("5 5 5 6 6 6", "3 3 3 4 4 4", True, True),
    ("3 3 3 4 4 4", "5 5 5 6 6 6", False, False),
    ("6 6 7 7 8 8 9 9", "3 3 4 4 5 5", False, False),  # a pair run of another length
    ("6 6 7 7 8 8", "3 3 4 4 5 5", True, True),
    ("K A", "5 5", False, False),
    ("9 9 9 5", None, False, True),  # three with one
    ("9 9 9 9 5 6", None, False, True),  # four with two
    ("9 9 9 9 5", None, False, True),  # four with one
    ("J J J 4", "9 9 9 5", None, True),
    ("bj sj 3", None, False, True),  # rocket with one card
    ("5 6 7 8 9", "3 4 5 6 7", None, True),
    ("5 6 7 8 9 10", "3 4 5 6 7", None, False),
    ("Q K A 2 3", None, False, False),
    ("4 4 4 4 5 5 5 5", None, False, False),  # a bomb by group, but no lead
    ("4 4 4 4 5 5 5 5", "K K K K", False, None),  # bombs of equal counts go by the top value
    ("4 4 4 4 5 5 5 5", "3 3 3 3", True, None),
    ("8 8 8 9 9", "5 5 5 6 6", True, True),
    ("8 8 8 9 9", "5 5 5 6", None, False),
]


class PlayTest(unittest.TestCase):
    def test_plays(self):
        for rules, column in ((Lord2(), 2), (Lord(), 3)):
            for row in PLAYS:
                expected = row[column]
                if expected is None:
                    continue  # not a hand of that deck
                play, follows = row[0], row[1]
                with self.subTest(rules=type(rules).__name__, play=play, follows=follows):
                    self.assertEqual(rules.can_play(cards(play), cards(follows) if follows else None), expected)

    def test_bombs_and_rockets(self):
        four, three = Lord2(), Lord()
        self.assertTrue(four.is_bomb_or_rocket(cards("5 5 5 5 5")))
        self.assertTrue(four.is_rocket_cards(cards("sj bj sj bj")))
        self.assertFalse(four.is_rocket_cards(cards("sj bj")))
        self.assertTrue(three.is_rocket_cards(cards("sj bj")))
        self.assertFalse(three.is_bomb_or_rocket(cards("5 5 5 5 5")))


if __name__ == "__main__":
    unittest.main()
