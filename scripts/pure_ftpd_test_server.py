#!/usr/bin/env python3
"""A second FTP server for the tests: Debian's pure-ftpd, on 127.0.0.1 only.

    pure_ftpd_test_server.py ROOT USER PASSWORD [--read-only FOLDER]... [--port N]

Serves ROOT to one virtual user and prints "port N" once it listens (on a free port unless
one is given). FOLDER (relative to
ROOT) may be listed and read but not written. Unlike pyftpdlib, pure-ftpd converts line ends
in ASCII mode as many servers in the field do: an upload's CR LF is stored as LF, and a
download turns every LF into CR LF, also one that follows a CR already. It must run as root
(it changes to the user's identity itself); the files it writes belong to the user "ftp" (or "nobody"
where there is no such user).
When a file ".disk-full" lies in ROOT as the server starts, it refuses every upload as a server
with a full disk does (its limit of disk use set to 1 %); restart the server after adding or
removing the file.
Runs until it is stopped.
"""
import argparse
import os
import pwd
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def cheap_hash(password):
    try:
        import warnings
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            import crypt
        return crypt.crypt(password, crypt.mksalt(crypt.METHOD_SHA512, rounds=1000))
    except ImportError:
        out = subprocess.run(["openssl", "passwd", "-6", "-stdin"], input=password.encode(),
                             check=True, capture_output=True)
        return out.stdout.decode().strip()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("root")
    ap.add_argument("user")
    ap.add_argument("password")
    ap.add_argument("--read-only", action="append", default=[])
    ap.add_argument("--port", type=int, default=0)
    a = ap.parse_args()

    daemon = shutil.which("pure-ftpd") or "/usr/sbin/pure-ftpd"
    if os.geteuid() != 0 or not os.path.exists(daemon):
        print("pure-ftpd needs root and the package pure-ftpd", file=sys.stderr)
        return 2
    # Debian's usual account for anonymous FTP, or nobody on a machine without one.
    try:
        ftp = pwd.getpwnam("ftp")
    except KeyError:
        ftp = pwd.getpwnam("nobody")
    root = os.path.realpath(a.root)
    # Everything below ROOT belongs to the server's user, except the read-only folders.
    for folder, dirs, files in os.walk(root):
        for name in [folder] + [os.path.join(folder, f) for f in files]:
            os.chown(name, ftp.pw_uid, ftp.pw_gid)
    for folder in a.read_only:
        path = os.path.join(root, folder)
        os.makedirs(path, exist_ok=True)
        os.chown(path, 0, 0)
        os.chmod(path, 0o755)

    state = tempfile.mkdtemp(prefix="hlv_pureftpd_")
    passwd, pdb = os.path.join(state, "passwd"), os.path.join(state, "passwd.pdb")
    # pure-pw hashes with argon2 at a cost meant for real accounts, which makes every login
    # take seconds; the test user gets a cheap SHA-512 crypt hash instead.
    with open(passwd, "w") as f:
        f.write("%s:%s:%d:%d::%s/./::::::::::::\n"
                % (a.user, cheap_hash(a.password), ftp.pw_uid, ftp.pw_gid, root))
    subprocess.run(["pure-pw", "mkdb", pdb, "-f", passwd], check=True, stdout=subprocess.DEVNULL)
    # Uploads are refused once the disk is fuller than this share of it.
    disk_use = "1" if os.path.exists(os.path.join(root, ".disk-full")) else "100"
    # A restart on the port of a server just stopped may find it still taken for a moment,
    # the longer the busier the machine: a given port is tried for up to fifteen seconds.
    give_up = time.time() + 15
    for attempt in range(1000):
        if a.port and attempt and time.time() > give_up:
            return 3
        if not a.port and attempt >= 20:
            return 3
        port = a.port or free_port()
        low = 20000 + (port * 7) % 30000
        server = subprocess.Popen(
            [daemon, "-S", "127.0.0.1,%d" % port, "-l", "puredb:" + pdb, "-E", "-A",
             "-p", "%d:%d" % (low, low + 200), "-P", "127.0.0.1", "-u", "1", "-H", "-k", disk_use,
             "-O", "clf:/dev/null", "-Y", "0"],
            stdin=subprocess.DEVNULL, start_new_session=True)
        deadline = time.time() + 5
        while time.time() < deadline and server.poll() is None:
            try:
                with socket.create_connection(("127.0.0.1", port), timeout=0.2) as s:
                    s.recv(100)
                break
            except OSError:
                time.sleep(0.05)
        if server.poll() is None:
            break
        time.sleep(0.2)

    # The server ends on the signal, and with it the sessions it has forked (they would
    # otherwise serve their logged-in clients on, as no server that is down does); the wait
    # below then returns and the state goes.
    def stop(*_):
        try:
            os.killpg(server.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print("port", port, flush=True)
    server.wait()
    shutil.rmtree(state, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
