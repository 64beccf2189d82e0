# Runs a packing command that writes WORK/v.zip and tells when the archive
# was packed: under its temporary name it ends in its end record once
# packing is done, and the test pass reads it from then on, writing nothing.
# The wall time is taken when the command ends (not at the next poll), and
# the archive is looked at every 10 ms from a thread of its own, so that
# watching costs the command under test next to no CPU.
import glob, os, subprocess, threading, time

def ends_in_end_record(path):
    try:
        with open(path, 'rb') as f:
            f.seek(-22, os.SEEK_END)
            return f.read(4) == b'PK\x05\x06'
    except OSError:
        return False

def run_watched(cmd, work, **popen):
    """Wall seconds, seconds until packed (the wall time when never seen),
    exit status and resource usage of one run."""
    packed = None
    done = threading.Event()
    def watch():
        nonlocal packed
        while not done.is_set():
            if any(ends_in_end_record(p) for p in glob.glob(os.path.join(work, '.v.zip.vk-*'))):
                packed = time.monotonic() - start
                return
            done.wait(0.01)
    start = time.monotonic()
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, **popen)
    watcher = threading.Thread(target=watch)
    watcher.start()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    done.set()
    watcher.join()
    return wall, packed if packed is not None else wall, os.waitstatus_to_exitcode(status), usage
