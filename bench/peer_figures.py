#!/usr/bin/env python3
"""The terminal figures of ZIVIZUZ and of the menu programs a user would
pick instead (dialog, whiptail), measured side by side in one run, each
in its own 80x25 tmux pane, the bytes taken from pipe-pane:

  - bytes per cursor move without scrolling, 6 entries;
  - bytes per cursor move that scrolls, 200 entries whose titles differ
    row to row: moves 61 to 100 down, the same moves for every program;
  - wake-ups per second and CPU while waiting for a key (10 s), summed
    over every thread;
  - whole-process CPU from start to the first screen and out, 10 entries
    (median of several runs), the child's own rusage (started with
    posix_spawn, so no copy of the measuring interpreter is counted);
  - memory per menu entry: the growth of VmHWM from 1,000 to 8,000 entries
    over the 7,000 entries between.

    bench/peer_figures.py [build-dir]

TERM is tmux-256color (no erase or repeat of characters in its terminfo
entry) unless PEER_TERM names another entry tmux can stand for, such as
xterm-256color.

Needs tmux, and dialog and whiptail for the peers (Debian: apt-get install
dialog whiptail); a peer that is not installed is left out. Not part of
the tests: the figures depend on the machine and its load. Every wait
ends on the program's own first screen (its first entry shown), and a
screen that never comes stops the run with what the pane shows."""
import os, shlex, shutil, statistics, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Absolute: the programs start in folders of their own.
BUILD = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, 'build')
ZIVIZUZ = os.path.join(BUILD, 'src', 'zivizuz')
TERM = os.environ.get('PEER_TERM', 'tmux-256color')
SCRATCH = tempfile.mkdtemp(prefix='zivizuz-peers-')
# The counted scroll moves: moves 61 to 100 down a list of 200.
SCROLL_FROM, SCROLL_MOVES = 60, 40

# Runs a command and reports its CPU (ms) into a file. posix_spawn starts
# the child without a copy of this interpreter, so the child's rusage holds
# the program's own work and almost none of the wrapper's.
RUSAGE = os.path.join(SCRATCH, 'rusage.py')
with open(RUSAGE, 'w') as f:
    f.write('import os, shutil, sys\n'
            'pid = os.posix_spawn(shutil.which(sys.argv[2]), sys.argv[2:], os.environ)\n'
            '_, st, ru = os.wait4(pid, 0)\n'
            'open(sys.argv[1], "w").write("%f" % ((ru.ru_utime + ru.ru_stime) * 1000))\n')


class Pane:
    """A program in a tmux server of its own, never attached."""
    count = 0

    def __init__(self, command, cwd, env, pipe=None):
        Pane.count += 1
        self.t = ['tmux', '-L', 'zzpeer%d-%d' % (os.getpid(), Pane.count), '-f', '/dev/null']
        env = dict(env, LANG='C.UTF-8', LC_ALL='C.UTF-8', TERM=TERM)
        exports = ' '.join('%s=%s' % (k, shlex.quote(v)) for k, v in env.items())
        go = os.path.join(SCRATCH, 'go%d' % Pane.count)
        # The program starts once the output is piped.
        script = 'while [ ! -e %s ]; do sleep 0.02; done; cd %s && exec env %s %s' % (
            go, shlex.quote(cwd), exports, command)
        subprocess.run(self.t + ['new-session', '-d', '-x', '80', '-y', '25', 'sh', '-c', script], check=True)
        for opt in (['set', '-s', 'escape-time', '10'], ['set', '-g', 'remain-on-exit', 'on'],
                    ['set', '-g', 'status', 'off']):
            subprocess.run(self.t + opt, capture_output=True)
        if pipe:
            subprocess.run(self.t + ['pipe-pane', '-o', 'cat >> %s' % shlex.quote(pipe)], check=True)
        time.sleep(0.2)
        open(go, 'w').close()

    def keys(self, *names, pause=0.15):
        for k in names:
            subprocess.run(self.t + ['send-keys', k], check=True)
            time.sleep(pause)

    def text(self):
        return subprocess.run(self.t + ['capture-pane', '-p'], capture_output=True, text=True).stdout

    def wait(self, text, secs=10.0):
        """Until text is on the screen; fails the run when it never comes."""
        end = time.time() + secs
        while time.time() < end:
            if text in self.text():
                return
            time.sleep(0.02)
        screen = self.text()
        self.close()
        sys.exit('%r never showed on the screen:\n%s' % (text, screen))

    def dead(self):
        out = subprocess.run(self.t + ['display', '-p', '#{pane_dead}'], capture_output=True, text=True).stdout
        return out.strip() == '1'

    def pid(self):
        return subprocess.run(self.t + ['display', '-p', '#{pane_pid}'], capture_output=True,
                              text=True).stdout.strip()

    def close(self):
        subprocess.run(self.t + ['kill-server'], capture_output=True)


def menu_file(folder, titles):
    """A Shift-JIS menu file (the titles are ASCII) and the drive for it."""
    drive = os.path.join(SCRATCH, folder)
    os.makedirs(drive, exist_ok=True)
    lines = ['* %d entries' % len(titles)]
    for i, title in enumerate(titles):
        lines.append('E%03d  %s' % (i, title))
    with open(os.path.join(drive, 'ZKV.MEN'), 'wb') as f:
        f.write(('\r\n'.join(lines) + '\r\n').encode('ascii'))
    return drive


def peer_command(name, folder, rows, items):
    """A peer's command line; a long one goes through a script file, as
    tmux takes no command of more than a few KiB."""
    command = '%s --menu Pick 22 76 %d %s' % (name, rows, items)
    if len(command) < 4000:
        return command
    script = os.path.join(SCRATCH, '%s-%s.sh' % (name, folder))
    with open(script, 'w') as f:
        f.write('exec ' + command + '\n')
    return 'sh ' + shlex.quote(script)


def programs(titles, folder):
    """name -> (command, cwd, env, text of the first screen, exit key).
    Each waits for its first entry, which every program shows on its own
    first screen (whiptail leaves out the text above a long list)."""
    drive = menu_file(folder, titles)
    items = ' '.join('%d %s' % (i + 1, shlex.quote(t)) for i, t in enumerate(titles))
    rows = min(len(titles), 16)
    first = titles[0]
    p = {'zivizuz': (shlex.quote(ZIVIZUZ) + ' -N', drive, {'ZIVIZUZ_DRIVES': 'A=' + drive}, first, 'F10')}
    for peer in ('dialog', 'whiptail'):
        if shutil.which(peer):
            p[peer] = (peer_command(peer, folder, rows, items), SCRATCH, {}, first, 'Escape')
    return p


def bytes_per_move(name, launch, moves, before):
    """Terminal bytes per cursor key: `before` keys first (not counted)."""
    command, cwd, env, ready, _ = launch
    log = os.path.join(SCRATCH, '%s-%d.log' % (name, len(before)))
    pane = Pane(command, cwd, env, pipe=log)
    try:
        pane.wait(ready)
        time.sleep(0.5)
        pane.keys(*before)
        time.sleep(0.5)
        start = os.path.getsize(log)
        pane.keys(*moves)
        time.sleep(1.0)
        return (os.path.getsize(log) - start) / len(moves)
    finally:
        pane.close()


def idle(name, launch, seconds=10):
    """Wake-ups a second and CPU share of the waiting program."""
    command, cwd, env, ready, _ = launch
    pane = Pane(command, cwd, env)
    try:
        pane.wait(ready)
        time.sleep(1.0)
        tasks = '/proc/%s/task' % pane.pid()

        def sample():
            """Context switches and run time (ns), summed over every thread."""
            switches = run = 0
            for tid in os.listdir(tasks):
                try:
                    status = open('%s/%s/status' % (tasks, tid)).read()
                    run += int(open('%s/%s/schedstat' % (tasks, tid)).read().split()[0])
                except OSError:  # the thread ended meanwhile
                    continue
                switches += sum(int(l.split()[1]) for l in status.splitlines() if 'ctxt_switches' in l)
            return switches, run
        s0, r0 = sample()
        time.sleep(seconds)
        s1, r1 = sample()
        return (s1 - s0) / seconds, (r1 - r0) / 1e9 / seconds * 100
    finally:
        pane.close()


def high_water_kb(name, launch):
    """VmHWM (kB) of the program showing its first screen."""
    command, cwd, env, ready, _ = launch
    pane = Pane(command, cwd, env)
    try:
        pane.wait(ready, secs=30)
        time.sleep(0.5)
        status = open('/proc/%s/status' % pane.pid()).read()
        return next(int(l.split()[1]) for l in status.splitlines() if l.startswith('VmHWM'))
    finally:
        pane.close()


def start_cpu(name, launch, runs=15):
    """Median CPU (ms) of the whole process: start, first screen, exit."""
    command, cwd, env, ready, exit_key = launch
    samples = []
    for i in range(runs):
        out = os.path.join(SCRATCH, '%s-cpu-%d' % (name, i))
        pane = Pane('python3 %s %s %s' % (RUSAGE, out, command), cwd, env)
        try:
            pane.wait(ready)
            pane.keys(exit_key, pause=0.05)
            end = time.time() + 5
            while not os.path.exists(out) or not open(out).read():
                if time.time() > end:
                    break
                time.sleep(0.02)
            if os.path.exists(out) and open(out).read():
                samples.append(float(open(out).read()))
        finally:
            pane.close()
    return statistics.median(samples) if samples else float('nan')


def main():
    if not os.path.exists(ZIVIZUZ):
        sys.exit('no %s: build first' % ZIVIZUZ)
    six = ['Standard setup', 'Windows 3.1 (EMS off, DOS 6.2)', 'MS-DOS 5.0 plain',
           'Japanese input (ATOK)', 'Network (LAN Manager)', 'Games (no EMS)']
    many = ['Configuration %03d for machine %s' % (i, 'ABCDEFGHIJKLMNOP'[(i * 7) % 16] * (1 + i % 9))
            for i in range(200)]
    ten = ['Entry number %d of the menu' % i for i in range(10)]
    results = {}
    # Down and up inside the visible rows: no scrolling.
    bounce = ['Down', 'Down', 'Down', 'Up', 'Up', 'Up'] * 4
    for name, launch in programs(six, 'six').items():
        results.setdefault(name, {})['move'] = bytes_per_move(name, launch, bounce, [])
    # The same window of moves for every program, well past the first page
    # of each: every counted move scrolls by one line, and where a program's
    # scrolling starts does not change the figure.
    for name, launch in programs(many, 'many').items():
        results[name]['scroll'] = bytes_per_move(name, launch, ['Down'] * SCROLL_MOVES,
                                                 ['Down'] * SCROLL_FROM)
    for name, launch in programs(six, 'six').items():
        results[name]['wakeups'], results[name]['idle_cpu'] = idle(name, launch)
    for name, launch in programs(ten, 'ten').items():
        results[name]['start_cpu'] = start_cpu(name, launch)
    entries = lambda n: ['Configuration %04d for machine %s' % (i, 'ABCDEFGH'[i % 8] * (1 + i % 5)) for i in range(n)]
    small, large = programs(entries(1000), 'k1'), programs(entries(8000), 'k8')
    for name in results:
        growth = high_water_kb(name, large[name]) - high_water_kb(name, small[name])
        results[name]['memory'] = growth / 7000
    print('TERM=%s' % TERM)
    print('| figure | ' + ' | '.join(results) + ' |')
    print('|---|' + '---|' * len(results))
    for key, label, fmt in (('move', 'bytes per cursor move without scrolling (6 entries)', '%.0f'),
                            ('scroll', 'bytes per move that scrolls (moves 61-100 of 200 entries, titles differ row to row)',
                             '%.0f'),
                            ('wakeups', 'wake-ups per second while waiting for a key (10 s)', '%.1f'),
                            ('idle_cpu', 'CPU while waiting for a key', '%.2f%%'),
                            ('start_cpu', 'whole-process CPU, 10 entries, start to first screen and exit (ms)',
                             '%.1f'),
                            ('memory', 'memory per menu entry, 1,000 to 8,000 entries (VmHWM, kB)', '%.2f')):
        print('| %s | ' % label + ' | '.join(fmt % results[n][key] for n in results) + ' |')
    shutil.rmtree(SCRATCH, ignore_errors=True)


main()
