"""The server's rules judging selections for the C++ cross-check: each line of the input file is the card
bytes of a selection and of the play it follows ("-" for a lead), in hex; each line of the output file is 1
when the rules let the selection be played, else 0. The four-player rules, or the three-player ones when the
third argument is "lord"."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

from gameserver.rules import Lord, Lord2  # noqa: E402


def main(source, target, rules_name="lord2"):
    rules = Lord() if rules_name == "lord" else Lord2()
    with open(source) as lines, open(target, "w") as out:
        for line in lines:
            cards, follows = line.split()
            follows = None if follows == "-" else list(bytes.fromhex(follows))
            out.write("1\n" if rules.can_play(list(bytes.fromhex(cards)), follows) else "0\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
