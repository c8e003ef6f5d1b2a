#!/usr/bin/env python3
"""Writes history/seed_draws.cpp, the built-in history of 371 draws.

The draws start out as uniform random draws from a fixed seed. A few of them are pinned to
known values, and the number counts must show a definite coldest and hottest number over the
whole archive and over the last 208 draws, so a small local search then changes single numbers
in single draws, one at a time, until every rule holds. Each change must lower the total
violation, which keeps the number of changes close to the least needed and leaves the rest of
the draws as the random generator made them.

Run from anywhere:  python3 tools/make_seed.py [--seed N] [--output PATH]
"""

import argparse
import collections
import os
import random
import sys

DRAW_COUNT = 371
RING_SIZE = 208
RECENT_START = DRAW_COUNT - RING_SIZE  # archive index of the oldest of the last 208 draws
NUMBERS = range(1, 36)
PER_DRAW = 5
DEFAULT_SEED = 19930417  # the date of the first draw

# Draws whose numbers are known in advance, by archive index.
PINNED = {
    0: (5, 7, 24, 27, 35),
    1: (7, 11, 16, 25, 31),
    34: (2, 14, 25, 33, 34),
    163: (4, 9, 10, 11, 26),
    207: (2, 6, 12, 16, 19),
    208: (4, 9, 16, 19, 22),
    369: (6, 9, 10, 11, 26),
    370: (8, 17, 19, 28, 29),
}

# Count rules for one range of draws: numbers whose count is fixed, and the open interval
# every other number's count must lie in. The fixed counts are the ends of that interval, so
# the fixed numbers are the only ones at the extremes.
WHOLE_RULE = ({8: 39, 34: 66}, 39, 66)
RECENT_RULE = ({3: 20, 4: 41, 19: 41}, 20, 41)

# Real draws rarely show a number in more than four draws running; with these counts a run of
# five turns up about once in the whole archive. Runs of five or more are therefore refused.
LONGEST_RUN = 4


def count_violation(counts, rule):
    fixed, low, high = rule
    total = 0
    for number in NUMBERS:
        count = counts[number]
        if number in fixed:
            total += abs(count - fixed[number])
        else:
            total += max(0, low + 1 - count) + max(0, count - (high - 1))
    return total


def needs(counts, rule):
    """Numbers whose count should go down, and numbers whose count should go up."""
    fixed, low, high = rule
    down, up = [], []
    for number in NUMBERS:
        want_low, want_high = (fixed[number],) * 2 if number in fixed else (low + 1, high - 1)
        if counts[number] > want_high:
            down.append(number)
        elif counts[number] < want_low:
            up.append(number)
    return down, up


class Archive:
    def __init__(self, draws):
        self.draws = [set(draw) for draw in draws]
        self.whole = collections.Counter()
        self.recent = collections.Counter()
        self.seen = collections.Counter()
        for index, draw in enumerate(self.draws):
            self._tally(index, draw, +1)

    def _tally(self, index, draw, step):
        for number in draw:
            self.whole[number] += step
            if index >= RECENT_START:
                self.recent[number] += step
        self.seen[frozenset(draw)] += step

    def _runs_through(self, index, number):
        """Windows of LONGEST_RUN + 1 draws around `index` that all hold `number`."""
        span = LONGEST_RUN + 1
        windows = 0
        for start in range(max(0, index - span + 1), min(index, DRAW_COUNT - span) + 1):
            if all(number in self.draws[i] for i in range(start, start + span)):
                windows += 1
        return windows

    def long_runs(self):
        span = LONGEST_RUN + 1
        return sum(all(number in self.draws[i] for i in range(start, start + span))
                   for start in range(DRAW_COUNT - span + 1) for number in NUMBERS)

    def repeats(self):
        return sum(times - 1 for times in self.seen.values() if times > 1)

    def violation(self):
        return (count_violation(self.whole, WHOLE_RULE)
                + count_violation(self.recent, RECENT_RULE)
                + self.long_runs() + self.repeats())

    def _local_violation(self, index, old, new):
        """The part of the violation a change of `old` to `new` in draw `index` can affect."""
        return (count_violation(self.whole, WHOLE_RULE)
                + count_violation(self.recent, RECENT_RULE)
                + self._runs_through(index, old) + self._runs_through(index, new)
                + (self.seen[frozenset(self.draws[index])] > 1))

    def swap(self, index, old, new):
        """Replaces `old` by `new` in draw `index`; returns the change in the violation."""
        before = self._local_violation(index, old, new)
        self._tally(index, self.draws[index], -1)
        self.draws[index].remove(old)
        self.draws[index].add(new)
        self._tally(index, self.draws[index], +1)
        return self._local_violation(index, old, new) - before


def search(rng):
    draws = [rng.sample(NUMBERS, PER_DRAW) for _ in range(DRAW_COUNT)]
    for index, numbers in PINNED.items():
        draws[index] = list(numbers)
    archive = Archive(draws)
    free = [index for index in range(DRAW_COUNT) if index not in PINNED]
    free_early = [index for index in free if index < RECENT_START]
    free_recent = [index for index in free if index >= RECENT_START]

    def try_move(move):
        delta = sum(archive.swap(*change) for change in move)
        for index, old, new in reversed(move):
            archive.swap(index, new, old)
        return delta

    def transfer(index, old, new):
        """A change in a recent draw undone in an early draw: the recent counts move, the
        whole-archive counts stay as they are."""
        early = [j for j in free_early
                 if new in archive.draws[j] and old not in archive.draws[j]]
        return [(index, old, new), (rng.choice(early), new, old)] if early else None

    violation = archive.violation()
    changes = steps = 0
    while violation > 0:
        steps += 1
        if steps > 100_000:
            sys.exit("make_seed.py: the search found no archive that keeps every rule")
        # Aim at one number whose count is out of line in one range; when only runs or
        # repeated draws are left, change any free draw.
        aims = []
        for counts, rule, indices in ((archive.whole, WHOLE_RULE, free),
                                      (archive.recent, RECENT_RULE, free_recent)):
            down, up = needs(counts, rule)
            aims += [(number, True, indices) for number in down]
            aims += [(number, False, indices) for number in up]
        if aims:
            number, lower, indices = rng.choice(aims)
            index = rng.choice([i for i in indices if (number in archive.draws[i]) == lower])
        else:
            number, lower, index = None, None, rng.choice(free)
        draw = archive.draws[index]
        if lower:
            swaps = [(index, number, new) for new in NUMBERS if new not in draw]
        elif lower is False:
            swaps = [(index, old, number) for old in draw]
        else:
            swaps = [(index, old, new) for old in draw for new in NUMBERS if new not in draw]
        moves = [[swap] for swap in swaps]
        # A recent count can be stuck against a whole-archive limit; moving the number between
        # an early and a recent draw gets past that.
        if index >= RECENT_START:
            moves += [move for move in (transfer(*swap) for swap in swaps) if move]
        rng.shuffle(moves)
        # Fewer changed numbers first among equally good moves.
        best = min(moves, key=lambda move: (try_move(move), len(move)))
        delta = try_move(best)
        if delta < 0:
            for change in best:
                violation += archive.swap(*change)
            changes += len(best)
    assert archive.violation() == 0
    return [sorted(draw) for draw in archive.draws], changes, steps


def check(draws):
    """Re-checks every rule from scratch, independently of the search's bookkeeping."""
    assert len(draws) == DRAW_COUNT
    for index, numbers in PINNED.items():
        assert tuple(draws[index]) == numbers, index
    for draw in draws:
        assert len(draw) == PER_DRAW and draw == sorted(set(draw))
        assert all(1 <= number <= 35 for number in draw)
    for first, rule in ((0, WHOLE_RULE), (RECENT_START, RECENT_RULE)):
        counts = collections.Counter(n for draw in draws[first:] for n in draw)
        fixed, low, high = rule
        for number in NUMBERS:
            if number in fixed:
                assert counts[number] == fixed[number], (first, number)
            else:
                assert low < counts[number] < high, (first, number, counts[number])
    assert len({tuple(draw) for draw in draws}) == DRAW_COUNT
    for number in NUMBERS:
        run = 0
        for draw in draws:
            run = run + 1 if number in draw else 0
            assert run <= LONGEST_RUN, number


def render(draws, seed):
    lines = [
        "// Generated by tools/make_seed.py (random seed %d); do not edit by hand." % seed,
        "// The built-in history: 371 draws in the order they were drawn, the oldest first.",
        "#include \"draw_history.h\"",
        "",
        "namespace {",
        "constexpr Draw seedDraws[%d] = {" % DRAW_COUNT,
    ]
    for index, draw in enumerate(draws):
        if index % 10 == 0:
            lines.append("    // %d" % index)
        lines.append("    { { { %s } } }," % ", ".join(str(number) for number in draw))
    lines += [
        "};",
        "} // namespace",
        "",
        "std::span<const Draw> BuiltInArchive()",
        "{",
        "    return seedDraws;",
        "}",
        "",
    ]
    return "\n".join(lines)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED)
    parser.add_argument("--output", default=os.path.join(root, "history", "seed_draws.cpp"))
    args = parser.parse_args()

    draws, changes, steps = search(random.Random(args.seed))
    check(draws)
    with open(args.output, "w", encoding="utf-8", newline="\n") as out:
        out.write(render(draws, args.seed))
    print("%s: seed %d, %d search steps, %d numbers changed"
          % (args.output, args.seed, steps, changes))


if __name__ == "__main__":
    main()
