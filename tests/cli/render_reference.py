#!/usr/bin/env python3
"""Renders random templates and project files with varnock-cli and with a
second, deliberately literal implementation of the substitution rules (work
list with one insertion at a time, every rule step as written), and compares
the bytes. Usage: render_reference.py <varnock-cli> [rounds]"""
import os
import random
import subprocess
import sys
import tempfile

LIMIT = 100000


def find(line, p):
    i = line.find(p)
    return 0 if i < 0 else i + 1


def remove_at(line, c, k):
    if not line or c < 1 or c > len(line) or k <= 0:
        return line
    k = min(k, len(line) - c + 1)
    return line[:c - 1] + line[c - 1 + k:]


def insert_at(line, c, v):
    if not v:
        return line
    c = max(1, min(c, len(line) + 1))
    return line[:c - 1] + v + line[c - 1:]


def replace_all(text, search, repl):
    return text if not search or not text else text.replace(search, repl)


def split_lines(data):
    data = data.split(b"\0")[0]
    lines, start, i = [], 0, 0
    while i < len(data):
        c = data[i:i + 1]
        if c in (b"\r", b"\n"):
            lines.append(data[start:i])
            if c == b"\r" and data[i + 1:i + 2] == b"\n":
                i += 1
            start = i + 1
        i += 1
    if start < len(data):
        lines.append(data[start:])
    return lines


BLANKS = b" \t\x0b\x0c"


def memo_lines(text, wraps):
    """A long line breaks after a run of blanks whose word before it ends
    within 77 columns; the run hangs on the line and is cut at column 77."""
    out = []
    for line in split_lines(text):
        while wraps and len(line) > 77:
            cut = 0
            for end in range(1, len(line) + 1):
                if line[end - 1] not in BLANKS or (end < len(line) and line[end] in BLANKS):
                    continue
                start = len(line[:end].rstrip(BLANKS))
                if 0 < start <= 77:
                    cut = end
            cut = cut or 77
            out.append(line[:cut][:77])
            line = line[cut:]
            if not line:
                break
        else:
            out.append(line)
    return out


def recode(value):
    table = list(range(128)) + [0x7F] * 128
    for b in range(0xC0, 0x100):
        table[b] = b - 0xC0 + 0x80 if b < 0xF0 else b - 0xF0 + 0xE0
    for src, dst in [(0xA8, 0xF0), (0xB8, 0xF1), (0xAA, 0xF2), (0xBA, 0xF3), (0xAF, 0xF4), (0xBF, 0xF5),
                     (0xA1, 0xF6), (0xA2, 0xF7), (0xB0, 0xF8), (0x95, 0xF9), (0xB7, 0xFA), (0xB9, 0xFC),
                     (0xA4, 0xFD)]:
        table[src] = dst
    return bytes(table[b] for b in value)


class Fail(Exception):
    pass


def render(template, kind, rec, cp866):
    conv = (lambda v: recode(v)) if cp866 else (lambda v: v)
    same = lambda v: v
    if kind == "nfo":
        table = [("A", "centre", rec["A"], conv), ("Y", "centre", rec["Y"], conv), ("U", "centre", rec["U"], conv)]
        table += [(k, "over", rec[k], conv) for k in "TSCPREO"]
        table += [("D", "over", rec["D"], same), ("Z", "over", rec["Z"], same)]
        table += [(k, "block", rec[k], conv) for k in "NIMG"]
    else:
        table = [("A", "over", rec["A"], conv), ("Y", "over", rec["Y"], conv), ("R", "over", rec["R"], conv),
                 ("D", "over", rec["D"], same)]
    work = list(template)
    if len(work) > LIMIT:
        raise Fail()
    i = 0
    while i < len(work):
        for letter, rule, value, cv in table:
            P = b"{" + letter.encode() + b"}"
            if rule == "block":
                if not value > b" ":
                    continue
            elif not value and letter != "D":
                continue
            line = work[i]
            p = find(line, P)
            if p == 0:
                continue
            L = len(value)
            if rule == "over":
                line = remove_at(line, p + 3, L - 3)
                work[i] = replace_all(line, P, cv(value))
            elif rule == "centre":
                c = 40 - L // 2
                line = remove_at(line, c, L)
                line = insert_at(line, c, cv(value))
                work[i] = replace_all(line, P, b"   ")
            else:
                F = memo_lines(value, letter != "M")
                n = len(F)
                for j in range(n + 1):
                    S = work[i]
                    work[i] = replace_all(S, P, b"   ")
                    if j < n:
                        work.insert(i + 1 + j, S)
                        if len(work) > LIMIT:
                            raise Fail()
                    G = F[j] if j < n else b""
                    S = insert_at(remove_at(S, p, len(G)), p, cv(G))
                    if i + 1 + j >= len(work):
                        raise Fail()
                    work[i + 1 + j] = S
        i += 1
    return work


def ini_value(stored):
    v = stored.strip(b" \t")
    if len(v) >= 2 and v[:1] in (b'"', b"'") and v[-1:] == v[:1]:
        v = v[1:-1]
    return v


PIECES = [b"{A}", b"{Y}", b"{U}", b"{T}", b"{S}", b"{C}", b"{P}", b"{R}", b"{E}", b"{O}", b"{D}", b"{Z}",
          b"{N}", b"{I}", b"{M}", b"{G}", b"{a}", b"{", b"}", b" ", b"  ", b"x", b"word", b"\xba", b"\xcd\xcd",
          b"\xc0\xe0", b"\xa8", b"\x95", b"\xb2", b"\t", b"'", b'"']
SINGLE = [p for p in PIECES if p not in (b"{N}", b"{I}", b"{M}", b"{G}")]
KEYS = [("Application", "A"), ("Copyright", "Y"), ("URL", "U"), ("Team Name", "T"), ("Supplied", "S"),
        ("Cracked", "C"), ("Packaged", "P"), ("Release Type", "R"), ("Protection", "E"), ("OS", "O"),
        ("Release size", "Z"), ("Suffix", None), ("Release filename", None), ("Release filename type", None)]


def text(rng, pieces, most):
    return b"".join(rng.choice(pieces) for _ in range(rng.randrange(most)))


def long_line(rng):
    """Lines past the wrap width: words of random length, or none at all."""
    if rng.random() < 0.2:
        return b"z" * rng.randrange(78, 200)
    words = [b"a", b"bb", b"ccc", b"dddd", b"eeeeeeeee", b"\xc0\xe0"]
    return b" ".join(rng.choice(words) for _ in range(rng.randrange(20, 60)))


def main():
    cli = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 150
    rng = random.Random(1213)
    mismatches = 0
    with tempfile.TemporaryDirectory() as tmp:
        for n in range(rounds):
            rec, lines = {}, [b"[Release Information]"]
            for key, letter in KEYS:
                stored = text(rng, SINGLE, 6) if rng.random() < 0.9 else b"x" * rng.randrange(60, 120)
                if letter is None:
                    stored = b"sfx%d" % n if key == "Suffix" else stored
                lines.append(key.encode() + b"=" + stored)
                if letter:
                    rec[letter] = ini_value(stored)
            lines.append(b"Release Date=%02d/%02d/%04d" % (rng.randrange(1, 13), rng.randrange(1, 29),
                                                          rng.randrange(1990, 2030)))
            rec["D"] = lines[-1].split(b"=", 1)[1]
            multi = {}
            for key, letter, section in [("Release iNFO", "N", 0), ("Installation", "I", 0), ("Members", "M", 1),
                                         ("Greetings", "G", 1)]:
                parts = [text(rng, SINGLE, 8) if rng.random() < 0.8 else long_line(rng) for _ in
                         range(rng.randrange(0, 4))]
                stored = b"{#}".join(parts) + (b"{#}" if rng.random() < 0.5 else b"")
                multi[letter] = (key, section, stored)
            for letter in "NI":
                key, _, stored = multi[letter]
                lines.append(key.encode() + b"=" + stored)
            lines.append(b"[Team Info]")
            for letter in "MG":
                key, _, stored = multi[letter]
                lines.append(key.encode() + b"=" + stored)
            for letter, (_, _, stored) in multi.items():
                # Each "{#}" is a line break, the final one too, and no more.
                rec[letter] = ini_value(stored).replace(b"{#}", b"\r\n")
            proj = os.path.join(tmp, "p.vkp")
            with open(proj, "wb") as f:
                f.write(b"\r\n".join(lines) + b"\r\n")
            nfo_t = [text(rng, PIECES, 10) for _ in range(rng.randrange(0, 14))]
            diz_t = [text(rng, PIECES, 8) for _ in range(rng.randrange(0, 8))]
            for name, tpl in (("t.asc", nfo_t), ("d.asc", diz_t)):
                with open(os.path.join(tmp, name), "wb") as f:
                    f.write(b"".join(l + b"\r\n" for l in tpl))
            cp866 = rng.random() < 0.5
            out = os.path.join(tmp, "out%d" % n)
            os.mkdir(out)
            run = subprocess.run([cli, "render", "--project", proj, "--nfo-template", os.path.join(tmp, "t.asc"),
                                  "--diz-template", os.path.join(tmp, "d.asc"), "--charset",
                                  "cp866" if cp866 else "cp1251", "--out", out],
                                 capture_output=True, env=dict(os.environ, LC_ALL="C"))
            for kind, tpl, fname in (("nfo", nfo_t, b"sfx%d.nfo" % n), ("diz", diz_t, b"file_id.diz")):
                path = os.path.join(out.encode(), fname)
                try:
                    expected = b"".join(l + b"\r\n" for l in render(tpl, kind, rec, cp866))
                except Fail:
                    expected = None
                got = open(path, "rb").read() if os.path.exists(path) else None
                if got != expected:
                    mismatches += 1
                    print("round %d %s differs (exit %d)\n template: %r\n expected: %r\n got:      %r"
                          % (n, kind, run.returncode, tpl, expected, got))
    print("%d rounds, %d mismatches" % (rounds, mismatches))
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
