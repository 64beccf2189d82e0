# Runs a packing command that writes WORK/v.zip and tells when the archive
# was packed: under its temporary name it ends in its end record once
# packing is done, and the test pass reads it from then on, writing nothing.
# The wall time is taken when the command ends (not at the next poll), and
# the archive is looked at every 10 ms from a thread of its own, so that
# watching costs the command under test next to no CPU.
#
# The peak memory is the command's own, as GNU time reports it: a child
# forked from this Python process starts from Python's pages, and its
# ru_maxrss here would be at least Python's size (15 MiB with thousands of
# names in hand) whatever the command itself used.
import glob, os, subprocess, threading, time

TIME = '/usr/bin/time'

def with_peak(cmd, work):
    """cmd run under GNU time, and the file where its peak KiB will be."""
    if not os.access(TIME, os.X_OK):
        raise SystemExit('bench: GNU time (%s) missing' % TIME)
    record = os.path.join(work, 'peak-kib')
    return [TIME, '-f', '%M', '-o', record] + list(cmd), record

def peak_of(record):
    """The peak KiB GNU time wrote; its last line, after any line on the
    command's exit status."""
    with open(record) as f:
        return int(f.read().split()[-1])

def measure(cmd, work, **popen):
    """Wall seconds, CPU seconds (user + system, the command's children
    included), peak KiB and exit status of one run."""
    timed, record = with_peak(cmd, work)
    start = time.monotonic()
    proc = subprocess.Popen(timed, **popen)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    return wall, usage.ru_utime + usage.ru_stime, peak_of(record), os.waitstatus_to_exitcode(status)

def ends_in_end_record(path):
    try:
        with open(path, 'rb') as f:
            f.seek(-22, os.SEEK_END)
            return f.read(4) == b'PK\x05\x06'
    except OSError:
        return False

def run_watched(cmd, work, **popen):
    """Wall seconds, seconds until packed (the wall time when never seen),
    exit status, resource usage and peak KiB of one run."""
    packed = None
    done = threading.Event()
    def watch():
        nonlocal packed
        while not done.is_set():
            if any(ends_in_end_record(p) for p in glob.glob(os.path.join(work, '.v.zip.vk-*'))):
                packed = time.monotonic() - start
                return
            done.wait(0.01)
    timed, record = with_peak(cmd, work)
    start = time.monotonic()
    proc = subprocess.Popen(timed, stdout=subprocess.DEVNULL, **popen)
    watcher = threading.Thread(target=watch)
    watcher.start()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    done.set()
    watcher.join()
    return wall, packed if packed is not None else wall, os.waitstatus_to_exitcode(status), usage, peak_of(record)
