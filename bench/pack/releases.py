#!/usr/bin/env python3
# The releases the packing benchmarks pack, made from what every Debian
# machine has (the licence texts in /usr/share/common-licenses, the
# libraries the build needs), with a fixed seed: text-like and binary-like.
#   releases.py WORK [small] [mixed] [big]   (default: all three)
# writes WORK/small, WORK/mixed and WORK/big, which must exist.
import glob, os, random, sys
work = sys.argv[1]
kinds = sys.argv[2:] or ['small', 'mixed', 'big']
libdir = '/usr/lib/x86_64-linux-gnu'
rng = random.Random(1)

# Text-like: paragraphs of the licence texts in a shuffled order, with
# version lines and numbers between them, as release notes and docs read.
paragraphs = []
for path in sorted(glob.glob('/usr/share/common-licenses/*')):
    if os.path.isfile(path) and not os.path.islink(path):
        with open(path, 'rb') as f:
            paragraphs += [p for p in f.read().split(b'\n\n') if p.strip()]
def text(size):
    out, n = [], 0
    while n < size:
        piece = rng.choice(paragraphs) + b'\r\n\r\n'
        if rng.random() < 0.3:
            piece = b'Version %d.%d.%d build %d\r\n' % (rng.randint(1, 9), rng.randint(0, 20),
                                                      rng.randint(0, 99), rng.randint(1000, 99999)) + piece
        out.append(piece)
        n += len(piece)
    return b''.join(out)[:size]

# Binary-like: slices of the libraries the build links against.
def library(name):
    paths = sorted(glob.glob(os.path.join(libdir, name)))
    if not paths:
        sys.exit('bench/pack: no %s in %s' % (name, libdir))
    with open(paths[-1], 'rb') as f:
        return f.read()
code = b''.join(library(n) for n in ('libQt6Core.so.6.*', 'libstdc++.so.6.*', 'libc.so.6'))
def binary(size):
    start = rng.randrange(0, len(code) - size)
    return code[start:start + size]

def small_files(folder, count, total):
    # Sizes spread evenly on a log scale from 1 KB to 400 KB, scaled to the total.
    sizes = [int(1000 * 400 ** rng.random()) for _ in range(count)]
    scale = total / sum(sizes)
    for i, size in enumerate(sizes):
        size = max(1, min(400_000, int(size * scale)))
        data = binary(size) if rng.random() < 0.35 else text(size)
        ext = 'bin' if data[:1] != b'' and data[:4].isascii() is False else 'txt'
        with open(os.path.join(folder, 'f%04d.%s' % (i, ext)), 'wb') as f:
            f.write(data)

def mixed_release(mixed):
    for name in ('libQt6Widgets.so.6.*', 'libQt6Gui.so.6.*'):
        path = sorted(glob.glob(os.path.join(libdir, name)))[-1]
        with open(path, 'rb') as src, open(os.path.join(mixed, os.path.basename(path)), 'wb') as dst:
            dst.write(src.read())
    small_files(mixed, 446, 38_000_000 - sum(os.path.getsize(os.path.join(mixed, n)) for n in os.listdir(mixed)))

# The 500 MB file: the largest libraries and text, repeated as needed.
def big_release(folder):
    big = [os.path.join(libdir, n) for s, n in sorted(((os.path.getsize(os.path.join(libdir, n)), n)
           for n in os.listdir(libdir) if '.so' in n and os.path.isfile(os.path.join(libdir, n))), reverse=True)[:12]]
    target, done = 500_000_000, 0
    with open(os.path.join(folder, 'release.bin'), 'wb') as out:
        while done < target:
            for path in big + [None]:
                data = text(20_000_000) if path is None else open(path, 'rb').read()
                data = data[:target - done]
                out.write(data)
                done += len(data)
                if done >= target:
                    break

# The seed is fixed: the same kinds asked for make the same releases.
if 'small' in kinds:
    small_files(os.path.join(work, 'small'), 1217, 25_000_000)
if 'mixed' in kinds:
    mixed_release(os.path.join(work, 'mixed'))
if 'big' in kinds:
    big_release(os.path.join(work, 'big'))
