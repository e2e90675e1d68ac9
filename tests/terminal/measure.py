#!/usr/bin/env python3
"""Measures the terminal front end on a pseudo-terminal of 80 x 30: time from
start to the first screen, and bytes written for a full screen (text and
graphics) and for one typed key. Not a test; run by hand:

    python3 tests/terminal/measure.py build/trilloben [COLORTERM value]
"""
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time

SHOW_CURSOR = b"\x1b[?25h"


def read_for(fd, seconds):
    """Everything the program writes within `seconds` of quiet."""
    out = b""
    while True:
        ready, _, _ = select.select([fd], [], [], seconds)
        if not ready:
            return out
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return out
        if not chunk:
            return out
        out += chunk


def main():
    binary = sys.argv[1]
    env = dict(os.environ, TERM="xterm-256color")
    env.pop("COLORTERM", None)
    if len(sys.argv) > 2:
        env["COLORTERM"] = sys.argv[2]
    runs = []
    for _ in range(20):
        start = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:
            os.execve(binary, [binary, "--terminal"], env)
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 80, 0, 0))
        first = b""
        while SHOW_CURSOR not in first:
            first += os.read(fd, 65536)
        runs.append(time.perf_counter() - start)
        first += read_for(fd, 0.05)
        os.write(fd, b"x")
        key = read_for(fd, 0.2)
        os.write(fd, b"\x7f")
        backspace = read_for(fd, 0.2)
        os.write(fd, b"\r")
        menu = read_for(fd, 0.3)
        os.write(fd, b"1\r1000\r5")
        read_for(fd, 0.3)
        os.write(fd, b"\r")
        drawing = read_for(fd, 0.5)
        os.write(fd, b"\r3\r")
        read_for(fd, 0.3)
        os.waitpid(pid, 0)
        os.close(fd)
    runs.sort()
    print(f"start-up to first screen: median {runs[len(runs) // 2] * 1000:.1f} ms, "
          f"min {runs[0] * 1000:.1f} ms over {len(runs)} runs")
    print(f"first screen (title, full): {len(first)} bytes")
    print(f"one typed key: {len(key)} bytes {key!r}")
    print(f"one Backspace: {len(backspace)} bytes")
    print(f"Enter to the menu (most cells change): {len(menu)} bytes")
    print(f"the astable drawing (graphics screen, full): {len(drawing)} bytes")


if __name__ == "__main__":
    main()
