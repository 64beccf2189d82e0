#!/usr/bin/env python3
# The window's Pack it! on 3,000 small files against zip -9 of the same
# files: seven pairs, Varnock then zip -9, each pair's ratio of wall times,
# their median and their spread (lowest to highest), next to the target.
#   timing.py pack BUILD WORK   PackRelease as the window calls it, without
#                               the window (window_pack_bench)
#   timing.py real BUILD WORK   the Qt window on $DISPLAY (a real X server
#                               with a window manager): from the Return sent
#                               to the file chooser holding the 3,000 names
#                               until the "Information" box is mapped,
#                               polled every 20 ms
# WORK is an empty scratch folder.
import os, shutil, statistics, subprocess, sys, time

PAIRS = 7
TARGET = 0.8
mode, build, work = sys.argv[1:4]
files_py = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'files.py')


def run(cmd, cwd, env=None):
    """Wall and CPU (user + system) seconds of one run that must succeed."""
    start = time.monotonic()
    proc = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit('%s failed' % cmd[0])
    return wall, usage.ru_utime + usage.ru_stime


def make_files(folder):
    """The release: 3,000 text files of 2 to 9 KB in `folder`, and their names."""
    subprocess.run([sys.executable, files_py, '21', folder + ':3000:2000:9000'], check=True)
    os.sync()
    return sorted(os.listdir(folder))


def remove(path):
    if os.path.exists(path):
        os.remove(path)


def report(label, ours, theirs):
    """Prints each pair and the median and spread of their ratios."""
    ratios = [o / t for o, t in zip(ours, theirs)]
    print(label)
    for i, (o, t, r) in enumerate(zip(ours, theirs, ratios), 1):
        print('  pair %d: varnock %.3f s, zip -9 %.3f s, ratio %.3f' % (i, o, t, r))
    median = statistics.median(ratios)
    print('  ratio median %.3f, spread %.3f-%.3f (varnock median %.3f s, zip -9 median %.3f s)'
          % (median, min(ratios), max(ratios), statistics.median(ours), statistics.median(theirs)))
    print('  %-34s %-10s target <= %s  %s' % ('wall / zip -9 wall (median of pairs)', '%.3f' % median, TARGET,
                                              'ok' if median <= TARGET else 'MISSED'))
    print('  load: %s' % open('/proc/loadavg').read().split(' ', 3)[:3])


def zip_run(folder, names):
    archive = os.path.join(work, 'z.zip')
    remove(archive)
    wall, _ = run(['zip', '-9', '-D', '-q', archive] + names, folder)
    remove(archive)
    return wall


def bench_pack():
    folder = os.path.join(work, 'window')
    names = make_files(folder)
    made = os.path.join(folder, 'Bench_Release_Files-xyz.zip')
    ours, theirs = [], []
    for _ in range(PAIRS):
        remove(made)
        ours.append(run([os.path.join(build, 'bin', 'window_pack_bench'), folder], folder)[0])
        remove(made)
        theirs.append(zip_run(folder, names))
    report("the window's Pack it! through PackRelease: 3,000 files of 2-9 KB, %d cores" % os.cpu_count(), ours,
           theirs)


def xdotool(*args, check=True):
    return subprocess.run(['xdotool'] + list(args), capture_output=True, text=True, check=check).stdout.split()


def geometry(window):
    """Width and height of a window."""
    words = xdotool('getwindowgeometry', window)
    width, height = words[words.index('Geometry:') + 1].split('x')
    return int(width), int(height)


def visible(name):
    return xdotool('search', '--onlyvisible', '--name', '^%s$' % name, check=False)


def wait_for(name, present=True, limit=30.0, step=0.02):
    """Polls every `step` seconds until a window `name` is mapped (or gone)."""
    until = time.monotonic() + limit
    while time.monotonic() < until:
        if bool(visible(name)) == present:
            return time.monotonic()
        time.sleep(step)
    if os.environ.get('VARNOCK_BENCH_SHOTS'):
        subprocess.run(['import', '-window', 'root', os.path.join(os.environ['VARNOCK_BENCH_SHOTS'], 'failed.png')])
    sys.exit('bench/window: the window "%s" %s' % (name, 'never came' if present else 'never went'))


def bench_real():
    # The window runs from a copy beside its data, so that its settings and
    # its Output folder, which holds the files, are this run's own.
    app = os.path.join(work, 'app')
    os.makedirs(app)
    shutil.copy2(os.path.join(build, 'bin', 'varnock'), app)
    for sub in ('Data', 'Templates', 'Projects'):
        shutil.copytree(os.path.join(os.path.dirname(files_py), '..', '..', 'assets', sub), os.path.join(app, sub))
    folder = os.path.join(app, 'Output')
    names = make_files(folder)
    # The folder is opened after the box; nothing is to start meanwhile.
    shim = os.path.join(work, 'shim')
    os.makedirs(shim)
    with open(os.path.join(shim, 'xdg-open'), 'w') as f:
        f.write('#!/bin/sh\nexit 0\n')
    os.chmod(os.path.join(shim, 'xdg-open'), 0o755)
    env = dict(os.environ, QT_QPA_PLATFORM='xcb', PATH=shim + ':' + os.environ['PATH'])
    window = subprocess.Popen([os.path.join(app, 'varnock'), os.path.join(app, 'Projects', 'sample.vkp')], cwd=app,
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        ours, theirs = [], []
        main = None
        until = time.monotonic() + 30
        while not main and time.monotonic() < until:
            main = xdotool('search', '--onlyvisible', '--pid', str(window.pid), check=False)
            time.sleep(0.2)
        if not main:
            sys.exit('bench/window: the window never came')
        time.sleep(1)
        # "5. Pack it!" on the tool bar, the seventh button.
        pack = [os.environ.get('VARNOCK_PACK_X', '438'), os.environ.get('VARNOCK_PACK_Y', '21')]
        for _ in range(PAIRS):
            for made in os.listdir(folder):
                if made.endswith('.zip'):
                    remove(os.path.join(folder, made))
            xdotool('mousemove', '--window', main[0], *pack, 'click', '1')
            wait_for('Select files for archivation')
            time.sleep(0.5)
            # The release files' filter hides .txt files: "All files" in the
            # type box under the name box shows them.
            chooser = xdotool('getactivewindow')[0]
            width, height = geometry(chooser)
            xdotool('mousemove', '--window', chooser, str(width // 2), str(height - 24), 'click', '1')
            time.sleep(0.5)
            xdotool('key', 'Down', 'Return')
            time.sleep(1.5)
            # A click on a name in the list, then every name selected: the
            # name box holds them all, quoted.
            xdotool('mousemove', '--window', chooser, str(width * 6 // 10), str(height * 4 // 10), 'click', '1')
            time.sleep(0.3)
            xdotool('key', 'ctrl+a')
            time.sleep(1.5)
            if os.environ.get('VARNOCK_BENCH_SHOTS'):
                # What the chooser held when Return was sent, to look at.
                subprocess.run(['import', '-window', 'root', os.path.join(os.environ['VARNOCK_BENCH_SHOTS'],
                                                                           'chooser-%d.png' % len(ours))])
            start = time.monotonic()
            xdotool('key', 'Return')
            ours.append(wait_for('Information') - start)
            if not any(made.endswith('.zip') for made in os.listdir(folder)):
                sys.exit('bench/window: the box came, but no archive')
            xdotool('key', 'Return')
            wait_for('Information', present=False)
            time.sleep(0.3)
            theirs.append(zip_run(folder, names))
        report("the window's Pack it! in the real window: Return in the chooser to the box, 3,000 files of 2-9 KB, "
               '%d cores' % os.cpu_count(), ours, theirs)
    finally:
        window.terminate()
        window.wait()


bench_pack() if mode == 'pack' else bench_real()
