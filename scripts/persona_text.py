#!/usr/bin/env python3
"""Persona text files: Windows-1251 with CR LF, written from UTF-8 and checked.

  persona_text.py [FILE] [-o OUT]            UTF-8 (stdin or FILE) -> cp1251 CR LF
  persona_text.py --to-utf8 [FILE] [-o OUT]  cp1251 -> UTF-8 LF
  persona_text.py --normalise BASE0          rewrite free-order phrases in place
  persona_text.py --check [PERSONA] [--small-talk FILE] [--verbose]

The checker mirrors what the programs do with these files: keyword moods,
the first eight passes of the phrase search and the free-order phrase form,
so a phrase that could never be matched shows up here rather than in a chat.
"""

import argparse
import os
import re
import sys

ENCODING = "cp1251"


class PersonaError(Exception):
    pass


# --- conversion -------------------------------------------------------------

def split_lines(text):
    """Lines of a text whatever its line ends; a final line end adds no line."""
    lines = re.split(r"\r\n|\r|\n", text)
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def to_cp1251(text, source="input"):
    if text.startswith("\ufeff"):
        text = text[1:]
    out = bytearray()
    for number, line in enumerate(split_lines(text), 1):
        for column, ch in enumerate(line, 1):
            try:
                out += ch.encode(ENCODING)
            except UnicodeEncodeError:
                raise PersonaError(f"{source}:{number}:{column}: U+{ord(ch):04X} {ch!r} "
                                   "has no Windows-1251 form")
        out += b"\r\n"
    return bytes(out)


def from_cp1251(data, source="input"):
    try:
        text = data.decode(ENCODING)
    except UnicodeDecodeError as err:
        raise PersonaError(f"{source}: byte 0x{data[err.start]:02X} at offset {err.start} "
                           "is not Windows-1251")
    return "".join(line + "\n" for line in split_lines(text))


# --- the programs' text rules -----------------------------------------------

def is_word_char(ch):
    """Word characters of the free-order form and the tokeniser, by cp1251 code."""
    try:
        code = ch.encode(ENCODING)[0]
    except UnicodeEncodeError:
        return False
    return code == 45 or 48 <= code <= 57 or 65 <= code <= 122 or 192 <= code <= 255


def normalise_phrase(text):
    """The free-order form: words sorted by character code, end mark kept."""
    n = len(text)
    end_mark = ""
    if text[-1:] in (".", "!", "?"):
        end_mark = text[-1]
        n -= 1
    if text[-3:] == "...":
        end_mark = "..."
        n -= 2
    if text[-2:] == "?!":
        end_mark = "?!"
        n -= 1
    if text[-2:] == "!?":
        end_mark = "!?"
        n -= 1
    words = [""]
    for ch in text[:n]:
        if is_word_char(ch):
            words[-1] += ch
        elif words[-1] != "" or len(words) == 1:
            words.append("")
    # Python compares strings by code point, which orders the word characters
    # exactly as Windows-1251 does; sorted() is stable like the bubble sort.
    words.sort()
    return " ".join(w for w in words if w) + end_mark


def keyword_moods(entry, keywords):
    """Moods of the keywords that count for an entry (found after its first character)."""
    hits = []
    for word, mood in keywords:
        pos = entry.find(word)
        if word and pos > 0:
            hits.append((word, mood))
    return hits


def guess_mood(entry, keywords, start=1):
    """The person's mood after the keyword table; None when it turns random."""
    mood = start
    for _, k in keyword_moods(entry, keywords):
        if k != mood and mood == 1:
            mood = k
        elif k != mood:
            return None
    return mood


def phrase_end_cut(p):
    if p.endswith("..."):
        p = p[:-3]
    if p.endswith("."):
        p = p[:-1]
    if p.endswith("!"):
        p = p[:-1]
    return p


def entry_end_cut(e):
    if e.endswith("..."):
        return e[:-3]
    if e.endswith(".") or e.endswith("!"):
        return e[:-1]
    return e


def text_passes(entry, records, human_mood, threshold, gates):
    """Passes 1..8 of the phrase search; returns (pass, record) or (None, None)."""
    def run(e, form, inward, mood_rule, qmark_rule):
        for rec in records:
            p = form(rec.phrase)
            a, b = (p, e) if not inward else (e, p)
            if not a or not b:
                continue
            if b.find(a) < 0 or 100.0 * (len(a) / len(b)) < threshold:
                continue
            if mood_rule and rec.mood != human_mood:
                continue
            if qmark_rule and p.endswith("?") != e.endswith("?"):
                continue
            return rec
        return None

    same = lambda p: p
    low = lambda p: p.lower()
    cut = lambda p: phrase_end_cut(p.lower())
    e = entry
    plan = [(1, same, False, True, True), (2, same, True, True, True)]
    for number, form, inward, mood_rule, qmark in plan:
        if gates[number - 1]:
            rec = run(e, form, inward, mood_rule, qmark)
            if rec:
                return number, rec
    e = e.lower()
    for number, form, inward in ((3, low, False), (4, low, True)):
        if gates[number - 1]:
            rec = run(e, form, inward, True, True)
            if rec:
                return number, rec
    if not e.endswith("?"):
        e = entry_end_cut(e)
        for number, inward in ((5, False), (6, True)):
            if gates[number - 1]:
                rec = run(e, cut, inward, True, False)
                if rec:
                    return number, rec
    for number, inward in ((7, True), (8, False)):
        if gates[number - 1]:
            rec = run(e, cut, inward, False, False)
            if rec:
                return number, rec
    return None, None


def match_outcomes(entry, records, human_mood, threshold):
    """Probability of every (pass, record) over the random gates of passes 1..8.

    What a pass finds does not depend on the gates of the passes before it
    (the entry is lower-cased and cut whether they ran or not), so the first
    pass that both finds a record and gets through its gate decides.
    """
    p = (threshold + 1) / 100.0
    result, left = {}, 1.0
    for number in range(1, 9):
        gates = [k == number for k in range(1, 9)]
        found = text_passes(entry, records, human_mood, threshold, gates)
        if found[1] is not None:
            result[found] = result.get(found, 0.0) + left * p
            left *= 1.0 - p
    result[(None, None)] = left
    return result


# --- file readers -----------------------------------------------------------

class Record:
    def __init__(self, line, number):
        self.line = line
        self.number = number
        bar = line.find("|", 3)
        if len(line) < 4 or bar < 4 or line[bar:bar + 2] != "||":
            raise PersonaError(f"line {number}: no phrase followed by '||'")
        self.key = line[:bar]
        self.order, self.self_use, mood = line[0], line[1], line[2]
        if self.order not in "01" or self.self_use not in "01" or mood not in "12345678":
            raise PersonaError(f"line {number}: bad flags or mood in {self.key[:3]!r}")
        self.mood = int(mood)
        self.phrase = line[3:bar]
        self.replies = []
        for item in line[bar + 2:].split("|"):
            if len(item) < 2 or item[-1] not in "012345678":
                raise PersonaError(f"line {number}: bad reply item {item!r}")
            self.replies.append((item[:-1], int(item[-1])))


def read_lines(path, problems):
    """Lines of a persona file, after checking the encoding and the CR LF ends."""
    with open(path, "rb") as f:
        data = f.read()
    name = os.path.relpath(path)
    if not data:
        problems.append(f"{name}: empty file")
        return []
    if not data.endswith(b"\r\n"):
        problems.append(f"{name}: last line has no CR LF")
    if data.replace(b"\r\n", b"").find(b"\r") >= 0 or data.replace(b"\r\n", b"").find(b"\n") >= 0:
        problems.append(f"{name}: a line end other than CR LF")
    try:
        text = data.decode(ENCODING)
    except UnicodeDecodeError as err:
        problems.append(f"{name}: byte 0x{data[err.start]:02X} is not Windows-1251")
        return []
    lines = text.split("\r\n")
    if lines[-1] == "":
        lines.pop()
    for i, line in enumerate(lines, 1):
        if "\t" in line:
            problems.append(f"{name}:{i}: a tab")
    return lines


def number_item(line):
    m = re.fullmatch(r" (\d+) ", line)
    return int(m.group(1)) if m else None


def moods_file(name, lines, problems, minimum, end_blank=False):
    counts = {m: 0 for m in range(1, 9)}
    for i, line in enumerate(lines, 1):
        if len(line) < 2 or line[-1] not in "12345678":
            problems.append(f"{name}:{i}: no text with a mood digit 1..8: {line!r}")
            continue
        text = line[:-1]
        counts[int(line[-1])] += 1
        if "|" in text:
            problems.append(f"{name}:{i}: '|' in the text")
        if end_blank and not text.endswith(" "):
            problems.append(f"{name}:{i}: a farewell must end with a blank before 'end'")
        if not end_blank and text != text.strip():
            problems.append(f"{name}:{i}: blanks around the text")
        if text.count("_name_") > 1:
            problems.append(f"{name}:{i}: '_name_' twice (only the first is replaced)")
    for m, c in counts.items():
        if c < minimum:
            problems.append(f"{name}: only {c} lines of mood {m} (want {minimum})")
    return counts


def sorted_base(records):
    """The order of the sorted phrase base: longest key first, twins together."""
    first = {}
    for r in records:
        first.setdefault(r.key[1:], r.number)
    return sorted(records, key=lambda r: (-len(r.key), first[r.key[1:]],
                                          0 if r.order == "1" else 1, r.number))


# --- the checker ------------------------------------------------------------

def check(persona, small_talk, verbose):
    problems, notes = [], []
    person = os.path.join(persona, "Person")
    path = lambda name: os.path.join(person, name)

    cfg = read_lines(os.path.join(persona, "talven3.cfg"), problems)
    if len(cfg) != 2 or number_item(cfg[0]) not in (0, 1):
        problems.append("talven3.cfg: want a display mode line ' 0 ' and a name line")
    print(f"talven3.cfg: {len(cfg)} lines: {cfg!r}")

    char = read_lines(path("char.tv3"), problems)
    threshold = 55
    if len(char) != 16:
        problems.append(f"char.tv3: {len(char)} items, want 16")
    else:
        values = [number_item(line) for line in char]
        for i, v in enumerate(values, 1):
            if i != 14 and v is None:
                problems.append(f"char.tv3: item {i} is not a number item: {char[i - 1]!r}")
        if not re.fullmatch(r"(0[1-9]|[12]\d|3[01])\.(0[1-9]|1[0-2])\.\d\d", char[13]):
            problems.append(f"char.tv3: birth date {char[13]!r} is not dd.mm.yy")
        for i in (10, 11, 12, 13, 15, 16):
            if values[i - 1] is not None and values[i - 1] > 100:
                problems.append(f"char.tv3: item {i} above 100 percent")
        if values[10] is not None:
            threshold = values[10]
        print("char.tv3: weights " + ", ".join(char[i].strip() for i in range(9)) +
              f"; face-only {char[9].strip()}, threshold {char[10].strip()}, talk "
              f"{char[11].strip()}, human weight {char[12].strip()}, born {char[13]}, "
              f"prefix {char[14].strip()}, suffix {char[15].strip()}")

    hist = read_lines(path("hist.tv3"), problems)
    values = [number_item(line) for line in hist]
    if len(hist) != 16 or None in values or any(v > 8 for v in values[8:]):
        problems.append("hist.tv3: want 16 number items, the last eight 0..8")
    print(f"hist.tv3: {len(hist)} items: " + " ".join(str(v) for v in values))

    pers = read_lines(path("pers.tv3"), problems)
    if len(pers) != 3 or not all(pers):
        problems.append("pers.tv3: want three non-empty lines")
    else:
        print(f"pers.tv3: heading {len(pers[0])}, text {len(pers[1])}, caption "
              f"{len(pers[2])} characters")

    keywords = []
    base8 = read_lines(path("base8.tv3"), problems)
    k_counts = {m: 0 for m in range(1, 9)}
    for i, line in enumerate(base8, 1):
        if len(line) < 2 or line[-1] not in "12345678":
            problems.append(f"base8.tv3:{i}: no keyword with a mood digit: {line!r}")
            continue
        word, mood = line[:-1], int(line[-1])
        if mood == 1:
            notes.append(f"base8.tv3:{i}: mood 1 keyword {word!r} never changes a mood")
        if "ё" in word or "Ё" in word:
            problems.append(f"base8.tv3:{i}: the letter ё in keyword {word!r} (people type е)")
        if any(w == word for w, _ in keywords):
            problems.append(f"base8.tv3:{i}: keyword {word!r} twice")
        k_counts[mood] += 1
        keywords.append((word, mood))
    for a, ma in keywords:
        for b, mb in keywords:
            if a != b and b in a and ma != mb:
                problems.append(f"base8.tv3: {a!r} ({ma}) contains {b!r} ({mb}): "
                                "a line with it always turns random")
    print(f"base8.tv3: {len(base8)} keywords; per mood " +
          ", ".join(f"{m}:{c}" for m, c in k_counts.items()))
    if len(base8) < 200:
        problems.append(f"base8.tv3: {len(base8)} keywords, want 200")

    records = []
    base0 = read_lines(path("base0.tv3"), problems)
    for i, line in enumerate(base0, 1):
        try:
            records.append(Record(line, i))
        except PersonaError as err:
            problems.append(f"base0.tv3: {err}")
    keys = {}
    reply_moods = {m: 0 for m in range(9)}
    phrase_moods = {m: 0 for m in range(1, 9)}
    free = self_q = names = smiley_only = 0
    for r in records:
        where = f"base0.tv3:{r.number}"
        if r.key in keys:
            problems.append(f"{where}: key {r.key!r} also on line {keys[r.key]}")
        keys[r.key] = r.number
        phrase_moods[r.mood] += 1
        # The persona writes ё in what it says; the phrases are what people type, with е.
        if "ё" in r.phrase or "Ё" in r.phrase:
            problems.append(f"{where}: the letter ё in the phrase {r.phrase!r} (people type е)")
        if r.phrase != r.phrase.strip() or not r.phrase:
            problems.append(f"{where}: blanks around the phrase {r.phrase!r}")
        if not 2 <= len(r.replies) <= 5:
            problems.append(f"{where}: {len(r.replies)} replies, want 2..5")
        texts = set()
        for text, mood in r.replies:
            reply_moods[mood] += 1
            names += "_name_" in text
            if text != text.strip() or not text.strip():
                problems.append(f"{where}: blanks around the reply {text!r}")
            if text.count("_name_") > 1:
                problems.append(f"{where}: '_name_' twice in {text!r}")
            if (text, mood) in texts:
                problems.append(f"{where}: reply {text!r} twice")
            texts.add((text, mood))
        if len({m for _, m in r.replies}) < 2:
            problems.append(f"{where}: all replies of one mood: {r.phrase!r}")
        if r.order == "0":
            free += 1
            wanted = normalise_phrase(r.phrase.lower())
            if r.phrase != wanted:
                problems.append(f"{where}: free-order phrase {r.phrase!r} should be {wanted!r}")
            if r.self_use == "1":
                problems.append(f"{where}: a self-use phrase in free order is said sorted")
            # Any word may stand after a blank in the person's own word order.
            hits = keyword_moods("_ " + r.phrase, keywords)
            bad = [w for w, k in hits if k != r.mood]
            if bad:
                problems.append(f"{where}: free-order {r.phrase!r} (mood {r.mood}) "
                                f"may hit keywords {bad}")
        else:
            got = guess_mood(r.phrase, keywords)
            if got is None:
                problems.append(f"{where}: {r.phrase!r} hits keywords of two moods "
                                f"{keyword_moods(r.phrase, keywords)}")
            elif got != r.mood:
                if got == 1:
                    smiley_only += 1
                    if verbose:
                        notes.append(f"{where}: {r.phrase!r} mood {r.mood} only after a smiley")
                else:
                    problems.append(f"{where}: {r.phrase!r} has mood {r.mood} but its "
                                    f"keywords give {got}")
        if r.self_use == "1":
            if r.phrase.endswith("?"):
                self_q += 1
            else:
                notes.append(f"{where}: self-use phrase without '?' is only said with a suffix")
    print(f"base0.tv3: {len(records)} phrases ({len(keys)} keys), {free} free-order, "
          f"{self_q} self-use questions, {sum(len(r.replies) for r in records)} replies, "
          f"{names} with _name_, {smiley_only} phrases reached only by a smiley")
    print("  phrase moods " + ", ".join(f"{m}:{c}" for m, c in phrase_moods.items()))
    print("  reply moods  " + ", ".join(f"{m}:{c}" for m, c in reply_moods.items()))
    farewells = [r.phrase for r in records if any(m == 0 for _, m in r.replies)]
    print(f"  replies of mood 0 in: {', '.join(farewells)}")
    for label, have, want in (("phrases", len(keys), 400), ("free-order phrases", free, 40),
                              ("self-use questions", self_q, 60), ("replies with _name_", names, 10)):
        if have < want:
            problems.append(f"base0.tv3: {have} {label}, want {want}")

    # A phrase typed as taught should come back to itself; a longer phrase that
    # contains it wins whenever pass 1 is skipped by its gate.
    ordered = sorted_base(records)
    shadowed = []
    for r in records:
        if r.order != "1":
            continue
        outcomes = match_outcomes(r.phrase, ordered, r.mood, threshold)
        own = sum(w for (n, rec), w in outcomes.items()
                  if rec is not None and rec.phrase.lower() == r.phrase.lower() and n <= 6)
        if own < 0.9:
            rivals = {}
            for (n, rec), w in outcomes.items():
                if rec is not None and rec.phrase.lower() != r.phrase.lower():
                    rivals[rec.phrase] = rivals.get(rec.phrase, 0.0) + w
            shown = ", ".join(f"{p!r} {w:.0%}" for p, w in sorted(rivals.items(), key=lambda x: -x[1])
                              if w >= 0.01)
            shadowed.append(f"  {r.phrase!r} (mood {r.mood}) comes back to itself {own:.0%}; "
                            f"taken by {shown}")
    print(f"  {len(shadowed)} phrases that a longer phrase may take over")
    if verbose:
        print("\n".join(shadowed))

    base2 = read_lines(path("base2.tv3"), problems)
    c2 = moods_file("base2.tv3", base2, problems, 5)
    print(f"base2.tv3: {len(base2)} opening remarks; per mood " +
          ", ".join(f"{m}:{c}" for m, c in c2.items()))

    for name, minimum in (("base4.tv3", 30), ("base5.tv3", 30)):
        lines = read_lines(path(name), problems)
        for i, line in enumerate(lines, 1):
            if not line.strip() or line != line.strip():
                problems.append(f"{name}:{i}: empty or blanks around {line!r}")
            if "|" in line or "_name_" in line:
                problems.append(f"{name}:{i}: '|' or '_name_' (the answer may hold one too)")
        questions = sum(line.endswith("?") for line in lines)
        print(f"{name}: {len(lines)} lines, {questions} ending with '?'")
        if len(lines) < minimum:
            problems.append(f"{name}: {len(lines)} lines, want {minimum}")

    base6 = read_lines(path("base6.tv3"), problems)
    c6 = moods_file("base6.tv3", base6, problems, 10)
    print(f"base6.tv3: {len(base6)} stock answers; per mood " +
          ", ".join(f"{m}:{c}" for m, c in c6.items()))
    base7 = read_lines(path("base7.tv3"), problems)
    c7 = moods_file("base7.tv3", base7, problems, 4, end_blank=True)
    print(f"base7.tv3: {len(base7)} farewells; per mood " +
          ", ".join(f"{m}:{c}" for m, c in c7.items()))

    if small_talk:
        with open(small_talk, "rb") as f:
            data = f.read()
        if b"\r" in data or not data.endswith(b"\n"):
            problems.append(f"{small_talk}: want LF line ends, the last line included")
        lines = data.decode("utf-8").split("\n")[:-1]
        matched = 0
        for i, line in enumerate(lines, 1):
            entry = line.strip() or " "
            mood = guess_mood(entry, keywords)
            if mood is None:
                problems.append(f"{small_talk}:{i}: {line!r} hits keywords of two moods")
                continue
            n, rec = text_passes(entry, ordered, mood, threshold, [True] * 8)
            chance = sum(w for (k, r), w in match_outcomes(entry, ordered, mood, threshold).items()
                         if r is not None and k <= 6)
            if rec is None or n > 6:
                problems.append(f"{small_talk}:{i}: {line!r} (mood {mood}) finds no phrase "
                                "of its mood")
            else:
                matched += 1
            if verbose:
                print(f"  {line!r} mood {mood} -> pass {n} {rec.phrase if rec else None!r} "
                      f"({chance:.0%} in passes 1-6)")
        print(f"{small_talk}: {len(lines)} lines, {matched} answered by a phrase of their mood")
        if len(lines) != 40:
            problems.append(f"{small_talk}: {len(lines)} lines, want 40")

    for note in notes if verbose else []:
        print("note: " + note)
    for problem in problems:
        print("PROBLEM: " + problem)
    print("all checks passed" if not problems else f"{len(problems)} problems")
    return 0 if not problems else 1


def normalise_base(path):
    with open(path, "rb") as f:
        lines = split_lines(from_cp1251(f.read(), path))
    out = []
    for line in lines:
        if line[:1] == "0" and "||" in line:
            bar = line.index("||")
            line = line[:3] + normalise_phrase(line[3:bar].lower()) + line[bar:]
        out.append(line)
    data = to_cp1251("\n".join(out) + "\n", path)
    work = path + ".work"
    with open(work, "wb") as f:
        f.write(data)
    os.replace(work, path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("file", nargs="?", help="input file (default stdin) or the persona folder")
    ap.add_argument("-o", "--output", help="output file (default stdout)")
    mode = ap.add_mutually_exclusive_group()
    mode.add_argument("--to-utf8", action="store_true", help="convert cp1251 to UTF-8")
    mode.add_argument("--normalise", action="store_true", help="free-order phrases of a base0")
    mode.add_argument("--check", action="store_true", help="check a persona folder")
    ap.add_argument("--small-talk", help="UTF-8 lines a person types, each to be answered")
    ap.add_argument("--verbose", action="store_true")
    args = ap.parse_args()
    try:
        if args.check:
            here = os.path.dirname(os.path.abspath(__file__))
            persona = args.file or os.path.join(here, "..", "persona")
            return check(persona, args.small_talk, args.verbose)
        if args.normalise:
            normalise_base(args.file)
            return 0
        data = open(args.file, "rb").read() if args.file else sys.stdin.buffer.read()
        source = args.file or "stdin"
        if args.to_utf8:
            out = from_cp1251(data, source).encode("utf-8")
        else:
            try:
                text = data.decode("utf-8")
            except UnicodeDecodeError as err:
                raise PersonaError(f"{source}: not UTF-8 at offset {err.start}")
            out = to_cp1251(text, source)
        if args.output:
            with open(args.output + ".work", "wb") as f:
                f.write(out)
            os.replace(args.output + ".work", args.output)
        else:
            sys.stdout.buffer.write(out)
        return 0
    except (PersonaError, OSError) as err:
        print(f"persona_text: {err}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
