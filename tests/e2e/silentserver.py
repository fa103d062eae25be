#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Listens where a display server would, takes every connection and never says a word.

silentserver.py x11 FIRST        the socket of the first free X display from FIRST on, /tmp/.X11-unix/XN
silentserver.py tcp FIRST        the TCP port of the first free X display from FIRST on, 6000 + N on 127.0.0.1
silentserver.py path PATH        a local socket at PATH

Prints the display number (or PATH) once it listens, then holds every connection open until killed.
"""
import atexit
import os
import select
import signal
import socket
import sys


def listen_x11(first):
    for number in range(first, first + 100):
        path = f"/tmp/.X11-unix/X{number}"
        if os.path.exists(path) or f"@{path}" in open("/proc/net/unix").read():
            continue
        # The lock file an X server takes, so that no Xvfb started later takes the number too.
        try:
            lock = os.open(f"/tmp/.X{number}-lock", os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
        except FileExistsError:
            continue
        os.write(lock, b"%10d\n" % os.getpid())
        os.close(lock)
        atexit.register(os.unlink, f"/tmp/.X{number}-lock")
        server = socket.socket(socket.AF_UNIX)
        try:
            server.bind(path)
        except OSError:
            continue
        return server, str(number), path
    sys.exit("no free X display number")


def listen_tcp(first):
    for number in range(first, first + 100):
        server = socket.socket()
        try:
            server.bind(("127.0.0.1", 6000 + number))
        except OSError:
            continue
        return server, str(number), None
    sys.exit("no free X port")


def main(kind, where):
    os.makedirs("/tmp/.X11-unix", mode=0o1777, exist_ok=True)
    if kind == "x11":
        server, name, path = listen_x11(int(where))
    elif kind == "tcp":
        server, name, path = listen_tcp(int(where))
    else:
        server, name, path = socket.socket(socket.AF_UNIX), where, where
        server.bind(where)
    server.listen(16)
    print(name, flush=True)
    held = []
    try:
        while True:
            select.select([server], [], [])
            held.append(server.accept()[0])
    finally:
        if path:
            os.unlink(path)


if __name__ == "__main__":
    # Ended by a signal, it still takes its socket file away.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    main(sys.argv[1], sys.argv[2])
