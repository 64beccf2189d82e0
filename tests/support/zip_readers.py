"""Reads back one archive handed over by the tests with readers that share
no code with the program: Python's zipfile, unzip, 7z and bsdtar.

The folder holds manifest.json, which names the archive (path hex, taken
from the folder when relative) and says what to check:
  {"check": "accept", "flags": N, "entries": [[name hex, bytes file], ...]}
      every reader accepts the archive without a warning and gives exactly
      these entries (stored names as the archive holds them), in order;
  {"check": "show", "shown": [UTF-8 name hex, ...]}
      unzip -l, unzip -t, 7z l -slt and bsdtar -tf show these names;
  {"check": "holds", "entries": [[name hex, bytes file], ...]}
      zipfile alone reads exactly these entries, each with its CRC;
  {"check": "python", "script": file, "archives": [path hex, ...],
   "accepted": [output hex, ...]}
      the script, run with the archives as arguments, prints one of these.
Prints what failed and exits 1; prints nothing and exits 0 when all holds.
Usage: zip_readers.py FOLDER
"""
import json
import os
import subprocess
import sys
import zlib

UTF8_FLAG = 0x800
LIMIT = 0xFFFFFFFF


def stored_bytes(info):
    """The name bytes as the archive holds them: UTF-8 under the flag, else
    bytes that zipfile decoded as CP437."""
    if info.flag_bits & UTF8_FLAG:
        return info.orig_filename.encode('utf-8')
    return info.orig_filename.encode('cp437')


def after_zip64(info):
    """The Zip64 field comes first, exactly when a value reaches its 32-bit
    field's limit, and holds both sizes, then the offset when that reaches
    the limit; its entry needs version 4.5. What follows it, or None when
    it is wrong."""
    x = info.extra
    want = []
    if max(info.file_size, info.compress_size, info.header_offset) >= LIMIT:
        want = [info.file_size, info.compress_size] + ([info.header_offset] if info.header_offset >= LIMIT else [])
    if x[:2] != b'\x01\x00':
        return x if not want else None
    n = int.from_bytes(x[2:4], 'little')
    values = [int.from_bytes(x[4 + 8 * i:12 + 8 * i], 'little') for i in range(n // 8)]
    if n != 8 * len(want) or values != want or info.extract_version != 45:
        return None
    return x[4 + n:]


def utf8_name_or_nothing(info):
    """The only other extra field an entry may have: version 1, the CRC-32 of
    the stored name bytes, then that name in UTF-8; a name that is UTF-8
    itself has none."""
    x = after_zip64(info)
    if x is None:
        return False
    if not x:
        return True
    if info.flag_bits & UTF8_FLAG:
        return False
    if len(x) < 9 or x[:2] != b'\x75\x70' or int.from_bytes(x[2:4], 'little') != len(x) - 4 or x[4] != 1:
        return False
    if int.from_bytes(x[5:9], 'little') != zlib.crc32(stored_bytes(info)):
        return False
    try:
        x[9:].decode('utf-8')
    except UnicodeDecodeError:
        return False
    return True


def run(command, env=None):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    return done.returncode, done.stdout.decode('utf-8', 'replace')


def run_apart(command, env=None):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    return done.returncode, done.stdout, done.stderr.decode('utf-8', 'replace')


def utf8_env():
    env = dict(os.environ)
    env['LC_ALL'] = 'C.UTF-8'
    env['LANG'] = 'C.UTF-8'
    return env


def with_zipfile(archive, failures, check):
    """Opens the archive with zipfile, warnings taken as errors, and has
    check(z) look at it once zipfile's own test of every entry passed."""
    import warnings
    import zipfile
    try:
        with warnings.catch_warnings():
            warnings.simplefilter('error')
            z = zipfile.ZipFile(archive)
            bad = z.testzip()
            if bad is not None:
                failures.append('python zipfile: testzip failed at ' + bad)
                return
            check(z)
    except Exception as e:  # a reader that gives up is a failure to report
        failures.append('python zipfile: ' + repr(e))


def check_zipfile(archive, flags, entries, failures):
    def check(z):
        infos = z.infolist()
        if len(infos) != len(entries):
            failures.append('python zipfile: %d entries, expected %d' % (len(infos), len(entries)))
            return
        for info, (name, data) in zip(infos, entries):
            if stored_bytes(info) != name:
                failures.append('python zipfile: name ' + repr(info.orig_filename))
            elif info.flag_bits != flags or not utf8_name_or_nothing(info):
                failures.append('python zipfile: flags or extra field on ' + info.orig_filename)
            elif z.read(info) != data:
                failures.append('python zipfile: bytes differ in ' + info.orig_filename)

    with_zipfile(archive, failures, check)


def check_accept(archive, flags, entries, failures):
    check_zipfile(archive, flags, entries, failures)

    status, output = run(['unzip', '-t', archive])
    if not entries:
        # unzip calls every archive without entries empty, whoever wrote it.
        wanted = 'Archive:  ' + archive + '\nwarning [' + archive + ']:  zipfile is empty\n'
        if status != 1 or output != wanted:
            failures.append('unzip -t (%d): %s' % (status, output))
    elif status != 0 or 'warning' in output.replace(archive, '') or 'No errors detected' not in output:
        failures.append('unzip -t (%d): %s' % (status, output))

    # The archive's own path may hold any word (a test named ...Error...):
    # the readers' verdicts are looked for in what they say besides it.
    status, output = run(['7z', 't', archive])
    said = output.replace(archive, '')
    if status != 0 or 'Everything is Ok' not in said or any(
            word in said for word in ('WARNING', 'Warning', 'ERROR', 'Error')):
        failures.append('7z t (%d): %s' % (status, output))

    # bsdtar turns a UTF-8 name from an entry's extra field into the locale's
    # encoding and skips the entry when it cannot, so it reads in UTF-8.
    status, data, errors = run_apart(['bsdtar', '-xOf', archive], utf8_env())
    if status != 0 or errors != '':
        failures.append('bsdtar -xOf (%d): %s' % (status, errors))
    wanted = b''.join(data for _, data in entries)
    if data != wanted:
        failures.append('bsdtar -xOf gives other bytes (%d vs %d)' % (len(data), len(wanted)))


def check_show(archive, shown, failures):
    listings = [(['unzip', '-l'], '   ', '\n'), (['unzip', '-t'], 'testing: ', ' '), (['7z', 'l', '-slt'], 'Path = ', '\n')]
    for command, before, after in listings:
        status, output = run(command + [archive], utf8_env())
        if status != 0:
            failures.append('%s (%d): %s' % (' '.join(command), status, output))
        for name in shown:
            if before + name + after not in output:
                failures.append('%s does not show %r: %s' % (' '.join(command), name, output))
    _, output = run(['bsdtar', '-tf', archive], utf8_env())
    if output != ''.join(name + '\n' for name in shown):
        failures.append('bsdtar -tf: ' + output)


def check_holds(archive, entries, failures):
    def check(z):
        got = [(i.orig_filename.encode('cp437'), i.CRC, z.read(i)) for i in z.infolist()]
        wanted = [(name, zlib.crc32(data), data) for name, data in entries]
        if got != wanted:
            # Names, CRCs and sizes: the bytes themselves may be megabytes.
            def brief(entries):
                return [(name, crc, len(data)) for name, crc, data in entries]
            failures.append('python zipfile reads %r, expected %r' % (brief(got), brief(wanted)))

    with_zipfile(archive, failures, check)


def check_folder(folder):
    with open(os.path.join(folder, 'manifest.json'), encoding='utf-8') as f:
        manifest = json.load(f)
    def path(hex_text):
        return os.path.join(folder, os.fsdecode(bytes.fromhex(hex_text)))

    archive = path(manifest['archive']) if 'archive' in manifest else None

    def entries():
        result = []
        for name, path in manifest['entries']:
            with open(os.path.join(folder, path), 'rb') as f:
                result.append((bytes.fromhex(name), f.read()))
        return result

    failures = []
    check = manifest['check']
    if check == 'accept':
        check_accept(archive, manifest['flags'], entries(), failures)
    elif check == 'show':
        check_show(archive, [bytes.fromhex(n).decode('utf-8') for n in manifest['shown']], failures)
    elif check == 'holds':
        check_holds(archive, entries(), failures)
    elif check == 'python':
        archives = [path(a) for a in manifest['archives']]
        status, output = run([sys.executable, os.path.join(folder, manifest['script'])] + archives)
        if status != 0 or output.encode('utf-8').hex() not in manifest['accepted']:
            accepted = [bytes.fromhex(a).decode('utf-8', 'replace') for a in manifest['accepted']]
            failures.append('the script printed (%d) %r, expected one of %r' % (status, output, accepted))
    else:
        failures.append('unknown check ' + check)
    return failures


def main():
    failures = check_folder(sys.argv[1])
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main()
