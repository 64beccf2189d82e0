#!/usr/bin/env python3
"""varnock-cli render --png through the real command line, with no display
and a toolkit platform that would need one: each picture is read back by a
PNG reader of this script's own (chunks, CRCs, zlib, the five filters), the
VGA looks compared pixel for pixel with the glyphs of the screen font read
here from its PSF file, the modern look checked cell by cell. The program
links no toolkit library. Usage: render_png.py <varnock-cli> <screen font>"""
import gzip
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

FAILURES = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)
    return ok


def read_png(data):
    """(width, height, rows of grey levels), or raises ValueError."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    at, header, idat, ended = 8, None, b"", False
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError("bad CRC in %r" % kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            ended = True
            break
        at += 12 + length
    if header is None or not ended:
        raise ValueError("no IHDR or no IEND")
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError("unexpected format %r" % (header,))
    raw = zlib.decompress(idat)
    stride = width * channels
    if len(raw) != height * (stride + 1):
        raise ValueError("%d bytes of image data for %dx%d" % (len(raw), width, height))
    rows, prior = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prior[i], prior[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            elif kind != 0:
                raise ValueError("filter %d" % kind)
        prior = line
        grey = []
        for x in range(width):
            px = line[x * channels:x * channels + channels]
            if channels >= 3 and not px[0] == px[1] == px[2]:
                raise ValueError("a coloured pixel at %d,%d" % (x, y))
            grey.append(px[0])
        rows.append(grey)
    return width, height, rows


def read_psf(path):
    """(width, height, glyph bit rows, {character: glyph}) of a PSF1/PSF2 font."""
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    table = {}
    if data[:2] == b"\x36\x04":
        count, height, width, size, start = (512 if data[2] & 1 else 256), data[3], 8, data[3], 4
        at = start + count * size
        for glyph in range(count):
            seq = False
            while True:
                (unit,) = struct.unpack("<H", data[at:at + 2])
                at += 2
                if unit == 0xFFFF:
                    break
                seq = seq or unit == 0xFFFE
                if not seq:
                    table.setdefault(chr(unit), glyph)
    else:
        _, _, start, _, count, size, height, width = struct.unpack("<IIIIIIII", data[:32])
        at = start + count * size
        for glyph in range(count):
            end = data.index(b"\xff", at)
            single = data[at:end].split(b"\xfe")[0].decode("utf-8")
            for ch in single:
                table.setdefault(ch, glyph)
            at = end + 1
    row_bytes = (width + 7) // 8
    glyphs = [data[start + g * size:start + (g + 1) * size] for g in range(count)]

    def pixel(glyph, x, y):
        return glyphs[glyph][y * row_bytes + x // 8] & (0x80 >> (x % 8)) != 0
    return width, height, pixel, table


def main():
    cli, font_path = sys.argv[1], sys.argv[2]
    if shutil.which("ldd"):
        linked = subprocess.run(["ldd", cli], capture_output=True, text=True).stdout
        check("libQt" not in linked, "varnock-cli links a toolkit library:\n" + linked)

    # A frame, a line of the blocks and lines that carry into the ninth
    # column, and letters and signs that must not.
    nfo = [b"\xc9\xcd\xcd\xbb", b"\xba\xb0\xdb\xba", b"\xc8\xcd\xcd\xbc", b"Ab_\x99\xfc\xc4\xb3"]
    diz = [b"", b"x"]
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(LC_ALL="C", QT_QPA_PLATFORM="xcb")
    width, height, pixel, table = read_psf(font_path)
    with tempfile.TemporaryDirectory() as tmp:
        for name, lines in (("t.asc", nfo), ("d.asc", diz)):
            with open(os.path.join(tmp, name), "wb") as f:
                f.write(b"".join(line + b"\r\n" for line in lines))
        for look in ("vga", "vga9", "modern"):
            out = os.path.join(tmp, look)
            run = subprocess.run([cli, "render", "--nfo-template", os.path.join(tmp, "t.asc"), "--diz-template",
                                  os.path.join(tmp, "d.asc"), "--out", out, "--force", "--png", "--png-font", look],
                                 capture_output=True, env=env, timeout=120)
            if not check(run.returncode == 0, "%s: exit %d, %r" % (look, run.returncode, run.stderr)):
                continue
            check(run.stderr == b"", "%s: stderr %r" % (look, run.stderr))
            pngs = {}
            for name in (".nfo.png", "file_id.diz.png"):
                try:
                    pngs[name] = read_png(open(os.path.join(out, name), "rb").read())
                except (OSError, ValueError) as e:
                    check(False, "%s %s: %s" % (look, name, e))
            if len(pngs) != 2:
                continue
            w, h, rows = pngs[".nfo.png"]
            dw, dh, _ = pngs["file_id.diz.png"]
            columns = max(len(line) for line in nfo)
            if look == "modern":
                cw, ch = w // columns, h // len(nfo)
                check(w == columns * cw and h == len(nfo) * ch and 6 <= cw < ch, "modern: %dx%d" % (w, h))
                check((dw, dh) == (cw, 2 * ch), "modern DIZ: %dx%d" % (dw, dh))
                check(max(max(r) for r in rows) == 192, "modern: the ink is not light grey")
                for y, line in enumerate(nfo):
                    for x in range(columns):
                        inked = sum(1 for yy in range(y * ch, (y + 1) * ch) for xx in range(x * cw, (x + 1) * cw)
                                    if rows[yy][xx])
                        check((inked > 0) == (x < len(line)), "modern: cell %d,%d has %d inked" % (x, y, inked))
                continue
            cw = width + (1 if look == "vga9" else 0)
            check((w, h) == (columns * cw, len(nfo) * height), "%s: %dx%d" % (look, w, h))
            check((dw, dh) == (cw, 2 * height), "%s DIZ: %dx%d" % (look, dw, dh))
            if (w, h) != (columns * cw, len(nfo) * height):
                continue
            bad = 0
            for y, line in enumerate(nfo):
                for x in range(columns):
                    glyph = table.get(bytes([line[x]]).decode("cp866")) if x < len(line) else None
                    carries = x < len(line) and 0xB0 <= line[x] <= 0xDF
                    for yy in range(height):
                        for xx in range(cw):
                            gx = xx if xx < width else width - 1
                            ink = glyph is not None and (xx < width or carries) and pixel(glyph, gx, yy)
                            bad += rows[y * height + yy][x * cw + xx] != (192 if ink else 0)
            check(bad == 0, "%s: %d pixels differ from the screen font's glyphs" % (look, bad))
    print("%d passed, %d failed" % (1 if not FAILURES else 0, 1 if FAILURES else 0))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
