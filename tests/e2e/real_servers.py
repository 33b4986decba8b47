"""Real servers for the end-to-end tests, unpacked from Debian's packages into the build directory and started on free
loopback ports as the user who runs the tests. Nothing is installed: the scripts' `unpack_packages` fetches each
package with `apt-get download` and unpacks it with `dpkg -x`, and it stays in the build directory for the next run.
Their names are the "servers" group of scripts/packages.txt.

A package that cannot be fetched skips the tests that need it, with the reason.
"""
import fcntl
import os
import socket
import subprocess
import threading
import time
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]


def build_directory():
    binary = os.environ.get("ZORBEL_BINARY")
    return Path(binary).resolve().parent if binary else ROOT / "build"


def listed_packages():
    for line in (ROOT / "scripts" / "packages.txt").read_text().splitlines():
        if line.startswith("servers:"):
            return line.split(":", 1)[1].split()
    return []


def unpacked(package):
    """The directory that package `package` is unpacked in, fetching and unpacking it first if need be (with the
    scripts' `unpack_packages`). Workers that run in parallel take turns, so that each package is fetched once."""
    assert package in listed_packages(), f"{package} is not in the servers group of scripts/packages.txt"
    cache = build_directory() / "servers"
    cache.mkdir(parents=True, exist_ok=True)
    target = cache / package
    with open(cache / ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not (target / f".unpacked-{package}").exists():
            script = 'source "$1/scripts/prepare.sh" && unpack_packages "$2" "$3"'
            done = subprocess.run(["bash", "-c", script, "unpack", ROOT, target, package], capture_output=True,
                                  text=True, stdin=subprocess.DEVNULL, timeout=600)
            if done.returncode != 0:
                pytest.skip(f"{package} could not be fetched and unpacked: {done.stderr.strip()[-500:]}")
    return target


def python_path(*packages):
    """A PYTHONPATH that finds the modules of these unpacked Python packages."""
    return os.pathsep.join(str(unpacked(package) / "usr/lib/python3/dist-packages") for package in packages)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def answers(port, host="127.0.0.1"):
    """Whether something accepts connections on this loopback port."""
    try:
        with socket.create_connection((host, port), timeout=1):
            return True
    except OSError:
        return False


class Server:
    """A server program running in the background, started on a free port by `start(port)`, which returns the
    command's arguments and environment. The port may have been taken in the meantime by another worker: then the
    server ends at once, and is started again on another."""

    def __init__(self, name, start, log, ports=1, timeout=20):
        self.name, self.log = name, log
        for _ in range(3):
            self.ports = [free_port() for _ in range(ports)]
            command, environment = start(*self.ports)
            with open(log, "ab") as output:
                self.process = subprocess.Popen([str(part) for part in command], stdin=subprocess.DEVNULL,
                                                stdout=output, stderr=subprocess.STDOUT,
                                                env={"PATH": os.environ.get("PATH", "/usr/bin:/bin")} | environment)
            end = time.monotonic() + timeout
            while time.monotonic() < end and self.process.poll() is None:
                # Whoever answers is this server only while it runs: one that lost its port to another ends.
                if all(answers(port) for port in self.ports) and self.process.poll() is None:
                    return
                time.sleep(0.05)
            self.stop()
        pytest.fail(f"{name} did not start; its log:\n{Path(log).read_text(errors='replace')}")

    @property
    def port(self):
        return self.ports[0]

    def wait_log(self, predicate, what, timeout=20):
        """Reads the server's log until `predicate(text)` holds, and returns the text. A server may answer a client
        before it logs what it did, so a client that has ended may be ahead of the log."""
        end = time.monotonic() + timeout
        while True:
            text = Path(self.log).read_text(errors="replace")
            if predicate(text):
                return text
            if time.monotonic() >= end:
                pytest.fail(f"waiting for {what} in the log of {self.name}:\n{text}")
            time.sleep(0.05)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Spawner:
    """A listener on a free loopback port that runs `command` for each connection, with the connection as its
    standard input and output, as an inetd would."""

    def __init__(self, command, environment, log):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.port = self.listener.getsockname()[1]
        self.command, self.environment, self.log = [str(part) for part in command], environment, log
        self.children = []
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            with connection, open(self.log, "ab") as log:
                self.children.append(subprocess.Popen(self.command, stdin=connection, stdout=connection, stderr=log,
                                                      env=self.environment))

    def stop(self):
        self.listener.close()
        for child in self.children:
            if child.poll() is None:
                child.kill()
            child.wait()
