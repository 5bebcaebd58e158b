"""Timers of the selector loop: callbacks due at a time of the server's clock, run by the loop, never slept on."""

import heapq
import itertools


class Timers:
    def __init__(self, clock):
        self.clock = clock
        self.queue = []
        self.order = itertools.count()

    def call_later(self, delay, fn):
        heapq.heappush(self.queue, (self.clock() + max(0.0, delay), next(self.order), fn))

    def until_next(self):
        """Seconds until the next timer is due (0 when one is due), None without timers."""
        if not self.queue:
            return None
        return max(0.0, self.queue[0][0] - self.clock())

    def run_due(self):
        """Runs the timers due now; one set while these run waits for the next pass, so equal deadlines keep
        the order they were set in and a loop of timers cannot starve the sockets."""
        now = self.clock()
        due = []
        while self.queue and self.queue[0][0] <= now:
            due.append(heapq.heappop(self.queue))
        for _, _, fn in due:
            fn()
        return len(due)
