"""The program as a whole: it starts and ends cleanly, and its manual page names what it reads."""
import re

from conftest import ROOT


def test_starts_and_ends_cleanly(run):
    result = run("-version")
    assert result.returncode == 0
    assert "Sanitizer" not in result.stderr and "runtime error" not in result.stderr


def test_the_manual_names_every_option_and_environment_variable(run):
    """The manual page agrees with the program: the option list is what -help prints (scripts/gen-manual writes
    it), and every environment variable that the code reads has its entry."""
    manual = (ROOT / "data" / "zorbel.1").read_text()
    usage = run("-help").stdout
    listed = set(re.findall(r"^\.BI? (\S+?)(?:=| |$)", manual, re.M))
    wanted = {"\\-" + name[1:] for name in re.findall(r"^  (-[A-Za-z0-9_]*)", usage, re.M)}
    assert wanted <= listed, f"missing from the manual: {sorted(wanted - listed)}; run scripts/gen-manual"
    sources = "".join(path.read_text() for folder in ("application", "library")
                      for path in (ROOT / folder).rglob("*.cpp"))
    variables = set(re.findall(r'(?:ZBGetEnvNonEmpty|getenv|environment)\("([A-Za-z_]+)"', sources))
    assert variables, "no environment variable found in the sources"
    missing = sorted(name for name in variables if not re.search(rf"\b{name}\b", manual))
    assert not missing, f"environment variables missing from the manual: {missing}"
