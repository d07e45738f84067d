"""The arrays are read-only views of the run's memory, safe for its life."""

import gc
import threading

import numpy as np
import pytest

import springshell

VIEWS = ["positions", "velocities", "forces"]


def address(array):
    return array.__array_interface__["data"][0]


@pytest.mark.parametrize("name", VIEWS)
def test_every_read_views_the_same_memory_without_a_copy(name):
    run = springshell.Run(mode=2)
    view = getattr(run, name)
    assert view.shape == (92, 3) and view.dtype == np.float32
    assert not view.flags.writeable and not view.flags.owndata
    run.kick()
    run.step(5)
    again = getattr(run, name)
    assert address(again) == address(view)
    # The old view shows the state after the steps: it is the same memory.
    assert np.array_equal(view, again)


@pytest.mark.parametrize("name", VIEWS)
def test_writing_through_a_view_is_refused(name):
    view = getattr(springshell.Run(), name)
    with pytest.raises(ValueError):
        view[0, 0] = 1.0
    with pytest.raises(ValueError):
        view.setflags(write=True)


def test_views_follow_the_steps_and_positions_are_the_state():
    run = springshell.Run()
    before = run.positions.copy()
    run.kick()
    run.step(3)
    assert not np.array_equal(before, run.positions)
    run.back(3)
    assert np.array_equal(before, run.positions)


def test_a_view_keeps_the_run_alive():
    run = springshell.Run()
    view = run.positions
    expected = view.copy()
    del run
    gc.collect()
    assert np.array_equal(view, expected)


@pytest.mark.parametrize("change", ["remove", "open", "reset"])
def test_a_change_of_the_particle_count_is_told_and_never_dangles(
        change, tmp_path):
    run = springshell.Run()
    path = tmp_path / "small.json"
    small = springshell.Run()
    small.remove(1)
    small.remove(1)
    small.save(str(path))
    if change == "reset":
        run.remove(2)
    view = run.positions
    first = address(view)
    if change == "remove":
        run.remove(2)
    elif change == "reset":
        run.reset()
    else:
        # A file opened into a new run: the old run and its views stay.
        run = springshell.Run.open(str(path))
        assert run.particle_count == 90
        assert not run.view_is_current(view)
        return
    assert not run.view_is_current(view)
    fresh = run.positions
    assert run.view_is_current(fresh)
    # The state stays where it was: the old view still reads live memory.
    assert address(fresh) == first
    assert fresh.shape[0] == run.particle_count


def test_steps_release_the_gil():
    run = springshell.Run(mode=2)
    started = threading.Event()

    def steps():
        started.set()
        run.step(20000)

    worker = threading.Thread(target=steps)
    worker.start()
    started.wait()
    progress = 0
    while worker.is_alive():
        progress += 1
    worker.join()
    assert run.step_count == 20000
    # With the GIL held for the whole call this thread could only count
    # after the steps had ended, when the worker was no longer alive.
    assert progress > 0
