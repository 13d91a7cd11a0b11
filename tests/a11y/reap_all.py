#!/usr/bin/python3
"""Runs a command as the reaper of everything it starts, and ends what is left when it ends.

Bus daemons and services detach from their parents; under a reaper of our own they neither
outlive the test nor stay behind as zombies.
    reap_all.py COMMAND [ARGS...]
The exit status is the command's.
"""
import ctypes
import os
import signal
import subprocess
import sys
import time

PR_SET_CHILD_SUBREAPER = 36


def children():
    mine = os.getpid()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                # The command may hold blanks and parentheses: the fields after its last ')'.
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == mine:
            found.append(int(entry))
    return found


def reap():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        print("cannot become a subreaper; leftovers go to init", file=sys.stderr)
    status = subprocess.call(sys.argv[1:])
    for sig, grace in ((signal.SIGTERM, 2.0), (signal.SIGKILL, 2.0)):
        reap()
        left = children()
        if not left:
            break
        for pid in left:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + grace
        while children() and time.monotonic() < deadline:
            reap()
            time.sleep(0.02)
    reap()
    return status


if __name__ == "__main__":
    sys.exit(main())
