#!/usr/bin/env python3
"""A print server (cupsd) of its own for the tests, on 127.0.0.1 only.

    cups_test_server.py ROOT QUEUE...

Keeps its configuration, spool and logs under ROOT and makes one raw queue per QUEUE, whose
device keeps every job it is given as a file of its own, ROOT/jobs/QUEUE/job-N.bin, bytes
unchanged. Prints "port N" once the queues take jobs; runs until it is stopped, and stops its
cupsd with it. Clients find it by CUPS_SERVER=127.0.0.1:N.
"""
import os
import pwd
import grp
import shutil
import signal
import socket
import subprocess
import sys
import time

BACKEND = """#!/bin/sh
# Keeps each job it is given as one file of its own in the folder its device names.
[ $# -eq 0 ] && { echo 'direct hlvjob "Unknown" "job folder"'; exit 0; }
dir="${DEVICE_URI#hlvjob:}"
tmp="$dir/.job-$1"
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$tmp" && mv "$tmp" "$dir/job-$1.bin"
"""


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def main():
    root = os.path.abspath(sys.argv[1])
    queues = sys.argv[2:]
    for d in ("conf", "spool", "cache", "state", "tmp", "log", "bin/backend", "jobs"):
        os.makedirs(os.path.join(root, d), exist_ok=True)
    # The system's filters and helpers, with our own backend beside them.
    for d in ("filter", "daemon", "cgi-bin", "monitor", "notifier", "driver"):
        src = os.path.join("/usr/lib/cups", d)
        if os.path.isdir(src):
            os.symlink(src, os.path.join(root, "bin", d))
    backend = os.path.join(root, "bin/backend/hlvjob")
    with open(backend, "w") as f:
        f.write(BACKEND)
    os.chmod(backend, 0o700)
    port = free_port()
    with open(os.path.join(root, "conf/cupsd.conf"), "w") as f:
        f.write(f"""Listen 127.0.0.1:{port}
LogLevel warn
WebInterface No
Browsing No
DefaultShared No
<Location />
Order allow,deny
Allow 127.0.0.1
</Location>
<Policy default>
<Limit All>
Order deny,allow
</Limit>
</Policy>
""")
    user = "" if os.geteuid() == 0 else (
        f"User {pwd.getpwuid(os.getuid()).pw_name}\nGroup {grp.getgrgid(os.getgid()).gr_name}\n")
    with open(os.path.join(root, "conf/cups-files.conf"), "w") as f:
        f.write(f"""ServerRoot {root}/conf
RequestRoot {root}/spool
CacheDir {root}/cache
StateDir {root}/state
TempDir {root}/tmp
ErrorLog {root}/log/error_log
AccessLog {root}/log/access_log
PageLog {root}/log/page_log
DataDir /usr/share/cups
ServerBin {root}/bin
Printcap {root}/state/printcap
{user}""")
    cupsd = shutil.which("cupsd") or "/usr/sbin/cupsd"
    proc = subprocess.Popen([cupsd, "-f", "-c", f"{root}/conf/cupsd.conf",
                             "-s", f"{root}/conf/cups-files.conf"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(*_):
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
        sys.exit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    deadline = time.time() + 20
    while True:
        if proc.poll() is not None:
            sys.exit("cupsd ended at start")
        try:
            socket.create_connection(("127.0.0.1", port), 0.5).close()
            break
        except OSError:
            if time.time() > deadline:
                stop()
            time.sleep(0.05)
    lpadmin = shutil.which("lpadmin") or "/usr/sbin/lpadmin"
    for q in queues:
        folder = os.path.join(root, "jobs", q)
        os.makedirs(folder, exist_ok=True)
        subprocess.run([lpadmin, "-h", f"127.0.0.1:{port}", "-p", q, "-v", f"hlvjob:{folder}",
                        "-E"], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    print(f"port {port}", flush=True)
    proc.wait()


if __name__ == "__main__":
    main()
