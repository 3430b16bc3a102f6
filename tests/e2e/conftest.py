import pytest

from tovir_harness import App


@pytest.fixture
def make_app(tmp_path):
    """make_app(name="myapp", in_bin=True) copies the launcher into a new app folder."""
    count = [0]

    def make(name="myapp", in_bin=True, root=None):
        count[0] += 1
        return App(root or tmp_path / f"app{count[0]}", name, in_bin)

    return make


@pytest.fixture
def app(make_app):
    return make_app()
