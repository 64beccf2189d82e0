#!/usr/bin/env python3
"""varnock-cli pack stopped by a signal over an archive packed before, a
signal ignored at the start (nohup, a background job) that stays ignored,
a signal that comes only once the archive has its name, and two packs
racing into one archive name, through the real command line.

usage: pack_signals.py VARNOCK_CLI
"""
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zipfile

CLI = sys.argv[1]
FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL:", what)


def pack(folder, archive, files, env):
    return subprocess.Popen([CLI, "pack", "--archive", archive] + files, cwd=folder, env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def leftovers(folder, temp):
    """Temporary archives beside the name, and anything at all in the
    temporary folder: packing writes nothing there."""
    return glob.glob(os.path.join(folder, ".*.zip.*")) + [os.path.join(temp, n) for n in os.listdir(temp)]


def wait_until_well_into(work, name):
    """Until the pack of `name` is well into the big file: its temporary
    archive grows."""
    deadline = time.time() + 60
    while time.time() < deadline:
        siblings = glob.glob(os.path.join(work, "." + name + ".vk-*"))
        if siblings and os.path.getsize(siblings[0]) > 4 << 20:
            return
        time.sleep(0.02)


def interrupted(work, env, temp, signo, code, previous):
    archive = os.path.join(work, "keep.zip")
    if previous:
        first = pack(work, archive, [os.path.join(work, "small.txt")], env)
        first.wait()
        check(first.returncode == 0, "the first pack succeeds")
        with open(archive, "rb") as f:
            before = f.read()
    elif os.path.exists(archive):
        os.remove(archive)
    run = pack(work, archive, [os.path.join(work, "small.txt"), os.path.join(work, "big.bin")], env)
    wait_until_well_into(work, "keep.zip")
    run.send_signal(signo)
    _, err = run.communicate(timeout=60)
    err = err.decode("utf-8", "replace")
    name = signal.Signals(signo).name
    check(run.returncode == code, "%s: exit %d, got %d (%s)" % (name, code, run.returncode, err))
    check(err.count("\n") == 1 and ("interrupted by " + name) in err, "%s: one line: %r" % (name, err))
    check(not leftovers(work, temp), "%s: no temporary file left: %s" % (name, leftovers(work, temp)))
    if previous:
        with open(archive, "rb") as f:
            check(f.read() == before, "%s: the previous archive is kept byte for byte" % name)
        check("was kept" in err, "%s: says the previous archive was kept: %r" % (name, err))
    else:
        # The files go in as one update: stopped half way, none of them do.
        check(not os.path.exists(archive), "%s: no archive where there was none" % name)
        check("no archive was written" in err, "%s: says no archive was written: %r" % (name, err))


def ignored_at_start(work, env, temp, signo):
    """Started with `signo` ignored, as nohup starts it for SIGHUP and a shell
    starts a background job for SIGINT: the signal, sent again and again
    while it packs, stops nothing."""
    archive = os.path.join(work, "ignored.zip")
    name = signal.Signals(signo).name
    run = subprocess.Popen([CLI, "pack", "--archive", archive, os.path.join(work, "small.txt"),
                            os.path.join(work, "big.bin")], cwd=work, env=env, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, preexec_fn=lambda: signal.signal(signo, signal.SIG_IGN))
    sent = 0
    while run.poll() is None:
        run.send_signal(signo)
        sent += 1
        time.sleep(0.05)
    _, err = run.communicate(timeout=60)
    err = err.decode("utf-8", "replace")
    check(sent > 1, "%s ignored: the signal was sent while it packed" % name)
    check(run.returncode == 0 and err == "", "%s ignored: exit 0, got %d (%r)" % (name, run.returncode, err))
    if os.path.exists(archive):
        with zipfile.ZipFile(archive) as z:
            check(z.testzip() is None and z.namelist() == ["small.txt", "big.bin"],
                  "%s ignored: the archive holds both files" % name)
        os.remove(archive)
    else:
        check(False, "%s ignored: the archive is written" % name)
    check(not leftovers(work, temp), "%s ignored: no temporary file left" % name)


def after_its_name(work, env, temp):
    """A signal that comes while the finished archive takes its name (the
    rename held for two seconds by strace) interrupts nothing: the archive
    is whole, one line says so with its path, and the exit status is the
    packing's own."""
    if not shutil.which("strace") or subprocess.run(["strace", "-o", os.devnull, "true"]).returncode != 0:
        print("SKIP: after its name: strace cannot trace here")
        return
    archive = os.path.join(work, "named.zip")
    log = os.path.join(work, "strace.log")  # the temporary folder must stay empty
    # The leak checker of a sanitized build cannot work under a tracer.
    traced = dict(env, ASAN_OPTIONS=(env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":"))
    run = subprocess.Popen(["strace", "-f", "-o", log, "-e", "trace=rename,renameat,renameat2", "-e",
                            "inject=rename,renameat,renameat2:delay_exit=2000000", CLI, "pack", "--archive",
                            archive, os.path.join(work, "small.txt")],
                           cwd=work, env=traced, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    deadline = time.time() + 60
    while time.time() < deadline and not os.path.exists(archive):
        time.sleep(0.02)
    # The rename is done and held: the packer is strace's one child.
    with open("/proc/%d/task/%d/children" % (run.pid, run.pid)) as f:
        children = f.read().split()
    check(len(children) == 1, "after its name: one packer under strace: %s" % children)
    if children:
        os.kill(int(children[0]), signal.SIGHUP)
    _, err = run.communicate(timeout=60)
    err = err.decode("utf-8", "replace")
    line = 'varnock-cli pack: SIGHUP came once the archive was done: "%s" is written whole and tested.\n' % archive
    check(run.returncode == 0, "after its name: exit 0, got %d (%r)" % (run.returncode, err))
    check(err == line, "after its name: one line that the archive is whole: %r" % err)
    with zipfile.ZipFile(archive) as z:
        check(z.testzip() is None and z.namelist() == ["small.txt"], "after its name: the archive is whole")
    check(not leftovers(work, temp), "after its name: no temporary file left")
    os.remove(archive)
    os.remove(log)


def finished_meanwhile(work, env, temp):
    """A pack stopped after another run packed the same name and finished
    leaves that run's archive where it is."""
    archive = os.path.join(work, "both.zip")
    stopped = pack(work, archive, [os.path.join(work, "small.txt"), os.path.join(work, "big.bin")], env)
    wait_until_well_into(work, "both.zip")
    finished = pack(work, archive, [os.path.join(work, "small.txt")], env)
    _, err = finished.communicate(timeout=60)
    check(finished.returncode == 0, "the other run finishes: %s" % err)
    with open(archive, "rb") as f:
        theirs = f.read()
    stopped.send_signal(signal.SIGINT)
    _, err = stopped.communicate(timeout=60)
    check(stopped.returncode == 130, "the stopped run exits 130: %s" % err)
    check(os.path.exists(archive), "the archive the other run finished is still there")
    if os.path.exists(archive):
        with open(archive, "rb") as f:
            check(f.read() == theirs, "the archive the other run finished is kept byte for byte")
    check(not leftovers(work, temp), "finished meanwhile: no temporary file left")
    if os.path.exists(archive):
        os.remove(archive)


def killed(work, env, temp):
    """A killed pack leaves its temporary file; the next pack of the name
    removes it and nothing else."""
    archive = os.path.join(work, "killed.zip")
    backup = os.path.join(work, ".killed.zip.backup")
    with open(backup, "w") as f:
        f.write("the user's own\n")
    run = pack(work, archive, [os.path.join(work, "big.bin")], env)
    wait_until_well_into(work, "killed.zip")
    run.kill()
    run.communicate(timeout=60)
    left = glob.glob(os.path.join(work, ".killed.zip.vk-*"))
    check(len(left) == 1, "the killed pack left its temporary file: %s" % left)
    again = pack(work, archive, [os.path.join(work, "small.txt")], env)
    _, err = again.communicate(timeout=60)
    check(again.returncode == 0, "the next pack succeeds: %s" % err)
    check(not glob.glob(os.path.join(work, ".killed.zip.vk-*")), "the next pack removed what the killed one left")
    with open(backup) as f:
        check(f.read() == "the user's own\n", "a file of another form stays")
    for name in [backup, archive] + glob.glob(os.path.join(work, ".killed.zip.*")):
        if os.path.exists(name):
            os.remove(name)


def racing(work, env, temp):
    archive = os.path.join(work, "race.zip")
    runs = [pack(work, archive, [os.path.join(work, "small.txt"), os.path.join(work, "mid.bin")], env)
            for _ in range(2)]
    for run in runs:
        _, err = run.communicate(timeout=120)
        check(run.returncode == 0, "racing packs both succeed: %s" % err)
    with zipfile.ZipFile(archive) as z:
        check(z.testzip() is None and z.namelist() == ["small.txt", "mid.bin"], "the last one wins, whole")
    check(not leftovers(work, temp), "racing: no temporary file left")


def main():
    with tempfile.TemporaryDirectory() as work, tempfile.TemporaryDirectory() as temp:
        env = dict(os.environ, TMPDIR=temp, LC_ALL="C.UTF-8")
        with open(os.path.join(work, "small.txt"), "w") as f:
            f.write("small\n")
        with open(os.path.join(work, "big.bin"), "wb") as f:
            f.write(os.urandom(96 << 20))
        with open(os.path.join(work, "mid.bin"), "wb") as f:
            f.write(os.urandom(6 << 20))
        for signo, code in ((signal.SIGINT, 130), (signal.SIGTERM, 143), (signal.SIGHUP, 129)):
            interrupted(work, env, temp, signo, code, previous=True)
        interrupted(work, env, temp, signal.SIGINT, 130, previous=False)
        for signo in (signal.SIGHUP, signal.SIGINT):
            ignored_at_start(work, env, temp, signo)
        after_its_name(work, env, temp)
        finished_meanwhile(work, env, temp)
        killed(work, env, temp)
        racing(work, env, temp)
    if FAILURES:
        print("%d failure(s)" % len(FAILURES))
        return 1
    print("all signal and race checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
