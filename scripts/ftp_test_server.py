#!/usr/bin/env python3
"""FTP server for the tests and benchmarks, on 127.0.0.1 only.

    ftp_test_server.py ROOT USER PASSWORD [--read-only FOLDER]... [--port N]

Serves ROOT to one user and prints "port N" once it listens (port 0, the default, takes a
free one). FOLDER (relative to ROOT) may be listed and read but not written. Files whose
names end in ".stall" send their first 4 KiB and then hang the whole server; ".die" files
send 4 KiB and end the server, as a server that goes away in the middle of a transfer.
While a file ".die-on-upload" exists in ROOT, an upload stores half of what arrives first
and ends the server, which leaves a partial file behind as a server killed mid-upload does;
while ".disk-full" exists, every upload is refused as a server with a full disk refuses it.
While ".fail-next-retr" exists in ROOT, holding a reply code ("451", "550") and optionally a
file name after it ("451 z_000001.zlc"), the next download (of that name only, when one is
given) is answered with that code, as a busy or confused server answers, and the control file
is removed: the download fails once, and the file is still there.
While ".swap-after-list" exists in ROOT, holding a folder F (relative to ROOT) and two names
OLD and NEW, the next listing of F is answered as it is; then, before the next change any
session asks for, F/OLD and F are removed and F and F/NEW made, and the control file is
removed: as if, between a tablet's listing of a lock and what it did next, another tablet had
removed that lock and a third had taken it anew.
Runs until it is stopped.
"""
import argparse
import errno
import logging
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class FaultyFile:
    def __init__(self, f, fault):
        self._f = f
        self._fault = fault
        self._sent = False
        self.name = f.name
        self.closed = False

    def read(self, n=-1):
        if not self._sent:
            self._sent = True
            return self._f.read(4096)
        if self._fault == "stall":
            time.sleep(3600)
        os._exit(3)

    def close(self):
        self.closed = True
        self._f.close()

    def __getattr__(self, name):
        return getattr(self._f, name)


class DyingUpload:
    def __init__(self, f):
        self._f = f
        self.name = f.name
        self.closed = False

    def write(self, data):
        self._f.write(data[: len(data) // 2])
        self._f.flush()
        os._exit(3)

    def __getattr__(self, name):
        return getattr(self._f, name)


class FaultyFS(AbstractedFS):
    def open(self, filename, mode):
        if "w" in mode and os.path.exists(os.path.join(self.root, ".disk-full")):
            raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))
        f = super().open(filename, mode)
        if "w" in mode and os.path.exists(os.path.join(self.root, ".die-on-upload")):
            return DyingUpload(f)
        for fault in ("stall", "die"):
            if filename.endswith("." + fault) and "r" in mode:
                return FaultyFile(f, fault)
        return f


class FaultyHandler(FTPHandler):
    root = ""
    # What .swap-after-list asked for, once its listing was answered; for every session.
    swap_pending = None

    def control_words(self, name):
        """The words of the control file ROOT/name, none when there is no such file."""
        try:
            with open(os.path.join(self.root, name)) as f:
                return f.read().split()
        except OSError:
            return []

    def ftp_RETR(self, file):
        control = os.path.join(self.root, ".fail-next-retr")
        words = self.control_words(".fail-next-retr")
        if words and (len(words) < 2 or os.path.basename(file) == words[1]):
            os.remove(control)
            self.respond("%s Injected failure of this download." % words[0])
            return
        return super().ftp_RETR(file)

    def ftp_LIST(self, path):
        control = os.path.join(self.root, ".swap-after-list")
        words = self.control_words(".swap-after-list")
        if len(words) == 3 and os.path.realpath(path) == os.path.join(self.root, words[0]):
            os.remove(control)
            FaultyHandler.swap_pending = words
        return super().ftp_LIST(path)

    def process_command(self, cmd, *args, **kwargs):
        words = FaultyHandler.swap_pending
        if words and cmd in ("RMD", "RNFR", "MKD", "DELE"):
            FaultyHandler.swap_pending = None
            folder = os.path.join(self.root, words[0])
            os.rmdir(os.path.join(folder, words[1]))
            os.rmdir(folder)
            os.mkdir(folder)
            os.mkdir(os.path.join(folder, words[2]))
        return super().process_command(cmd, *args, **kwargs)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("root")
    ap.add_argument("user")
    ap.add_argument("password")
    ap.add_argument("--read-only", action="append", default=[])
    ap.add_argument("--port", type=int, default=0)
    a = ap.parse_args()

    logging.basicConfig(level=logging.DEBUG if os.environ.get("HLV_FTP_LOG") else logging.CRITICAL)
    auth = DummyAuthorizer()
    root = os.path.realpath(a.root)
    auth.add_user(a.user, a.password, root, perm="elradfmwMT")
    for folder in a.read_only:
        auth.override_perm(a.user, os.path.join(root, folder), perm="elr", recursive=True)

    handler = FaultyHandler
    handler.root = root
    handler.authorizer = auth
    handler.abstracted_fs = FaultyFS
    # sendfile() would pass the faulty files by, straight from their descriptors.
    handler.use_sendfile = False
    handler.auth_failed_timeout = 0
    # File names stay the client's bytes (the family sends Windows-1250), on disk and in
    # listings.
    handler.unicode_errors = "surrogateescape"
    handler.banner = "test server ready"
    server = FTPServer(("127.0.0.1", a.port), handler)
    print("port", server.socket.getsockname()[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    sys.exit(main())
