import os
import subprocess
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]


@pytest.fixture(scope="session")
def veldachart():
    """The command line of the same tree, which the package's documents must equal."""
    path = Path(os.environ.get("VELDACHART", ROOT / "build" / "tools" / "veldachart"))
    if not path.exists():
        pytest.fail(f"no veldachart at {path}: build the tree or set VELDACHART")

    def run(args, cwd):
        return subprocess.run([str(path), *args], cwd=cwd, capture_output=True, text=True, stdin=subprocess.DEVNULL)

    return run
