"""The program as a whole: it starts and ends cleanly, and its manual page names what it reads."""
import importlib.machinery
import importlib.util
import re
import subprocess

from conftest import ROOT


def manual_generator():
    """scripts/gen-manual as a module."""
    loader = importlib.machinery.SourceFileLoader("gen_manual", str(ROOT / "scripts" / "gen-manual"))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("gen_manual", loader))
    loader.exec_module(module)
    return module


def test_starts_and_ends_cleanly(run):
    result = run("-version")
    assert result.returncode == 0
    assert "Sanitizer" not in result.stderr and "runtime error" not in result.stderr


def test_the_manual_names_every_option_and_environment_variable(run):
    """The manual page agrees with the program: the option list is what -help prints (scripts/gen-manual writes
    it), and every environment variable that the code reads has its entry."""
    manual = (ROOT / "data" / "zorbel.1").read_text()
    usage = run("-help").stdout
    generator = manual_generator()
    start, stop = manual.index(generator.BEGIN) + len(generator.BEGIN), manual.index(generator.END)
    assert manual[start:stop] == generator.section(usage), "the manual's option list is stale; run scripts/gen-manual"
    sources = "".join(path.read_text() for folder in ("application", "library")
                      for path in (ROOT / folder).rglob("*.cpp"))
    variables = set(re.findall(r'(?:ZBGetEnvNonEmpty|getenv|environment)\("([A-Za-z_]+)"', sources))
    assert variables, "no environment variable found in the sources"
    missing = sorted(name for name in variables if not re.search(rf"\b{name}\b", manual))
    assert not missing, f"environment variables missing from the manual: {missing}"


def test_the_build_makes_the_message_template_and_a_catalogue_is_used(run, binary, environment, tmp_path):
    """The build writes the template of the text domain "zorbel"; a catalogue made from it and put in
    ZORBEL_LOCALEDIR translates what the program says."""
    template = binary.parent / "zorbel.pot"
    assert template.exists(), "the build did not make zorbel.pot"
    text = template.read_text()
    assert 'msgid "Options are:\\n"' in text
    # Alerts of the library and of the HTML stream are translated too.
    for alert in ("Got redirection with no Location header.", "Unable to make secure connection to remote host.",
                  "Maximum nesting of HTML elements exceeded.", "Source cache error - disk full?"):
        assert f'msgid "{alert}"' in text, alert
    messages = tmp_path / "locale" / "xx" / "LC_MESSAGES"
    messages.mkdir(parents=True)
    source = tmp_path / "xx.po"
    source.write_text('msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n'
                      'msgid "Options are:\\n"\nmsgstr "Optionen sind:\\n"\n')
    subprocess.run(["msgfmt", "-o", messages / "zorbel.mo", source], check=True)
    environment.update({"ZORBEL_LOCALEDIR": str(tmp_path / "locale"), "LANGUAGE": "xx"})
    assert "\nOptionen sind:\n" in run("-help").stdout
