#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A loopback proxy in front of an X server, for displays that are slow or fall silent.

xproxy.py FIRST TARGET hold SECONDS   holds the server's first reply, to the set-up, for SECONDS
xproxy.py FIRST TARGET mute           passes the set-up and its reply, and then nothing from the server

Listens as the first free X display from FIRST on (/tmp/.X11-unix/XN) and passes each connection on to the
local X display TARGET, cookies included. Prints its display number once it listens; runs until killed.
"""
import atexit
import os
import signal
import socket
import struct
import sys
import threading
import time

# The tests write nothing into the source tree, no compiled module either.
sys.dont_write_bytecode = True
from silentserver import listen_x11  # noqa: E402


def receive(connection, count):
    data = b""
    while len(data) < count:
        chunk = connection.recv(count - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


def pass_on(source, target):
    try:
        while chunk := source.recv(65536):
            target.sendall(chunk)
    except (OSError, EOFError):
        pass
    for end in (source, target):
        try:
            end.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def serve(client, target, mode, seconds):
    server = socket.socket(socket.AF_UNIX)
    server.connect(f"/tmp/.X11-unix/X{target}")
    threading.Thread(target=pass_on, args=(client, server), daemon=True).start()
    try:
        # The set-up reply: 8 bytes, the last two giving the length of the rest in 4-byte units, in the byte
        # order the client chose; this proxy's clients are on this machine, little-endian here.
        head = receive(server, 8)
        (units,) = struct.unpack("<H", head[6:8])
        reply = head + receive(server, 4 * units)
        if mode == "hold":
            time.sleep(seconds)
        client.sendall(reply)
        if mode == "mute":
            # Reads on, so that the server is never blocked, and passes nothing.
            while server.recv(65536):
                pass
            return
        pass_on(server, client)
    except (OSError, EOFError):
        pass


def main(first, target, mode, seconds):
    listener, number, path = listen_x11(first)
    listener.listen(16)
    atexit.register(os.unlink, path)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print(number, flush=True)
    while True:
        client, _ = listener.accept()
        threading.Thread(target=serve, args=(client, target, mode, seconds), daemon=True).start()


if __name__ == "__main__":
    main(int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], float(sys.argv[4]) if len(sys.argv) > 4 else 0)
