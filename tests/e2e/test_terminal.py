"""The program on a real terminal: a pseudo-terminal whose output an emulator reads back."""
import os
import pty
import select
import termios
import time

import pyte
import pytest


def on_terminal(binary, environment, home, *arguments, columns=80, rows=24, timeout=30):
    """Runs the program on a pseudo-terminal of the given size until it ends. Returns the emulated screen, the exit
    status and the terminal's modes after the run."""
    environment = environment | {"TERM": "xterm", "COLUMNS": str(columns), "LINES": str(rows)}
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(home)
        os.execve(str(binary), [str(binary), *map(str, arguments)], environment)
    screen = pyte.Screen(columns, rows)
    stream = pyte.ByteStream(screen)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.5)
        if ready:
            try:
                data = os.read(master, 65536)
            except OSError:
                break
            if not data:
                break
            stream.feed(data)
        elif os.waitpid(pid, os.WNOHANG)[0]:
            break
    else:
        os.kill(pid, 9)
        pytest.fail("the program did not end")
    modes = termios.tcgetattr(master)
    _, status = os.waitpid(pid, 0)
    os.close(master)
    return screen, os.waitstatus_to_exitcode(status), modes


def test_a_broken_style_sheet_ends_the_run_after_leaving_the_screen(binary, environment, home, tmp_path):
    sheet = tmp_path / "broken.zss"
    sheet.write_text("default:normal:default:default\nem\n")
    screen, status, modes = on_terminal(binary, environment, home, f"-zss={sheet}", tmp_path / "none.html")
    text = "\n".join(screen.display)
    assert status == 1
    assert "Syntax Error parsing style in zss file:" in text
    assert "[em]" in text
    # The terminal is back in its ordinary mode: lines are read whole and echoed.
    local_modes = modes[3]
    assert local_modes & termios.ICANON and local_modes & termios.ECHO


def test_a_missing_style_sheet_is_named(run, tmp_path):
    result = run(f"-zss={tmp_path / 'missing.zss'}", tmp_path / "none.html")
    assert result.returncode == 1
    assert "missing.zss\" is not available." in result.stderr
