"""The failure dialog as a person sees it: a real window under Xvfb, dismissed with Return."""
import shutil
import subprocess
import time

import pytest

from tovir_harness import IS_WINDOWS, WINE, wine_env

pytestmark = pytest.mark.skipif(not IS_WINDOWS or not shutil.which("Xvfb"),
                                reason="the dialog is a window only on Windows builds")


def screen_pixels(display_name, path):
    subprocess.run(["import", "-display", display_name, "-window", "root", str(path)], check=True)
    raw = subprocess.run(["convert", str(path), "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]


def painted_dialog(display_name, path, deadline):
    """(light, orange) pixel counts once the dialog's body and icon are on the screen; a
    mapped window is painted a moment later. The last counts when the deadline passes."""
    while True:
        pixels = screen_pixels(display_name, path)
        light = sum(1 for r, g, b in pixels if r > 200 and g > 200 and b > 200)
        orange = sum(1 for r, g, b in pixels if r > 200 and 80 < g < 190 and b < 90)
        if (light > 5000 and orange > 50) or time.monotonic() > deadline:
            return light, orange


def test_dialog_shows_text_and_icon_and_ends_with_status_1_when_dismissed(app, display, tmp_path):
    env = wine_env({"DISPLAY": display})
    process = subprocess.Popen([WINE, str(app.exe)], env=env, cwd=app.root,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--name", "myapp.exe"], env=env,
                               capture_output=True, text=True, timeout=60)
        window = found.stdout.split()[0]
        title = subprocess.run(["xdotool", "getwindowname", window], env=env, capture_output=True,
                               text=True).stdout.strip()
        assert title == app.exe_path  # the caption is the executable's full path
        light, orange = painted_dialog(display, tmp_path / "dialog.png", time.monotonic() + 30)
        assert light > 5000, "no dialog body on the screen"
        assert orange > 50, "no exclamation icon on the screen"
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "Return"], env=env, check=True)
        assert process.wait(timeout=30) == 1
    finally:
        if process.poll() is None:
            process.kill()
