"""The emulator's FTP service: a pyftpdlib server over DATA/ftp/.

Started by vsemu as a child; prints "ready" once it listens and runs until it
is terminated. Fault options: --refuse (every login fails), --stall NAME (a
download of NAME, or of any file with "*", sends its first bytes and then
nothing), --missing NAME (NAME is reported missing), --refuse-put NAME (an
upload of NAME is refused); --stall-nth, --missing-nth and --refuse-put-nth
N NAME aim only at the Nth download (upload) of NAME since the service
started. Every upload received is added, as its path under
the root, to the line-per-upload journal "received.log" beside the root, so
that tests read back the order of the uploads.
"""

import argparse
import errno
import fnmatch
import os
import signal
import sys
import threading
import time

# The service speaks plain FTP. Without this, pyftpdlib loads the TLS
# libraries it finds installed, and that load was most of the service's
# start-up: an entry of None makes its import fail, and pyftpdlib then
# leaves TLS out.
sys.modules.setdefault("OpenSSL", None)

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import ThreadedFTPServer


class StallingFile:
    """A file whose reads stop after the first chunk."""

    def __init__(self, f):
        self._f = f
        self._sent = False
        self.name = f.name
        self.closed = False

    def read(self, size=-1):
        if self._sent:
            time.sleep(3600)
            return b""
        self._sent = True
        return self._f.read(min(size, 1024) if size and size > 0 else 1024)

    def close(self):
        self.closed = True
        self._f.close()

    def __getattr__(self, name):
        return getattr(self._f, name)


class Matches:
    """Which transfers a fault aims at: every one of a pattern, or only the
    Nth of a pattern. Every transfer whose name a ranked pattern matches
    counts, the one aimed at included; transfers run in threads."""

    def __init__(self, every, ranked):
        self._every = list(every)
        self._ranked = [(int(n), pattern) for n, pattern in ranked]
        self._seen = [0] * len(self._ranked)
        self._lock = threading.Lock()

    def __bool__(self):
        return bool(self._every or self._ranked)

    def hits(self, base):
        hit = any(fnmatch.fnmatch(base, m) for m in self._every)
        with self._lock:
            for i, (n, pattern) in enumerate(self._ranked):
                if fnmatch.fnmatch(base, pattern):
                    self._seen[i] += 1
                    hit = hit or self._seen[i] == n
        return hit


def make_fs(stall, missing, refusals):
    class FaultyFS(AbstractedFS):
        def open(self, filename, mode):
            base = os.path.basename(filename)
            if ("w" in mode or "a" in mode) and refusals.hits(base):
                # With its number, so that the client reads "550": a real
                # server refuses so.
                raise PermissionError(errno.EACCES, os.strerror(errno.EACCES), filename)
            if "r" in mode and missing.hits(base):
                raise FileNotFoundError(errno.ENOENT, os.strerror(errno.ENOENT), filename)
            f = super().open(filename, mode)
            if "r" in mode and stall.hits(base):
                return StallingFile(f)
            return f

    return FaultyFS


def make_handler(root):
    journal = os.path.join(os.path.dirname(os.path.abspath(root)), "received.log")

    class JournalingHandler(FTPHandler):
        def on_file_received(self, file):
            with open(journal, "a", encoding="utf-8") as j:
                j.write(os.path.relpath(file, root) + "\n")

    return JournalingHandler


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--host", required=True)
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--root", required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--refuse", action="store_true")
    for fault in ("--stall", "--missing", "--refuse-put"):
        p.add_argument(fault, action="append", default=[])
        p.add_argument(fault + "-nth", action="append", nargs=2, default=[])
    a = p.parse_args()

    authorizer = DummyAuthorizer()
    password = a.password + "-refused" if a.refuse else a.password
    authorizer.add_user(a.user, password, a.root, perm="elradfmwMT")

    handler = make_handler(a.root)
    handler.authorizer = authorizer
    stall = Matches(a.stall, a.stall_nth)
    handler.abstracted_fs = make_fs(
        stall,
        Matches(a.missing, a.missing_nth),
        Matches(a.refuse_put, a.refuse_put_nth),
    )
    handler.banner = "vsemu FTP service ready."
    handler.auth_failed_timeout = 0.5
    # sendfile() would bypass the stalling file's reads.
    handler.use_sendfile = not stall

    server = ThreadedFTPServer((a.host, a.port), handler)
    signal.signal(signal.SIGTERM, lambda *_: server.close_all())
    print("ready", flush=True)
    try:
        server.serve_forever(handle_exit=False)
    except (KeyboardInterrupt, OSError):
        pass
    finally:
        server.close_all()
    return 0


if __name__ == "__main__":
    import logging

    logging.basicConfig(level=logging.WARNING)
    sys.exit(main())
