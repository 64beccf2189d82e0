#!/usr/bin/env python3
# Folders of small text files for the small-file benchmarks, made from the
# licence texts every Debian machine has with one random sequence from a
# fixed seed: the same arguments make the same bytes.
#   files.py SEED FOLDER:COUNT:LOW:HIGH...
# Each FOLDER (which must not exist) gets COUNT files, n0000.txt on, of LOW
# to HIGH bytes, in the order given. The window's release is
#   files.py 21 WORK/window:3000:2000:9000
import glob, os, random, sys

rng = random.Random(int(sys.argv[1]))

# Text-like: runs of lines of the licence texts from a random place, with
# now and then a version line, as release notes and docs read.
lines = [line.rstrip() + b'\r\n'
         for path in sorted(glob.glob('/usr/share/common-licenses/*'))
         if os.path.isfile(path) and not os.path.islink(path)
         for line in open(path, 'rb').read().split(b'\n')]


def text(size):
    out = bytearray()
    while len(out) < size:
        start = rng.randrange(len(lines))
        out += b''.join(lines[start:start + rng.randint(3, 40)])
        if rng.random() < 0.3:
            out += b'Version %d.%d build %d\r\n' % (rng.randint(1, 9), rng.randint(0, 20), rng.randint(1000, 99999))
    return bytes(out[:size])


for request in sys.argv[2:]:
    folder, count, low, high = request.rsplit(':', 3)
    os.makedirs(folder)
    for i in range(int(count)):
        with open(os.path.join(folder, 'n%04d.txt' % i), 'wb') as f:
            f.write(text(rng.randint(int(low), int(high))))
