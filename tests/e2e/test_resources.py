"""The Windows executable carries its version information and application manifest."""
import os
import re
import xml.etree.ElementTree as ET
from pathlib import Path

import pytest

from pe_resources import RT_MANIFEST, RT_VERSION, parse_version, read_pe
from tovir_harness import IS_WINDOWS, TARGET

pytestmark = [pytest.mark.skipif(not IS_WINDOWS, reason="resources exist only in the Windows executables"),
              pytest.mark.win32("the PE32 image's resources: its machine and the manifest's architecture")]

SOURCE_DIR = Path(os.environ.get("TOVIR_SOURCE_DIR", Path(__file__).resolve().parents[2]))
MACHINE = {"win32": 0x14C, "win64": 0x8664}
MANIFEST_ARCH = {"win32": "x86", "win64": "amd64"}
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  # Vista
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # 10 and 11
}
NS = {
    "v1": "urn:schemas-microsoft-com:asm.v1",
    "v3": "urn:schemas-microsoft-com:asm.v3",
    "compat": "urn:schemas-microsoft-com:compatibility.v1",
    "ws2005": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
    "ws2016": "http://schemas.microsoft.com/SMI/2016/WindowsSettings",
}


def project_version():
    text = (SOURCE_DIR / "CMakeLists.txt").read_text()
    return re.search(r"project\(tovir\s+VERSION\s+([0-9.]+)", text).group(1)


@pytest.fixture(scope="module")
def image():
    return read_pe(os.environ["TOVIR_EXE"])


@pytest.fixture(scope="module")
def manifest(image):
    manifests = [(key, data) for key, datas in image.resources.items() if key[0] == RT_MANIFEST for data in datas]
    # One manifest, under the id the loader reads for an executable; a second one (say a
    # toolchain's default) would leave it to chance which is used.
    assert [key for key, _ in manifests] == [(RT_MANIFEST, 1)]
    return ET.fromstring(manifests[0][1])


def test_executable_is_built_for_its_target(image):
    assert image.machine == MACHINE[TARGET]


def test_version_resource_carries_the_project_version(image):
    [blob] = image.resources[(RT_VERSION, 1)]
    info = parse_version(blob)
    version = project_version()
    numbers = tuple(int(part) for part in version.split(".")) + (0,)
    assert info.file_version == numbers
    assert info.product_version == numbers
    assert info.strings["ProductName"] == "tovir"
    assert info.strings["ProductVersion"] == version
    assert info.strings["FileVersion"] == version
    assert "launcher" in info.strings["FileDescription"]
    assert info.strings["OriginalFilename"] == "tovir.exe"
    assert "MIT" in info.strings["LegalCopyright"]


def test_manifest_runs_as_invoker(manifest):
    # Renamed to "setup.exe" or "update.exe", the launcher must still not ask for elevation.
    [level] = manifest.findall("v3:trustInfo/v3:security/v3:requestedPrivileges/v3:requestedExecutionLevel", NS)
    assert level.get("level") == "asInvoker"
    assert level.get("uiAccess") == "false"


def test_manifest_declares_supported_systems(manifest):
    ids = {node.get("Id") for node in manifest.findall("compat:compatibility/compat:application/compat:supportedOS", NS)}
    assert ids == SUPPORTED_OS


def test_manifest_asks_for_common_controls_6(manifest):
    [identity] = manifest.findall("v1:dependency/v1:dependentAssembly/v1:assemblyIdentity", NS)
    assert identity.get("name") == "Microsoft.Windows.Common-Controls"
    assert identity.get("version") == "6.0.0.0"
    assert identity.get("publicKeyToken") == "6595b64144ccf1df"


def test_manifest_declares_dpi_awareness_as_java_exe_and_no_long_path_awareness(manifest):
    # As the JDK's own java.exe manifest (java.base/windows/native/launcher/java.manifest).
    [settings] = manifest.findall("v3:application/v3:windowsSettings", NS)
    assert settings.find("ws2005:dpiAware", NS).text.strip() == "true/PM"
    assert settings.find("ws2016:dpiAwareness", NS).text.strip() == "PerMonitorV2, PerMonitor, system"
    assert settings.find("ws2016:longPathAware", NS) is None


def test_manifest_identity_matches_target_and_version(manifest):
    [identity] = manifest.findall("v1:assemblyIdentity", NS)
    assert identity.get("processorArchitecture") == MANIFEST_ARCH[TARGET]
    assert identity.get("version") == project_version() + ".0"
