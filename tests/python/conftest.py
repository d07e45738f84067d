"""What the Python module's tests share: the built program, the C++
reference of the actions, and runs compared through their state files."""

import os
import subprocess
from pathlib import Path

import pytest

import springshell


def _built(variable):
    path = os.environ.get(variable)
    if not path:
        pytest.skip(f"{variable} is not set (run the tests through CTest)")
    return path


@pytest.fixture
def program():
    return _built("SPRINGSHELL_PROGRAM")


@pytest.fixture
def reference(tmp_path):
    """Runs a list of actions on the C++ Run and returns its state file's
    bytes."""
    tool = _built("SPRINGSHELL_RUN_ACTIONS")

    def run(start, actions):
        out = tmp_path / "reference.json"
        words = [f"{k}={v}" for k, v in start.items()] + list(actions)
        subprocess.run([tool, str(out), *words], check=True)
        return out.read_bytes()

    return run


@pytest.fixture
def saved(tmp_path):
    """A run's state file's bytes."""

    def save(run, name="python.json"):
        path = tmp_path / name
        run.save(str(path))
        return path.read_bytes()

    return save


@pytest.fixture
def examples():
    return Path(_built("SPRINGSHELL_EXAMPLES"))
