"""Tables: seats, watchers and the game played at them.

A table knows its persons and sends the common table messages; what is played at it is a Game, one per
table, created by the server's game factory. The base Game plays nothing: it takes no message types of its
own. A game layer derives from it; a seat may hold a person without a connection (a robot, or a player
whose connection was lost), to whom sending does nothing.
"""

import random

from . import messages as m


class Person:
    def __init__(self, info, desk, seat, watchno):
        self.info = dict(info)
        self.id = self.info["id"]
        self.desk = desk
        self.seat = seat
        self.watchno = watchno
        self.conn = None
        self.robot = False  # a robot seat: never connected, played by the game

    @property
    def watching(self):
        return self.watchno != -1

    def record_info(self):
        info = dict(self.info)
        info.update(deskno=self.desk, seatno=self.seat, watchno=self.watchno,
                    status=m.STATUS_WATCHING if self.watching else m.STATUS_PLAYING)
        return info

    def send(self, msg_type, body):
        # Nothing before the client took the login reply: its entry messages and the state come first.
        if self.conn is not None and self.conn.confirmed:
            self.conn.send(msg_type, body)

    def send_common(self, msg_type, body):
        """A common message in the form this person receives: watchers get the watching twin."""
        self.send(msg_type + (m.WATCH if self.watching else 0), body)

    def __repr__(self):
        return "Person(%d, desk %d, seat %d, watch %d)" % (self.id, self.desk, self.seat, self.watchno)


class Game:
    """What a table plays. Subclasses override the hooks; the table calls them after its own work."""

    def __init__(self, table):
        self.table = table

    def body_ok(self, msg_type, body):
        """True or False for a type of this game, None for a type it does not take."""
        return None

    def on_entered(self, person, back):
        """person finished entering (back: after a lost connection)."""

    def on_message(self, person, msg_type, body):
        """A checked message of one of this game's types."""

    def on_left(self, person):
        """person left the table."""

    def on_offline(self, person):
        """person's connection was lost; the seat stays his."""


def _no_timers(delay, fn):
    raise RuntimeError("this table has no timers")


class Table:
    def __init__(self, desk, seat_count, game_factory=Game, settings=None, call_later=_no_timers, rng=None,
                 log=None):
        self.desk = desk
        self.seat_count = seat_count
        self.seats = {}  # seat -> Person
        self.watchers = []
        # What the game reads of its table: its settings ("robots", "pace", "hands"), the loop's timers, the
        # server's random numbers and its log.
        self.settings = dict(settings or {})
        self.call_later = call_later
        self.rng = rng or random.Random()
        self.log = log or (lambda text: None)
        self.game = game_factory(self)

    def persons(self):
        return [self.seats[s] for s in sorted(self.seats)] + list(self.watchers)

    def players(self):
        return [self.seats[s] for s in sorted(self.seats)]

    def find(self, person_id):
        for p in self.persons():
            if p.id == person_id:
                return p
        return None

    def seat_free_for(self, seat, person_id):
        if not 0 <= seat < self.seat_count:
            return False
        held = self.seats.get(seat)
        return held is None or held.id == person_id

    def add(self, person):
        if person.watching:
            self.watchers = [w for w in self.watchers if w.id != person.id] + [person]
        else:
            self.seats[person.seat] = person

    def remove(self, person):
        if person.watching:
            self.watchers = [w for w in self.watchers if w is not person]
        elif self.seats.get(person.seat) is person:
            del self.seats[person.seat]

    def empty(self):
        """Nobody but robots left (a robot-only table is kept: it plays on its own)."""
        if self.settings.get("robots") == "all":
            return False
        return all(p.robot for p in self.seats.values()) and not self.watchers

    # ---- The lists and notices of entry and exit ----

    def player_list_body(self, for_watcher):
        persons = self.players() if for_watcher else self.persons()
        return b"".join(m.pack_player_record(p.record_info()) for p in persons)

    def watcher_list_body(self):
        return b"".join(m.pack_watcher_record(p.record_info()) for p in self.watchers)

    def announce_entry(self, person, back):
        """The lists for the newcomer, then what the others learn of him."""
        if person.watching:
            person.send(m.MSG_PERSON_LIST, self.player_list_body(True))
            person.send(m.MSG_WATCH_PERSON_LIST, self.watcher_list_body())
            for other in self.persons():
                if other is person:
                    continue
                if other.watching:
                    other.send(m.MSG_WATCH_WATCHER_ENTERED, m.pack_watcher_record(person.record_info()))
                else:
                    other.send(m.MSG_WATCHER_ENTERED, m.pack_player_record(person.record_info()))
        else:
            for p in self.persons():
                p.send(m.MSG_PERSON_LIST, self.player_list_body(p.watching))
            state = m.STATE_BACK if back else m.STATE_ENTERED
            for p in self.persons():
                p.send_common(m.MSG_PERSON_STATE, m.pack_person_state(person.id, state))
        self.game.on_entered(person, back)

    def to_all(self, msg_type, body, but=None):
        for p in self.persons():
            if p is not but:
                p.send_common(msg_type, body)

    def player_left(self, person, reason):
        self.remove(person)
        self.to_all(m.MSG_PLAYER_EXIT, m.pack_id_message(person.id, person.seat, reason))
        self.game.on_left(person)

    def watcher_left(self, person):
        self.remove(person)
        self.to_all(m.MSG_WATCHER_EXIT, m.pack_watcher_exit(person.id, person.seat, person.watchno))
        self.game.on_left(person)

    def lost(self, person):
        """The connection of a seated player dropped: the seat stays his until he is back or leaves."""
        person.conn = None
        self.to_all(m.MSG_PERSON_OFFLINE, m.pack_id_message(person.id), but=person)
        self.game.on_offline(person)
