"""The Windows executables are what users ship: the right format, a GUI program (and its
console twin), and nothing to install beside them."""
import os
import re
import struct
from pathlib import Path

import pytest

from tovir_harness import IS_WINDOWS, SYSTEM_DLLS, TARGET, pe_headers

pytestmark = [pytest.mark.skipif(not IS_WINDOWS, reason="checks the Windows executables"),
              pytest.mark.win32("the PE32 image: its format, subsystem and imports")]


@pytest.fixture(scope="module")
def headers():
    return pe_headers(os.environ["TOVIR_EXE"])


def test_format_matches_the_target(headers):
    magic = re.search(r"^Magic\s+(\w+)", headers, re.M).group(1)
    assert magic == {"win32": "010b", "win64": "020b"}[TARGET]  # PE32 / PE32+


def test_is_a_gui_program(headers):
    assert re.search(r"^Subsystem\s+00000002", headers, re.M)


def imports(headers):
    return set(re.findall(r"DLL Name: (\S+)", headers))


def test_the_console_launcher_is_a_console_program_with_the_same_imports(headers):
    console = pe_headers(os.environ["TOVIR_CONSOLE_EXE"])
    assert re.search(r"^Subsystem\s+00000003", console, re.M)
    assert imports(console) == imports(headers)


def test_the_console_launcher_differs_from_the_launcher_in_its_subsystem_field_alone():
    # The launcher reads the field to know which it is: nothing else may tell them apart.
    gui = Path(os.environ["TOVIR_EXE"]).read_bytes()
    console = Path(os.environ["TOVIR_CONSOLE_EXE"]).read_bytes()
    optional_header = struct.unpack_from("<I", gui, 0x3C)[0] + 24
    checksum, subsystem = optional_header + 64, optional_header + 68
    assert len(console) == len(gui)
    differing = {i for i, (a, b) in enumerate(zip(gui, console)) if a != b}
    assert subsystem in differing
    assert differing <= {subsystem, subsystem + 1, *range(checksum, checksum + 4)}


def test_imports_only_system_dlls(headers):
    imported = imports(headers)
    assert imported <= SYSTEM_DLLS, imported - SYSTEM_DLLS
    assert {"KERNEL32.dll", "USER32.dll"} <= imported


# The 32-bit launcher is copied beside every application; its first release was 394,752
# bytes. The budget keeps it near that: a C++ or C run-time part that comes back (the
# demangler, a second string implementation, MinGW's printf or strtod, each 18 KB or more)
# exceeds it at once, while a feature of a few KB still fits.
WIN32_LAUNCHER_BUDGET = 420 * 1024


@pytest.mark.skipif(TARGET != "win32", reason="the budget is the 32-bit launcher's")
def test_the_launcher_stays_within_its_size_budget():
    size = os.path.getsize(os.environ["TOVIR_EXE"])
    assert size <= WIN32_LAUNCHER_BUDGET, f"tovir.exe is {size} bytes, over its budget of {WIN32_LAUNCHER_BUDGET}"
