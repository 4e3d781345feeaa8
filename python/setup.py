"""The velda package: the chart library (libvelda_chart) for Python, through pybind11.

Built offline with what Debian ships (python3-setuptools, python3-pybind11): the chart library
comes from an existing CMake build tree (VELDA_CHART_BUILD_DIR) or is built here from the
source tree this folder sits in, and its shared object travels inside the package.
"""
import os
import shutil
import subprocess
from pathlib import Path

import pybind11
from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent
LIBRARY = "libvelda_chart.so"


def chart_library() -> Path:
    """The folder holding libvelda_chart.so, built here when no build tree is named."""
    given = os.environ.get("VELDA_CHART_BUILD_DIR")
    if given:
        folder = Path(given).resolve() / "chart"
        if not (folder / LIBRARY).exists():
            raise SystemExit(f"VELDA_CHART_BUILD_DIR: no chart/{LIBRARY} under {given}")
        return folder
    build = HERE / "build-chart"
    subprocess.check_call(["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                           "-DVELDA_BUILD_TESTS=OFF"])
    jobs = os.environ.get("JOBS", "4")
    subprocess.check_call(["cmake", "--build", str(build), "-j", jobs, "--target", "velda_chart"])
    return build / "chart"


class BuildWithChartLibrary(build_ext):
    def run(self):
        folder = chart_library()
        for ext in self.extensions:
            ext.library_dirs.append(str(folder))
        super().run()
        # The shared object beside the extension, which finds it through $ORIGIN.
        target = Path(self.get_ext_fullpath("velda._native")).parent
        target.mkdir(parents=True, exist_ok=True)
        shutil.copy2(folder / LIBRARY, target / LIBRARY)
        if shutil.which("strip"):
            subprocess.call(["strip", "--strip-debug", str(target / LIBRARY)])


native = Extension(
    "velda._native",
    sources=["velda/_native.cpp"],
    include_dirs=[pybind11.get_include(), str(ROOT / "include")],
    libraries=["velda_chart"],
    extra_compile_args=["-std=c++17", "-O2", "-g0", "-fvisibility=hidden"],
    extra_link_args=["-Wl,-rpath,$ORIGIN"],
    language="c++",
)

setup(
    name="velda",
    version="1.0.0",
    description="Charts of the twelve houses from the Veldalibd chart library",
    packages=["velda"],
    package_data={"velda": ["py.typed", "*.pyi", LIBRARY]},
    ext_modules=[native],
    cmdclass={"build_ext": BuildWithChartLibrary},
    python_requires=">=3.9",
    zip_safe=False,
)
