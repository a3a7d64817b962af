#!/usr/bin/env python3
"""Phrase moods of a training base after the keyword table.

  phrase_moods.py BASE0 BASE8 [--fix OUT]

Both files Windows-1251 (as in persona/Person) or UTF-8 (by their name
ending in .txt). For every record the phrase is taken as the person types it
and the keyword rule is applied with the Enter start mood 1: a keyword counts
only when found after the first character; the first one found sets the mood;
a second one that disagrees makes the mood random. Prints each record whose
phrase mood differs; with --fix writes the base with those moods set (mood 1
for a random one, which is then listed as uncertain).
"""

import argparse
import sys


def read(path):
    data = open(path, "rb").read()
    text = data.decode("utf-8") if path.endswith(".txt") else data.decode("cp1251")
    lines = text.replace("\r\n", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def keyword_mood(phrase, keywords):
    """(mood, hits); mood None when two hits disagree."""
    mood, hits = 1, []
    for word, k in keywords:
        if word and phrase.find(word) > 0:
            hits.append((word, k))
            if mood == 1 and k != 1:
                mood = k
            elif k != mood:
                return None, hits
    return mood, hits


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("base0")
    ap.add_argument("base8")
    ap.add_argument("--fix", metavar="OUT", help="write the base with the keyword moods")
    args = ap.parse_args()
    keywords = [(line[:-1], int(line[-1])) for line in read(args.base8) if len(line) >= 2 and line[-1].isdigit()]
    out, changed, uncertain = [], 0, 0
    for number, line in enumerate(read(args.base0), 1):
        bar = line.find("||")
        if bar < 4:
            out.append(line)
            continue
        phrase, have = line[3:bar], int(line[2])
        # A free-order phrase may be typed in any order: every word may stand after a blank.
        typed = phrase if line[0] == "1" else "_ " + phrase
        got, hits = keyword_mood(typed, keywords)
        if got is None:
            uncertain += 1
            print(f"{number}: {phrase!r} mood {have}: keywords of two moods {hits}, uncertain")
            got = 1
        if got != have:
            changed += 1
            print(f"{number}: {phrase!r} mood {have} -> {got} {hits}")
            line = line[:2] + str(got) + line[3:]
        out.append(line)
    print(f"{changed} phrase moods differ, {uncertain} uncertain", file=sys.stderr)
    if args.fix:
        text = "".join(l + "\n" for l in out)
        data = text.encode("utf-8") if args.fix.endswith(".txt") else text.replace("\n", "\r\n").encode("cp1251")
        open(args.fix, "wb").write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
