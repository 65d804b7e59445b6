#!/usr/bin/env python3
"""A display server that listens but never accepts, the way a hung one does.

    silent_listener.py unix <socket path>
    silent_listener.py tcp <port>          (on 127.0.0.1)

The socket listens with a backlog of one, and that one place is taken at
once, so every further connect() waits: a TCP SYN goes unanswered, and a
blocking connect() on the Unix socket sleeps until the listener goes away.
Prints "ready" on standard output once that holds, then waits until it is
ended; a Unix socket's file is removed at the end.
"""
import os
import signal
import socket
import sys


def fill_backlog(family, address):
    """Connects without accepting until a connect() no longer completes at once."""
    fillers = []
    while True:
        client = socket.socket(family, socket.SOCK_STREAM)
        client.settimeout(0.3)
        try:
            client.connect(address)
        except (BlockingIOError, socket.timeout, TimeoutError):
            client.close()
            return fillers
        fillers.append(client)
        if len(fillers) > 64:
            sys.exit("silent_listener: the backlog does not fill up")


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("unix", "tcp"):
        sys.exit(__doc__)
    kind, where = sys.argv[1], sys.argv[2]
    if kind == "unix":
        family, address = socket.AF_UNIX, where
    else:
        family, address = socket.AF_INET, ("127.0.0.1", int(where))
    listener = socket.socket(family, socket.SOCK_STREAM)
    if kind == "tcp":
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(address)
    listener.listen(0)
    fillers = fill_backlog(family, address)

    def end(*_):
        if kind == "unix":
            os.unlink(where)
        sys.exit(0)

    signal.signal(signal.SIGTERM, end)
    signal.signal(signal.SIGINT, end)
    print("ready", flush=True)
    while True:
        signal.pause()
    del fillers


if __name__ == "__main__":
    main()
