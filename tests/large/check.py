"""Checks one archive written by `varnock-cli pack` against its sources.

Usage: check.py ARCHIVE SOURCE_FOLDER COUNT [--offset-past-4g]

Python's zipfile lists and tests every entry (CRC-32 and size); each entry
is compared with its source file (bytes for small files, size and CRC-32
streamed for large ones); each local header must agree with the central
one, its Zip64 field included; a central Zip64 field holds both sizes,
then the offset when that reaches the limit; the Zip64 end record must be
there exactly when the end record cannot hold the count, size or offset or
an entry carries a Zip64 field, and say it was made on the entries' system.
"""
import os
import struct
import sys
import zipfile
import zlib

LIMIT = 0xFFFFFFFF


def crc_of(path):
    crc = 0
    with open(path, 'rb') as f:
        while True:
            block = f.read(1 << 24)
            if not block:
                return crc
            crc = zlib.crc32(block, crc)


def zip64_field(extra):
    at = 0
    while at + 4 <= len(extra):
        ident, size = struct.unpack_from('<HH', extra, at)
        if ident == 1:
            return extra[at + 4:at + 4 + size]
        at += 4 + size
    return None


def fail(message):
    sys.exit('FAIL ' + message)


def main():
    archive, folder, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    want_far = '--offset-past-4g' in sys.argv[4:]
    z = zipfile.ZipFile(archive)
    infos = z.infolist()
    if len(infos) != count:
        fail('%d entries, expected %d' % (len(infos), count))
    bad = z.testzip()
    if bad is not None:
        fail('testzip failed at ' + bad)
    farthest = 0
    any_zip64 = False
    with open(archive, 'rb') as raw:
        for info in infos:
            source = os.path.join(folder, info.filename)
            if info.file_size != os.path.getsize(source):
                fail('size of ' + info.filename)
            if info.file_size < (1 << 20):
                if z.read(info) != open(source, 'rb').read():
                    fail('bytes of ' + info.filename)
            elif info.CRC != crc_of(source):
                fail('CRC-32 of ' + info.filename)
            farthest = max(farthest, info.header_offset)
            raw.seek(info.header_offset)
            local = raw.read(30)
            (sig, needed, _, _, _, _, _, csize, usize, nlen, xlen) = struct.unpack('<IHHHHHIIIHH', local)
            if sig != 0x04034b50:
                fail('no local header for ' + info.filename)
            raw.seek(nlen, 1)
            field = zip64_field(raw.read(xlen))
            if field is not None:
                if (csize, usize) != (LIMIT, LIMIT) or len(field) != 16:
                    fail('local Zip64 field of ' + info.filename)
                if struct.unpack('<QQ', field) != (info.file_size, info.compress_size):
                    fail('local Zip64 sizes of ' + info.filename)
            elif (csize, usize) != (info.compress_size, info.file_size):
                fail('local sizes of ' + info.filename)
            central = zip64_field(info.extra)
            if max(info.file_size, info.compress_size, info.header_offset) >= LIMIT:
                want = [info.file_size, info.compress_size]
                if info.header_offset >= LIMIT:
                    want.append(info.header_offset)
                if central is None or list(struct.unpack('<%dQ' % (len(central) // 8), central)) != want:
                    fail('central Zip64 field of ' + info.filename)
            elif central is not None:
                fail('central Zip64 field where none is needed on ' + info.filename)
            zip64 = field is not None or central is not None
            any_zip64 = any_zip64 or zip64
            if zip64 != (needed == 45) or info.extract_version != needed:
                fail('version needed %d of %s' % (needed, info.filename))
    if want_far and farthest < (1 << 32):
        fail('no entry starts past 4 GiB')
    with open(archive, 'rb') as raw:
        raw.seek(-22, 2)
        end = raw.read(22)
        raw.seek(-42, 2)
        locator = raw.read(4)
    entries, size, offset = struct.unpack_from('<HII', end, 10)
    needs = len(infos) >= 0xFFFF or size == LIMIT or offset == LIMIT or any_zip64
    if needs != (locator == b'PK\x06\x07'):
        fail('Zip64 end record where none is needed, or none where it is')
    if needs:
        with open(archive, 'rb') as raw:
            raw.seek(-42 + 8, 2)
            (at,) = struct.unpack('<Q', raw.read(8))
            raw.seek(at)
            record = raw.read(56)
        made_by = infos[0].create_system << 8 | 45
        if record[:4] != b'PK\x06\x06' or struct.unpack_from('<HH', record, 12) != (made_by, 45):
            fail('Zip64 end record at %d: version made by or needed' % at)
    print('ok: %d entries, farthest local header at %d, Zip64 end record: %s' % (len(infos), farthest, needs))


main()
