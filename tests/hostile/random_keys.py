#!/usr/bin/env python3
"""Presses random keys, with window resizes between them, in the program on a real terminal (tmux), on pages with
links, forms, tables and wide characters, and reports any run that crashed, hung or left a sanitizer report.

    tests/hostile/random_keys.py BINARY [--runs N] [--keys N] [--seed N]

Each run has a scratch home and temporary directory, the shell, editor, mail, printing, downloads and directory
editing restricted, runs as nobody when started as root, and has no network but loopback. Meant for the sanitized build."""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

PAGES = {
    "links.html": "<title>Links</title><h1>Links</h1>" + "".join(
        f'<p><a href="links.html#p{i}" name="p{i}">link {i}</a> <a href="forms.html">forms</a>' for i in range(60)),
    "forms.html": """<title>Forms</title><form action="forms.html" method=get>
        <input name=q value="text"> <input type=password name=pw> <input type=checkbox name=c checked>
        <input type=radio name=r value=1><input type=radio name=r value=2>
        <select name=s><option>one<option selected>two<option>three</select>
        <select name=m multiple size=3><option>a<option>b<option>c</select>
        <textarea name=t rows=3 cols=30>line one
line two</textarea><input type=file name=f><input type=submit><input type=reset></form>
        <form action="mailto:nobody@localhost" method=post><input name=x><input type=submit></form>""",
    "tables.html": "<title>Tables</title><table border=1>" + "".join(
        f"<tr><td>{i}</td><td colspan=2>wide cell {i}</td><td rowspan=2>span</td></tr>" for i in range(40)) +
        "</table><table><tr><td><table><tr><td>nested</td></tr></table></td></tr></table>",
    "wide.html": "<meta charset=utf-8><title>幅の広い文字</title><h1>日本語のページ</h1>" + "".join(
        f"<p>第{i}段落: 漢字とかなの文章。Ünïcödé ĉĥâŕś, emoji 🙂, combining e\u0301 <a href='links.html'>リンク{i}</a>"
        for i in range(40)),
}

KEYS = list("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 !#$%&()*+,-./:;<=>?@[]^_{|}~\\'\"") + [
    "Up", "Down", "Left", "Right", "PageUp", "PageDown", "Home", "End", "Enter", "Tab", "BTab", "Escape", "BSpace",
    "DC", "IC", "F1", "C-a", "C-b", "C-e", "C-f", "C-g", "C-h", "C-k", "C-l", "C-n", "C-p", "C-r", "C-t", "C-u", "C-v",
    "C-w", "C-x", "C-y", "C-z"]
NOBODY = 65534

# Keys that end the run at once are pressed less often, so that a run gets somewhere.
RARE = {"q", "Q", "C-c", "C-d"}


def tmux(*arguments, check=True):
    return subprocess.run(["tmux", *arguments], capture_output=True, text=True, check=check)


def one_run(binary, seed, keys, scratch):
    rng = random.Random(seed)
    home = scratch / f"home-{seed}"
    (home / "tmp").mkdir(parents=True)
    for name, html in PAGES.items():
        (home / name).write_text(html, encoding="utf-8")
    reports = home / "sanitizer"
    env = {"HOME": str(home), "TMPDIR": str(home / "tmp"), "TERM": "xterm-256color", "LANG": "C.UTF-8",
           "LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin",
           "ASAN_OPTIONS": f"log_path={reports}:detect_leaks=1:abort_on_error=0",
           "UBSAN_OPTIONS": f"log_path={reports}:print_stacktrace=1:halt_on_error=1"}
    restrictions = "shell,editor,mail,print,download,dired_support,exec,disk_save,outside_telnet,inside_telnet"
    command = [str(binary), f"-restrictions={restrictions}", str(home / rng.choice(list(PAGES)))]
    if os.geteuid() == 0:
        # Run as nobody, in a network namespace of its own that has only loopback.
        for path in [home, *home.rglob("*")]:
            os.chown(path, NOBODY, NOBODY)
        command = ["unshare", "-n", "setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", *command]
    elif subprocess.run(["unshare", "-rn", "true"], capture_output=True).returncode == 0:
        command = ["unshare", "-rn", *command]
    session = f"keys-{os.getpid()}-{seed}"
    shell = " ".join(f"{k}='{v}'" for k, v in env.items()) + " " + " ".join(f"'{c}'" for c in command)
    tmux("new-session", "-d", "-s", session, "-x", "80", "-y", "24", f"env -i {shell}; echo EXITED $? >{home}/status")
    try:
        for _ in range(keys):
            if not tmux("has-session", "-t", session, check=False).returncode == 0:
                break
            roll = rng.random()
            if roll < 0.03:
                tmux("resize-window", "-t", session, "-x", str(rng.randint(20, 160)), "-y", str(rng.randint(5, 60)),
                     check=False)
            elif roll < 0.035:
                tmux("send-keys", "-t", session, rng.choice(sorted(RARE)), check=False)
            else:
                tmux("send-keys", "-t", session, rng.choice(KEYS), check=False)
            time.sleep(0.005)
        # Quit as a user would, if it still runs.
        # Interrupt what is open (a prompt, a menu), then quit; twice, in case the first answer went elsewhere.
        for key in ("C-g", "C-g", "q", "y", "C-g", "C-g", "q", "y"):
            tmux("send-keys", "-t", session, key, check=False)
            time.sleep(0.3)
        # Messages pause for a moment each, so the keys may still be queued: keep asking it to quit for a while.
        deadline = time.monotonic() + 90
        asked = time.monotonic()
        while time.monotonic() < deadline and tmux("has-session", "-t", session, check=False).returncode == 0:
            if (home / "status").exists():
                break
            if time.monotonic() - asked > 10:
                for key in ("C-g", "q", "y"):
                    tmux("send-keys", "-t", session, key, check=False)
                asked = time.monotonic()
            time.sleep(0.2)
        hung = not (home / "status").exists()
    finally:
        tmux("kill-session", "-t", session, check=False)
    found = sorted(str(p) for p in home.glob("sanitizer*"))
    status = (home / "status").read_text().split()[-1] if (home / "status").exists() else "none"
    return {"seed": seed, "hung": hung, "status": status, "reports": found}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--keys", type=int, default=400)
    parser.add_argument("--seed", type=int, default=1)
    options = parser.parse_args()
    scratch = Path(tempfile.mkdtemp(prefix="zorbel-keys-"))
    scratch.chmod(0o755)
    bad = 0
    for n in range(options.runs):
        result = one_run(Path(options.binary).resolve(), options.seed + n, options.keys, scratch)
        faulty = result["hung"] or result["reports"] or result["status"] not in ("0", "none")
        bad += bool(faulty)
        print(("FAULT " if faulty else "ok    ") + str(result), flush=True)
    print(f"{options.runs - bad} passed, {bad} failed")
    if not bad:
        shutil.rmtree(scratch, ignore_errors=True)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
