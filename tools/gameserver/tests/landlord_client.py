"""A scripted landlord client over the harness's client: it reads the game messages as they come, keeps
what a client knows (hand, turn, the play to beat) and answers when its turn comes."""

from gameserver import landlord_messages as lm
from gameserver import robot
from gameserver.rules import Lord2

READERS = {
    lm.MSG_GAME_START: lm.read_game_start, lm.MSG_READY: lambda b: {"seat": lm.unpack_ready(b)},
    lm.MSG_NEW_HAND: lm.read_new_hand, lm.MSG_DECLARE: lm.read_declare, lm.MSG_LORD: lm.read_lord,
    lm.MSG_PLAYED: lm.read_played, lm.MSG_HAND_RESULT: lm.read_hand_result, lm.MSG_SCORES: lm.read_scores,
    lm.MSG_SEAT_STATES: lm.read_seat_states, lm.MSG_DEAL: lm.read_deal,
    lm.MSG_RECOVER_STATE: lm.read_recover_state,
}


# Fixed body sizes: a shorter body is dropped, as the client drops it.
FIXED = {lm.MSG_GAME_START: 6, lm.MSG_READY: 4, lm.MSG_NEW_HAND: 42, lm.MSG_DECLARE: 8, lm.MSG_LORD: 20,
         lm.MSG_PLAYED: 48, lm.MSG_HAND_RESULT: 20, lm.MSG_SCORES: 80, lm.MSG_SEAT_STATES: 10, lm.MSG_DEAL: 48,
         lm.MSG_RECOVER_STATE: 108}


class Player:
    def __init__(self, client, seat, plays=True, bid=1):
        self.c = client
        self.seat = seat
        self.plays = plays  # False: a watcher, or a player that leaves its moves to the test
        self.want_bid = bid
        self.rules = Lord2()
        self.log = []  # (type, reading) of every game message, in order
        self.hand = []
        self.recv = None  # the play to beat in the current trick
        self.bidding = False
        self.bids_only = False  # bids, but leaves its plays to the test

    def send(self, msg_type, body):
        self.c.send(msg_type, body)

    def ready(self):
        self.send(lm.MSG_READY, lm.pack_ready(self.seat))

    def play(self, cards):
        self.send(lm.MSG_PLAY, lm.pack_play(self.seat, bytes(cards)))

    def take(self):
        """Reads what has arrived and acts on it."""
        self.c._read()
        frames, self.c.frames = self.c.frames, []
        for f in frames:
            reader = READERS.get(f.header.type)
            if reader is None or len(f.body) < FIXED[f.header.type]:
                continue
            r = reader(f.body)
            self.log.append((f.header.type, r))
            self.on(f.header.type, r)

    def on(self, t, r):
        my_turn = False
        if t == lm.MSG_GAME_START:
            if self.plays:
                self.ready()
        elif t == lm.MSG_NEW_HAND:
            self.hand = list(r["cards"])
            my_turn = r["first"] == self.seat
            self.bidding = True
        elif t == lm.MSG_DECLARE:
            self.best = max(getattr(self, "best", 0), r["bid"])
            my_turn = r["next"] == self.seat
        elif t == lm.MSG_LORD:
            self.best = 0
            if r["seat"] == self.seat:
                self.hand += list(r["bottom"])
            self.recv = None
            self.bidding = False
            my_turn = r["seat"] == self.seat
        elif t == lm.MSG_PLAYED:
            if r["seat"] == self.seat:
                for b in r["cards"]:
                    if b in self.hand:  # a watcher's view may have been spoilt by a fault
                        self.hand.remove(b)
            if r["count"]:
                self.recv = r["cards"]
            if r["over"]:
                self.recv = None
            my_turn = r["next"] == self.seat and r["left"] > 0
        elif t == lm.MSG_DEAL:
            self.hand = list(r["cards"])
            self.bidding = True
            self.best = max([0] + r["bids"])
            my_turn = r["bidder"] == self.seat
        elif t == lm.MSG_RECOVER_STATE:
            self.hand = list(r["mine"])
            self.bidding = False
            played = [cards for _, cards in r["plays"] if cards]
            self.recv = played[-1] if played else None
            my_turn = r["turn"] == self.seat
        if my_turn and self.plays:
            self.move()

    def move(self):
        if self.bidding:
            bid = self.want_bid if self.want_bid > getattr(self, "best", 0) else 0
            self.send(lm.MSG_DECLARE, lm.pack_client_declare(self.seat, -1, bid))
        elif not self.bids_only:
            self.play(robot.choose(self.rules, self.hand, self.recv))

    def types(self):
        return [t for t, _ in self.log]

    def of(self, msg_type):
        return [r for t, r in self.log if t == msg_type]

    def until(self, done, what="the condition"):
        self.c.h.pump(lambda: (self.take(), done())[1], what)


def pump_all(players, done, harness, what="the condition", tick=0.0, steps=20000):
    """Steps the server until done(), the players acting on what they get; tick: seconds the clock moves a
    step (robots with a pace act only when it moves)."""
    for _ in range(steps):
        for p in players:
            p.take()
        if done():
            return
        harness.clock.now += tick
        harness.server.step(0.01)
    raise AssertionError("%s did not come about" % what)
