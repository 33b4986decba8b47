"""The harness for tests of the built program.

Every test runs the program in a home and a temporary directory of its own, with an environment that holds nothing of
the caller's settings, so that tests run in parallel and the developer's files are never read or touched.
"""
import os
import subprocess
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]

# How long one run of the program may take before the test fails. Generous, because the sanitizer build is slow.
TIMEOUT = 30

# What the environment of a test keeps from the caller's.
KEPT = ("PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")


@pytest.fixture(scope="session")
def binary():
    """The program under test: $ZORBEL_BINARY, or the one that scripts/run builds."""
    path = Path(os.environ.get("ZORBEL_BINARY", ROOT / "build" / "zorbel"))
    if not os.access(path, os.X_OK):
        pytest.fail(f"{path} is not built: run scripts/test")
    return path


@pytest.fixture
def home(tmp_path):
    """The test's home directory, empty at the start."""
    path = tmp_path / "home"
    path.mkdir()
    return path


@pytest.fixture
def environment(home, tmp_path):
    """The environment of the program: a fresh HOME and TMPDIR, a plain terminal and a UTF-8 locale. Tests may add to
    it before they run the program."""
    temporary = tmp_path / "tmp"
    temporary.mkdir()
    kept = {name: os.environ[name] for name in KEPT if name in os.environ}
    return kept | {"HOME": str(home), "TMPDIR": str(temporary), "TERM": "vt100", "LANG": "C.UTF-8",
                   "LC_ALL": "C.UTF-8"}


@pytest.fixture
def run(binary, environment, home):
    """run(*arguments, input=None, timeout=TIMEOUT, cwd=home): runs the program to its end and returns the
    CompletedProcess with text output. A run that outlasts its timeout is killed and fails the test."""

    def run(*arguments, input=None, timeout=TIMEOUT, cwd=None):
        try:
            return subprocess.run([str(binary), *map(str, arguments)], input=input, capture_output=True, text=True,
                                  env=environment, cwd=cwd or home, timeout=timeout,
                                  stdin=None if input is not None else subprocess.DEVNULL)
        except subprocess.TimeoutExpired as expired:
            pytest.fail(f"zorbel {' '.join(map(str, arguments))} ran for more than {timeout} s\n"
                        f"standard error: {expired.stderr}")

    return run


@pytest.fixture
def source(binary, environment, home):
    """source(address, *options): the bytes that `zorbel -source` writes, and its status."""

    def source(url, *options):
        result = subprocess.run([str(binary), "-source", *map(str, options), url], capture_output=True,
                                env=environment, cwd=home, timeout=TIMEOUT, stdin=subprocess.DEVNULL)
        return result.stdout, result.returncode

    return source


@pytest.fixture
def stub(tmp_path):
    """stub(name, script): a shell script in the test's directory, made executable, that stands in for the editor,
    the mailer or another outside program. Gives its path."""

    def stub(name, script):
        path = tmp_path / name
        path.write_text("#!/bin/sh\n" + script)
        path.chmod(0o755)
        return path

    return stub


@pytest.fixture
def dump(run, tmp_path):
    """dump(html, *options, name="page.html"): writes the page to a file, runs `zorbel -dump` on it and returns what
    it wrote to standard output. The run must end with status 0."""

    def dump(html, *options, name="page.html"):
        page = tmp_path / name
        page.write_text(html, encoding="utf-8")
        result = run("-dump", *options, page)
        assert result.returncode == 0, f"status {result.returncode}\nstandard error: {result.stderr}"
        return result.stdout

    return dump
