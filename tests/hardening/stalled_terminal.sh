#!/usr/bin/env bash
# A terminal that stops reading (a stalled connection, a pane nobody
# shows): the program's writes to it block, and SIGTERM and SIGHUP still
# end it within a second, the terminal's modes put back.
# usage: stalled_terminal.sh BINARY
set -uo pipefail
bin=$(realpath "$1")
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
exec python3 - "$bin" <<'PY'
import os, pty, signal, struct, subprocess, sys, termios, fcntl, time

binary = sys.argv[1]
failures = 0

def fail(text):
    global failures
    print("FAIL: " + text)
    failures += 1

for name in ("TERM", "HUP"):
    signo = getattr(signal, "SIG" + name)
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 80, 0, 0))
    before = termios.tcgetattr(slave)
    child = subprocess.Popen([binary, "--terminal"], stdin=slave, stdout=slave, stderr=subprocess.DEVNULL,
                             start_new_session=True)
    # Redraw after redraw, none of it read, until the writes block.
    for _ in range(150):
        if child.poll() is not None:
            break
        child.send_signal(signal.SIGWINCH)
        time.sleep(0.01)
    with open("/proc/%d/stat" % child.pid) as stat:
        state = stat.read().split(") ")[1].split()[0]
    if child.poll() is not None:
        fail("%s: the program ended before the signal, status %s" % (name, child.returncode))
        continue
    started = time.monotonic()
    child.send_signal(signo)
    try:
        status = child.wait(timeout=5)
    except subprocess.TimeoutExpired:
        fail("%s: still running 5 s after the signal, on a terminal that does not read (state %s)" % (name, state))
        child.kill()
        child.wait()
        os.close(master)
        os.close(slave)
        continue
    took = time.monotonic() - started
    if took > 2:
        fail("%s: took %.1f s to end" % (name, took))
    if status != -signo and status != 128 + signo:
        fail("%s: exit status %s" % (name, status))
    after = termios.tcgetattr(slave)
    if after[:6] != before[:6]:
        fail("%s: the terminal's modes were not put back" % name)
    os.close(master)
    os.close(slave)

sys.exit(1 if failures else 0)
PY
