import collections
import io
import json
import struct
import unittest
from unittest import mock

from gameserver import landlord_messages as lm
from gameserver import robothands
from gameserver.rules import ONE_DECK, Lord2

from .harness import Harness
from .landlord_client import Player, pump_all


class MessageLayoutTest(unittest.TestCase):
    def test_sizes_and_fields(self):
        self.assertEqual(lm.pack_game_start(7), bytes.fromhex("0000 0007 0001"))
        self.assertEqual(lm.pack_ready(2), bytes.fromhex("0002 0001"))
        body = lm.pack_new_hand(3, b"\x04\x39")
        self.assertEqual((len(body), body[:8]), (42, bytes.fromhex("0000 0003 0002 0439")))
        self.assertEqual(lm.pack_declare(1, -1, 3), bytes.fromhex("0001 ffff 00000003"))
        body = lm.pack_lord(2, 3, bytes(range(4, 12)))
        self.assertEqual(body, bytes.fromhex("0002 0000 00000003 0008") + bytes(range(4, 12)) + b"\0\0")
        body = lm.pack_played(1, b"\x10\x11", 2, True, True, 23)
        self.assertEqual(len(body), 48)
        self.assertEqual(body[:6], bytes.fromhex("0001 0002 1011"))
        self.assertEqual(body[40:], bytes.fromhex("0002 0001 0001 0017"))
        body = lm.pack_hand_result(b"\x04\x05\x06", [(0, b"\x04\x05", b"\x05"), (1, b"\x06", b"")])
        self.assertEqual(len(body), 20 + 2 * 74)
        self.assertEqual(body[8:11] + body[18:22], bytes.fromhex("040506 0002 0000"))
        self.assertEqual(len(lm.pack_scores([1], [2], [3], [4], [5])), 80)
        self.assertEqual(lm.pack_seat_states(4, [1, -1, 1]), bytes.fromhex("0004 0001 ffff 0001 0000"))
        body = lm.pack_deal(5, 2, [0, 1, -1], b"\x04")
        self.assertEqual((len(body), body[:13]), (48, bytes.fromhex("0005 0002 0000 0001 ffff ffff 04")))
        body = lm.pack_recover_state(6, 2, 1, 3, 0, False, b"\x04\x05", b"\x05", [24, 25, 25, 25],
                                     [(1, b"\x08"), (2, b"")])
        self.assertEqual(len(body), 108 + 2 * 40)
        self.assertEqual(body[:16], bytes.fromhex("0006 0002 0001 0000 00000003 0000 0000"))
        self.assertEqual(body[98:108], bytes.fromhex("0018 0019 0019 0019 0002"))
        self.assertEqual(body[108:113], bytes.fromhex("0001 0001 08"))
        self.assertEqual(body[148:152], bytes.fromhex("0002 0000"))

    def test_readers(self):
        # The bid: 32 bits on the wire, the low 16 used.
        self.assertEqual(lm.unpack_declare(bytes.fromhex("0001 0002 00010003")), (1, 2, 3))
        self.assertEqual(lm.unpack_declare(bytes.fromhex("0001 0002 0000ffff")), (1, 2, -1))
        # A count beyond the field or the body reads what is there and no more.
        body = lm.spoil_count(lm.MSG_PLAYED, lm.pack_played(0, b"\x04" * 3, 1, False, False, 5), 200)
        self.assertEqual(len(lm.read_played(body)["cards"]), 36)
        self.assertEqual(lm.read_lord(lm.spoil_count(lm.MSG_LORD, lm.pack_lord(0, 1, b"\x04"), 99))["bottom"],
                         b"\x04" + b"\0" * 9)
        self.assertEqual(len(lm.read_new_hand(lm.spoil_count(lm.MSG_NEW_HAND, lm.pack_new_hand(0, b""),
                                                             -5))["cards"]), 0)
        # Remaining cards: one equal card cancelled per card played.
        result = lm.read_hand_result(lm.pack_hand_result(b"", [(0, b"\x04\x04\x05", b"\x04"), (1, b"\x06",
                                                                                              b"\x06")]))
        self.assertEqual([r["left"] for r in result["records"]], [b"\x04\x05", b""])
        self.assertEqual(lm.spoil_cards(lm.MSG_PLAYED, lm.pack_played(0, b"\x04\x05", 1, 0, 0, 5), 0x3F)[4:7],
                         b"\x3f\x3f\0")


def seats_of(h, desk, seats, robots, **settings):
    h.server.desk_settings[desk] = dict(seats=seats, robots=robots, **settings)


class HandTest(unittest.TestCase):
    def setUp(self):
        self.h = Harness()

    def tearDown(self):
        self.h.close()

    def join(self, person, seat, desk=0, watchno=-1, **kw):
        c = self.h.client()
        c.enter(person, desk=desk, seat=seat, watchno=watchno)
        return Player(c, seat, plays=watchno == -1 and kw.pop("plays", True), **kw)

    def game(self, desk=0):
        return self.h.server.tables[desk].game

    def play_one_hand(self, seats):
        seats_of(self.h, 0, seats, list(range(1, seats)))
        w = self.join(50, 1, watchno=0)  # a watcher of robot seat 1, there from the start
        me = self.join(10, 0)
        players = [me, w]
        pump_all(players, lambda: len(me.of(lm.MSG_GAME_START)) == 2 and len(w.of(lm.MSG_GAME_START)) == 2,
                 self.h, "a whole hand")
        for p in players:  # up to the next hand's start
            starts = [i for i, (t, _) in enumerate(p.log) if t == lm.MSG_GAME_START]
            del p.log[starts[1] + 1:]
        return me, w

    def check_hand(self, me, w, seats):
        size, bottom = (25, 8) if seats == 4 else (17, 3)
        game = self.game()
        result = game.results[0]
        # What went out: 701, ready signs of all, the deal, the bids, the landlord, plays, result, scores, 701.
        types = [t for t in me.types() if t != lm.MSG_PLAYED]
        self.assertEqual(types[:1 + seats + 1], [lm.MSG_GAME_START] + [lm.MSG_READY] * seats + [lm.MSG_NEW_HAND])
        self.assertEqual(types[-4:], [lm.MSG_LORD, lm.MSG_HAND_RESULT, lm.MSG_SCORES, lm.MSG_GAME_START])
        self.assertEqual(sorted(r["seat"] for r in me.of(lm.MSG_READY)), list(range(seats)))
        self.assertEqual(len(me.of(lm.MSG_NEW_HAND)[0]["cards"]), size)
        bids = me.of(lm.MSG_DECLARE)
        self.assertEqual(bids[-1]["next"], -1)
        self.assertTrue(all(b["next"] == (b["seat"] + 1) % seats for b in bids[:-1]))
        lord = me.of(lm.MSG_LORD)[0]
        self.assertEqual((lord["seat"], lord["bid"], len(lord["bottom"])), (result["lord"], result["bid"], bottom))
        # The watcher sees what the player sees, with the watched seat's cards.
        self.assertEqual([r for t, r in w.log if t != lm.MSG_NEW_HAND], [r for t, r in me.log if t != lm.MSG_NEW_HAND])
        res = me.of(lm.MSG_HAND_RESULT)[0]
        watched = res["records"][1]["held"]
        if lord["seat"] == 1:
            watched = lm.remaining(watched, lord["bottom"])
        self.assertEqual(sorted(w.of(lm.MSG_NEW_HAND)[0]["cards"]), sorted(watched))
        # Each 717: tricks end with a closing pass or a play nobody follows; the last empties a hand.
        played = me.of(lm.MSG_PLAYED)
        rules, follows, passes = Lord2(), None, 0
        for p in played:
            if p["count"]:
                self.assertTrue(rules.can_play(list(p["cards"]), follows), p)
                follows, passes = p["cards"], 0
            else:
                passes += 1
                self.assertIsNotNone(follows, "nobody passes a lead")
            self.assertEqual(p["over"], p["no_pass"])
            if p["over"]:
                follows, passes = None, 0
        self.assertEqual((played[-1]["left"], played[-1]["over"], played[-1]["next"]), (0, 1, played[-1]["seat"]))
        # The result holds every card of the deck once per deck, what each seat kept matches the last counts.
        held = collections.Counter(b for r in res["records"] for b in r["held"])
        self.assertEqual(held, collections.Counter(list(ONE_DECK) * (2 if seats == 4 else 1)))
        self.assertEqual(res["bottom"], lord["bottom"])
        left = {}
        for p in played:
            left[p["seat"]] = p["left"]
        for r in res["records"]:
            self.assertEqual(len(r["left"]), left.get(r["seat"], len(r["held"])))
        # Scores as the server keeps them, summing to 0.
        scores = me.of(lm.MSG_SCORES)[0]
        self.assertEqual(scores["hand"][:seats], result["scores"])
        self.assertEqual(sum(scores["hand"]), 0)
        self.assertEqual(scores["total"][:seats], game.totals)
        self.assertEqual(me.of(lm.MSG_GAME_START)[1]["hand"], 2)

    def test_four_seats_with_robots_and_a_watcher(self):
        me, w = self.play_one_hand(4)
        self.check_hand(me, w, 4)

    def test_three_seats_with_robots_and_a_watcher(self):
        me, w = self.play_one_hand(3)
        self.check_hand(me, w, 3)
        self.assertEqual(self.game().describe()["left"], [0, 0, 0])

    def test_robots_fill_the_table_and_take_their_pace(self):
        seats_of(self.h, 0, 4, "fill", pace=1.5)
        me = self.join(10, 2, plays=False)
        me.until(lambda: me.of(lm.MSG_GAME_START))
        self.assertEqual(sorted(self.h.server.tables[0].seats), [0, 1, 2, 3])
        me.ready()
        me.until(lambda: me.of(lm.MSG_READY))
        for _ in range(5):
            self.h.server.step(0)
        me.take()
        self.assertEqual([r["seat"] for r in me.of(lm.MSG_READY)], [2], "the robots wait for the clock")
        self.h.clock.now += 1.5
        me.until(lambda: me.of(lm.MSG_NEW_HAND))
        self.assertEqual(len(me.of(lm.MSG_READY)), 4)

    def test_a_bad_play_is_refused_and_changes_nothing(self):
        seats_of(self.h, 0, 4, [1, 2, 3], pace=1.0)
        me = self.join(10, 0, bid=3)
        me.bids_only = True
        with mock.patch("gameserver.robot.bid", return_value=0):
            pump_all([me], lambda: me.of(lm.MSG_LORD), self.h, "the bidding", tick=1.0)
        me.plays = False
        game = self.game()
        self.assertEqual((game.lord, game.turn), (0, 0))
        hand = list(game.hands[0])
        other = game.hands[1][0]
        low, high = hand[-1], hand[0]
        conn = self.h.server.connections[1]
        cases = [
            (struct.pack(">hh", 1, 1) + lm.cards_field([low]), "the body names seat 1"),
            (struct.pack(">hh", 0, 36) + bytes(hand[:25]) + bytes(hand[:11]), "count 36"),
            (struct.pack(">hh", 0, -1) + lm.cards_field([]), "count -1"),
            (struct.pack(">hh", 0, 1) + lm.cards_field([low, high]), "card bytes do not match the count"),
            (struct.pack(">hh", 0, 1) + lm.cards_field([3]), "card bytes do not match the count"),
            (struct.pack(">hh", 0, 0) + lm.cards_field([]), "the leader may not pass"),
        ]
        if other not in hand:
            cases.append((lm.pack_play(0, bytes([other])), "card %d not held" % other))
        singles = sorted({b >> 2: b for b in hand if b < 56}.values())
        cases.append((lm.pack_play(0, bytes([singles[0], singles[-1]])), "not a legal play"))
        before = len(conn.received)
        for body, _ in cases:
            me.c.send(lm.MSG_PLAY, body)
        me.c.send(lm.MSG_PLAY, b"\0" * 39)  # a short body fails the size check
        self.h.pump(lambda: len(conn.received) == before + len(cases) + 1)
        got = [(r["accepted"], r["reason"]) for r in conn.received[before:]]
        self.assertEqual(got, [(False, "play: " + reason) for _, reason in cases] + [(False, "body size")])
        self.assertEqual(game.hands[0], hand)
        self.assertNotIn(lm.MSG_PLAYED, me.types())
        self.assertIn("refused frame type 716", self.h.log.getvalue())
        # A good play is echoed; then it is a robot's turn, not mine.
        me.play([low])
        me.until(lambda: me.of(lm.MSG_PLAYED))
        self.assertEqual(me.of(lm.MSG_PLAYED)[0], {"seat": 0, "count": 1, "cards": bytes([low]), "next": 1,
                                                    "over": 0, "no_pass": 0, "left": len(hand) - 1})
        self.assertTrue(conn.received[-1]["accepted"])
        me.play([hand[-2]])
        self.h.pump(lambda: len(conn.received) == before + len(cases) + 3)
        self.assertEqual(conn.received[-1]["reason"], "play: seat 0 is not the seat to move")

    def test_entering_a_running_hand(self):
        seats_of(self.h, 0, 4, [2, 3], pace=1.0)
        patch = mock.patch("gameserver.robot.bid", return_value=0)
        patch.start()
        self.addCleanup(patch.stop)
        a = self.join(10, 0, plays=False, bid=2)
        b = self.join(11, 1, plays=False, bid=1)
        pump_all([a, b], lambda: a.of(lm.MSG_GAME_START) and b.of(lm.MSG_GAME_START), self.h)
        a.ready()
        pump_all([a, b], lambda: len(b.of(lm.MSG_READY)) == 3, self.h, "three seats ready", tick=1.0)
        # b drops and comes back before the hand: 731 with the ready signs.
        b.c.close()
        b = self.join(11, 1, plays=False, bid=1)
        b.until(lambda: b.of(lm.MSG_SEAT_STATES), "731")
        self.assertEqual(b.of(lm.MSG_SEAT_STATES)[0], {"hand": 1, "states": [1, -1, 1, 1]})
        self.assertNotIn(lm.MSG_GAME_START, b.types())
        # During the bidding (the robots pass; ours wait): 732 with my cards and the bids so far.
        b.ready()
        game = self.game()
        pump_all([a, b], lambda: game.phase == "bidding" and game.turn in (0, 1), self.h, "our bid", tick=1.0)
        b.c.close()
        b = self.join(11, 1, plays=False, bid=1)
        b.until(lambda: b.of(lm.MSG_DEAL), "732")
        deal = b.of(lm.MSG_DEAL)[0]
        self.assertEqual(deal["cards"], bytes(game.hands[1]))
        self.assertEqual((deal["hand"], deal["bidder"], deal["bids"]), (1, game.turn, game.bids))
        a.plays = b.plays = True
        (a if game.turn == 0 else b).move()
        pump_all([a, b], lambda: game.phase == "playing" and game.tricks_done >= 1 and game.trick, self.h,
                 "a trick played and the next begun", tick=1.0)
        a.plays = b.plays = False
        for _ in range(5):
            self.h.server.step(0)  # what they sent before they stopped
        # During the play: 733 with the hand as dealt, the cards played and the current trick.
        b.c.close()
        b = self.join(11, 1, plays=False)
        b.until(lambda: b.of(lm.MSG_RECOVER_STATE), "733")
        rec = b.of(lm.MSG_RECOVER_STATE)[0]
        self.assertEqual((rec["hand"], rec["tricks_done"], rec["lord"], rec["bid"], rec["turn"], rec["no_pass"]),
                         (1, game.tricks_done, game.lord, game.bid, game.turn, 0))
        self.assertEqual(rec["mine"], lm.remaining(game.dealt[1], game.played[1]))
        self.assertEqual(sorted(rec["mine"]), sorted(game.hands[1]))
        self.assertEqual((rec["dealt"], rec["played"]), (bytes(game.dealt[1]), bytes(game.played[1])))
        self.assertEqual(rec["left"], [len(h) for h in game.hands])
        self.assertEqual(rec["plays"], [(s, bytes(c)) for s, c in game.trick])
        # A watcher entering now gets the same, for the seat he watches; the hand goes on to its end.
        w = self.join(60, 3, watchno=0)
        w.until(lambda: w.of(lm.MSG_RECOVER_STATE), "733 for the watcher")
        self.assertEqual(sorted(w.of(lm.MSG_RECOVER_STATE)[0]["mine"]), sorted(game.hands[3]))
        a.plays = b.plays = True
        if game.turn in (0, 1):
            (a if game.turn == 0 else b).move()
        pump_all([a, b, w], lambda: w.of(lm.MSG_SCORES), self.h, "the end of the hand", tick=1.0)
        self.assertEqual(w.of(lm.MSG_SCORES)[0]["hand"], game.results[0]["scores"])

    def test_faults_keep_working_during_a_hand(self):
        seats_of(self.h, 0, 4, [1, 2, 3])
        patch = mock.patch("gameserver.robot.bid", return_value=0)
        patch.start()
        self.addCleanup(patch.stop)
        ctl = self.h.control()
        me = self.join(10, 0, plays=False)
        w = self.join(20, 0, watchno=0)
        pump_all([me, w], lambda: me.of(lm.MSG_GAME_START) and w.of(lm.MSG_SEAT_STATES), self.h)
        self.assertEqual(ctl.request(cmd="fault", conn=2, faults=[
            {"kind": "big_count", "type": lm.MSG_NEW_HAND, "value": 300},
            {"kind": "bad_cards", "type": lm.MSG_LORD},
            {"kind": "short_body", "type": lm.MSG_READY, "cut": 2}]), {"ok": True})
        self.assertEqual(ctl.request(cmd="fault", conn=1, faults=[{"kind": "drop", "type": lm.MSG_PLAYED}]),
                         {"ok": True})
        me.plays = True
        me.ready()
        pump_all([me, w], lambda: me.c.eof, self.h, "the drop at the first play")
        sent = self.h.server.connections[2].sent
        deal = next(b for t, _, b in sent if t == lm.MSG_NEW_HAND)
        self.assertEqual(struct.unpack_from(">h", deal, 4)[0], 300)
        self.assertEqual(len(w.of(lm.MSG_NEW_HAND)[0]["cards"]), 36, "read no further than the field")
        readies = [b for t, _, b in sent if t == lm.MSG_READY]
        self.assertEqual(len(readies[0]), 2)
        lord = next(b for t, _, b in sent if t == lm.MSG_LORD)
        self.assertEqual(set(lord[10:18]), {0x3F})
        # The dropped seat waits; its player comes back to the state of the hand and plays it out.
        game = self.game()
        self.assertEqual(game.phase, "playing")
        me = self.join(10, 0)
        pump_all([me, w], lambda: w.of(lm.MSG_SCORES), self.h, "the end of the hand")
        self.assertEqual(me.types()[0], lm.MSG_RECOVER_STATE)
        self.assertEqual(ctl.request(cmd="game", desk=0)["game"]["hands_played"], 1)


class RobotOnlyTest(unittest.TestCase):
    def test_robot_hands_without_a_network(self):
        for seats in (3, 4):
            with self.subTest(seats=seats):
                out = io.StringIO()
                game = robothands.run(20, seats, seed=seats, out=out)
                lines = [json.loads(x) for x in out.getvalue().splitlines()]
                plays = [x for x in lines if "result" not in x]
                results = [x["result"] for x in lines if "result" in x]
                self.assertEqual(len(results), 20)
                self.assertEqual(sum(game.totals), 0)
                rules = Lord2()
                for p in plays:
                    cards, follows = bytes.fromhex(p["cards"]), bytes.fromhex(p["follows"])
                    if cards:
                        self.assertTrue(rules.can_play(list(cards), list(follows) or None), p)
                    else:
                        self.assertTrue(follows, "a pass follows a play")
                self.assertEqual(sum(r["plays"] for r in results), len(plays))

    def test_robot_hands_write_every_result_past_the_kept_hands(self):
        with mock.patch("gameserver.landlord.KEPT_HANDS", 2):
            out = io.StringIO()
            robothands.run(5, 3, seed=4, out=out)
        results = [json.loads(x)["result"] for x in out.getvalue().splitlines() if "result" in x]
        self.assertEqual([r["hand"] for r in results], [1, 2, 3, 4, 5])

    def test_a_robot_table_plays_for_a_watcher(self):
        h = Harness()
        try:
            ctl = h.control()
            self.assertEqual(ctl.request(cmd="table", desk=5, seats=4, robots="all", hands=1, pace=1.0),
                             {"ok": True})
            w = h.client()
            w.enter(70, desk=5, seat=0, watchno=1)
            watcher = Player(w, 0, plays=False)
            pump_all([watcher], lambda: watcher.of(lm.MSG_SCORES), h, "a robot hand", tick=1.0)
            self.assertIn(watcher.types()[0], (lm.MSG_SEAT_STATES, lm.MSG_DEAL))
            game = ctl.request(cmd="game", desk=5)["game"]
            self.assertEqual((game["phase"], game["hands_played"]), ("done", 1))
            self.assertEqual(watcher.of(lm.MSG_SCORES)[0]["hand"], game["results"][0]["scores"])
        finally:
            h.close()


if __name__ == "__main__":
    unittest.main()
