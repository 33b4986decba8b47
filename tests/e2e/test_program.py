"""The program as a whole: it starts and ends cleanly."""


def test_starts_and_ends_cleanly(run):
    result = run("-version")
    assert result.returncode == 0
    assert "Sanitizer" not in result.stderr and "runtime error" not in result.stderr
