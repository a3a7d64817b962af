#!/usr/bin/env python3
"""Persona text files: Windows-1251 with CR LF, written from UTF-8 and back.

  persona_text.py [FILE] [-o OUT]            UTF-8 (stdin or FILE) -> cp1251 CR LF
  persona_text.py --to-utf8 [FILE] [-o OUT]  cp1251 -> UTF-8 LF

The persona's files are checked with the programs' own rules by
talven-check-persona (built with the programs), which also puts the
free-order phrases of a training base in their sorted form.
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


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("file", nargs="?", help="input file (default stdin)")
    ap.add_argument("-o", "--output", help="output file (default stdout)")
    ap.add_argument("--to-utf8", action="store_true", help="convert cp1251 to UTF-8")
    args = ap.parse_args()
    try:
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
