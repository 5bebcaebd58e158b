"""The landlord game played at a table: start, ready signs, deal, bidding, the landlord's bottom cards, tricks,
the end of a hand and the scores; robot seats; the state messages for a client that enters a running game.

Phases: "idle" (the table is not full), "ready" (701 sent, waiting for every seat's ready sign), "bidding",
"playing", and "done" once a robot-only table played the hands it was asked for.

Every client message is checked before it acts; a refused one changes nothing and is recorded with its
reason (there is no refusal message for the client). Scores: the stake is bid x multiple, the multiple
doubling on each bomb or rocket that is not the first play of its trick, tripled when one side never
played; each opponent of the landlord wins or loses the stake and the landlord the opposite of their sum.
"""

import collections

from . import landlord_messages as lm
from . import robot
from .rules import ONE_DECK, Lord2, rank, valid_card, value_of
from .table import Game, Person

ROBOT_ID_BASE = 900000
KEPT_HANDS = 200  # hands kept for the control port
HAND_SIZES = {3: (17, 1), 4: (25, 2)}  # seats: (cards per hand, decks); the rest is the bottom


def hand_order(cards):
    return sorted(cards, key=lambda b: (-rank(value_of(b)), b))


class LandlordGame(Game):
    def __init__(self, table):
        super().__init__(table)
        if table.seat_count not in HAND_SIZES:
            raise ValueError("a landlord table has 3 or 4 seats, not %d" % table.seat_count)
        self.rules = Lord2()
        self.seats = table.seat_count
        self.settings = table.settings
        self.phase = "idle"
        self.hand_no = 0
        self.hands_played = 0
        self.ready = set()
        self.moves = 0  # every accepted action counts, so a robot's timer knows whether it is still due
        self.totals = [0] * self.seats
        self.wins = [0] * self.seats
        self.losses = [0] * self.seats
        self.draws = [0] * self.seats
        self.results = collections.deque(maxlen=KEPT_HANDS)
        self.on_play = None  # a test's or the command line's observer of every play: fn(record)
        self._clear_hand()
        robots = self.settings.get("robots")
        if robots == "all":
            self._seat_robots(range(self.seats), announce=False)
            table.call_later(0, self._check_start)
        elif isinstance(robots, (list, tuple)):
            self._seat_robots(robots, announce=False)

    def _clear_hand(self):
        self.hands = [[] for _ in range(self.seats)]
        self.dealt = [[] for _ in range(self.seats)]
        self.played = [[] for _ in range(self.seats)]
        self.bottom = []
        self.bids = [-1] * self.seats
        self.turn = -1
        self.lord = -1
        self.bid = 0
        self.multiple = 1
        self.lord_played = self.other_played = False
        self.trick = []  # (seat, cards) of the current trick, passes with no cards
        self.last_play = None  # (seat, cards) leading the current trick
        self.passes = 0
        self.tricks_done = 0
        self.plays = []

    # ---- Seats ----

    def _seat_robots(self, seats, announce=True):
        for seat in seats:
            if seat in self.table.seats or not 0 <= seat < self.seats:
                continue
            pid = ROBOT_ID_BASE + self.table.desk * 10 + seat
            p = Person({"id": pid, "username": "robot%d" % pid, "nickname": "robot%d" % (seat + 1), "sex": 1,
                        "headpicid": seat, "is_permit_watch": 1}, self.table.desk, seat, -1)
            p.robot = True
            self.table.add(p)
            if announce:
                self.table.announce_entry(p, False)

    def robot_seat(self, seat):
        p = self.table.seats.get(seat)
        return p is not None and p.robot

    def to_all(self, msg_type, body):
        for p in self.table.persons():
            p.send(msg_type, body)

    def view_seat(self, person):
        """The seat whose cards a person sees: his own, or the one a watcher watches."""
        return person.seat

    # ---- Hooks of the table ----

    def body_ok(self, msg_type, body):
        return lm.client_body_ok(msg_type, body)

    def on_entered(self, person, back):
        if person.robot:
            return
        if person.watching:
            if self.hand_no > 0:
                self.send_state(person)
            return
        if back:
            self.send_state(person)
        elif self.settings.get("robots") == "fill":
            self._seat_robots([s for s in range(self.seats) if s not in self.table.seats])
        self._check_start()

    def on_left(self, person):
        if person.watching:
            return
        self.ready.discard(person.seat)
        if self.phase in ("ready", "bidding", "playing"):
            if self.phase != "ready":
                self.table.log("desk %d: hand %d abandoned: seat %d left" % (self.table.desk, self.hand_no,
                                                                             person.seat))
                self.hand_no += 1
            self.phase = "idle"
            self._clear_hand()
            self.moves += 1

    def on_message(self, person, msg_type, body):
        if person.watching:
            return "a watcher sends no game messages"
        if msg_type == lm.MSG_READY:
            return self._ready(person.seat, lm.unpack_ready(body))
        if msg_type == lm.MSG_DECLARE:
            seat, _, bid = lm.unpack_declare(body)  # the next seat is ours to say
            return self._bid(person.seat, seat, bid)
        if msg_type == lm.MSG_PLAY:
            seat, count, field = lm.unpack_play(body)
            reason = self.check_play(person.seat, seat, count, field)
            if reason is None:
                self._apply(seat, list(field[:count]))
            return reason
        return None  # 713: nobody shows a hand here

    # ---- The state for a client entering a running game ----

    def send_state(self, person):
        seat = self.view_seat(person)
        if self.phase == "bidding":
            person.send(lm.MSG_DEAL, lm.pack_deal(self.hand_no, self.turn, self.bids, self.hands[seat]))
        elif self.phase == "playing":
            person.send(lm.MSG_RECOVER_STATE, lm.pack_recover_state(
                self.hand_no, self.tricks_done, self.lord, self.bid, self.turn, self.last_play is None,
                self.dealt[seat], self.played[seat], [len(h) for h in self.hands], self.trick))
        else:
            states = [1 if s in self.ready else -1 for s in range(self.seats)]
            person.send(lm.MSG_SEAT_STATES, lm.pack_seat_states(max(self.hand_no, 1), states))

    # ---- Start and ready signs ----

    def _check_start(self):
        if self.phase == "idle" and len(self.table.seats) == self.seats:
            self.hand_no = max(self.hand_no, 1)
            self._announce_hand()

    def _announce_hand(self):
        self.phase = "ready"
        self.to_all(lm.MSG_GAME_START, lm.pack_game_start(self.hand_no, 1))
        for seat in range(self.seats):
            if seat in self.ready:
                self.to_all(lm.MSG_READY, lm.pack_ready(seat))
            elif self.robot_seat(seat):
                self._robot_ready_later(seat)
        self._deal_when_ready()

    def _ready(self, sender, seat):
        if seat != sender:
            return "ready: the body names seat %d" % seat
        if self.phase not in ("idle", "ready"):
            return "ready: a hand is being played"
        if seat in self.ready:
            return "ready: seat %d is ready already" % seat
        self.ready.add(seat)
        self.moves += 1
        if self.phase == "ready":
            self.to_all(lm.MSG_READY, lm.pack_ready(seat))
            self._deal_when_ready()
        return None

    def _deal_when_ready(self):
        if self.phase == "ready" and len(self.ready) == self.seats and len(self.table.seats) == self.seats:
            self._deal()

    # ---- Deal and bidding ----

    def _deal(self):
        self._clear_hand()
        size, decks = HAND_SIZES[self.seats]
        deck = list(ONE_DECK) * decks
        self.table.rng.shuffle(deck)
        for s in range(self.seats):
            self.hands[s] = hand_order(deck[s * size:(s + 1) * size])
            self.dealt[s] = list(self.hands[s])
        self.bottom = deck[self.seats * size:]
        self.ready = set()
        self.phase = "bidding"
        self.turn = self.table.rng.randrange(self.seats)
        self.moves += 1
        for p in self.table.persons():
            p.send(lm.MSG_NEW_HAND, lm.pack_new_hand(self.turn, self.hands[self.view_seat(p)]))
        self._robot_turn()

    def _bid(self, sender, seat, bid):
        if self.phase != "bidding":
            return "bid: no bidding is under way"
        if seat != sender:
            return "bid: the body names seat %d" % seat
        if seat != self.turn:
            return "bid: seat %d is not the seat to bid" % seat
        best = max(self.bids)
        if not (bid == 0 or (best < bid <= 3)):
            return "bid: %d after %d" % (bid, max(best, 0))
        self.bids[seat] = bid
        self.moves += 1
        done = bid == 3 or all(b >= 0 for b in self.bids)
        nxt = -1 if done else (seat + 1) % self.seats
        self.to_all(lm.MSG_DECLARE, lm.pack_declare(seat, nxt, bid))
        if done:
            self._lord_decided()
        else:
            self.turn = nxt
            self._robot_turn()
        return None

    def _lord_decided(self):
        best = max(self.bids)
        if best <= 0:
            self._hand_over(void=True)
            return
        self.lord = self.bids.index(best)
        self.bid = best
        self.hands[self.lord] = hand_order(self.hands[self.lord] + self.bottom)
        self.dealt[self.lord] = list(self.hands[self.lord])
        self.to_all(lm.MSG_LORD, lm.pack_lord(self.lord, self.bid, self.bottom))
        self.phase = "playing"
        self.turn = self.lord
        self._robot_turn()

    # ---- Plays ----

    def check_play(self, sender, seat, count, field):
        """Why a 716 is refused, or None."""
        if self.phase != "playing":
            return "play: no hand is being played"
        if seat != sender:
            return "play: the body names seat %d" % seat
        if seat != self.turn:
            return "play: seat %d is not the seat to move" % seat
        if not 0 <= count <= lm.MAX_PLAY:
            return "play: count %d" % count
        cards = field[:count]
        if not all(valid_card(b) for b in cards) or any(field[count:]):
            return "play: card bytes do not match the count"
        rest = list(self.hands[seat])
        for b in cards:
            if b not in rest:
                return "play: card %d not held" % b
            rest.remove(b)
        if count == 0:
            return "play: the leader may not pass" if self.last_play is None else None
        if not self.rules.can_play(list(cards), self.last_play[1] if self.last_play else None):
            return "play: not a legal play"
        return None

    def _apply(self, seat, cards):
        follows = self.last_play[1] if self.last_play else None
        self.moves += 1
        if cards:
            for b in cards:
                self.hands[seat].remove(b)
            self.played[seat] += cards
            if follows and self.rules.is_bomb_or_rocket(cards):
                self.multiple *= 2
            if seat == self.lord:
                self.lord_played = True
            else:
                self.other_played = True
            self.last_play = (seat, cards)
            self.passes = 0
            over = not self.hands[seat] or self.rules.is_rocket_cards(cards)
            nxt = seat if over else (seat + 1) % self.seats
        else:
            self.passes += 1
            over = self.passes == self.seats - 1
            nxt = self.last_play[0] if over else (seat + 1) % self.seats
        self.trick.append((seat, cards))
        record = {"hand": self.hand_no, "trick": self.tricks_done + 1, "seat": seat, "cards": bytes(cards),
                  "follows": bytes(follows) if follows else b"", "next": nxt, "over": over}
        self.plays.append(record)
        if self.on_play:
            self.on_play(record)
        self.to_all(lm.MSG_PLAYED, lm.pack_played(seat, cards, nxt, over, over, len(self.hands[seat])))
        if over:
            self.tricks_done += 1
            self.trick = []
            self.last_play = None
            self.passes = 0
        self.turn = nxt
        if not self.hands[seat]:
            self._hand_over()
        else:
            self._robot_turn()

    # ---- End of a hand ----

    def _hand_over(self, void=False):
        self.to_all(lm.MSG_HAND_RESULT, lm.pack_hand_result(
            self.bottom, [(s, self.dealt[s], self.played[s]) for s in range(self.seats)]))
        scores = [0] * self.seats
        if not void:
            stake = self.bid * self.multiple * (1 if self.lord_played and self.other_played else 3)
            lord_won = not self.hands[self.lord]
            for s in range(self.seats):
                if s != self.lord:
                    scores[s] = -stake if lord_won else stake
                    (self.losses if lord_won else self.wins)[s] += 1
            scores[self.lord] = -sum(scores)
            (self.wins if lord_won else self.losses)[self.lord] += 1
        for s in range(self.seats):
            self.totals[s] += scores[s]
        self.to_all(lm.MSG_SCORES, lm.pack_scores(scores, self.totals, self.wins, self.losses, self.draws))
        self.results.append({"hand": self.hand_no, "void": void, "lord": self.lord, "bid": self.bid,
                             "multiple": self.multiple, "scores": scores, "totals": list(self.totals),
                             "plays": len(self.plays)})
        self.hands_played += 1
        self.hand_no = self.hand_no + 1 if self.hand_no < 0x7FFF else 1
        self._clear_hand()
        limit = self.settings.get("hands")
        if limit is not None and self.hands_played >= int(limit):
            self.phase = "done"
            return
        self._announce_hand()

    # ---- Robots ----

    def _robot_later(self, fn):
        """fn after the robots' pace, unless the game moved on meanwhile."""
        moves = self.moves
        self.table.call_later(float(self.settings.get("pace") or 0),
                              lambda: fn() if self.moves == moves else None)

    def _robot_ready_later(self, seat):
        hand = self.hand_no

        def ready():
            if self.phase == "ready" and self.hand_no == hand and seat not in self.ready and self.robot_seat(seat):
                self._ready(seat, seat)
        self.table.call_later(float(self.settings.get("pace") or 0), ready)

    def _robot_turn(self):
        if self.robot_seat(self.turn):
            self._robot_later(self._robot_move)

    def _robot_move(self):
        seat = self.turn
        if self.phase == "bidding":
            last = sum(1 for b in self.bids if b < 0) == 1
            reason = self._bid(seat, seat, robot.bid(self.hands[seat], max(self.bids), last, self.seats))
        elif self.phase == "playing":
            follows = self.last_play[1] if self.last_play else None
            cards = robot.choose(self.rules, self.hands[seat], follows)
            field = lm.cards_field(cards)
            reason = self.check_play(seat, seat, len(cards), field)
            if reason is None:
                self._apply(seat, cards)
        else:
            return
        if reason is not None:
            raise AssertionError("robot at seat %d: %s" % (seat, reason))

    # ---- What the control port reports ----

    def describe(self):
        return {"phase": self.phase, "hand": self.hand_no, "hands_played": self.hands_played, "turn": self.turn,
                "lord": self.lord, "bid": self.bid, "multiple": self.multiple, "bids": self.bids,
                "left": [len(h) for h in self.hands], "tricks_done": self.tricks_done,
                "ready": sorted(self.ready), "totals": self.totals, "wins": self.wins, "losses": self.losses,
                "robots": [s for s in range(self.seats) if self.robot_seat(s)],
                "results": list(self.results)[-10:]}
