"""The module's runs are the C++ Run's and the headless run's, bit for bit."""

import subprocess

import numpy as np
import pytest

import springshell

# (start, actions): the same words drive the C++ reference.
SEQUENCES = {
    "steps in mode 2": ({"seed": 5, "mode": 2}, ["step=300"]),
    "a kick, then steps": ({}, ["kick", "step=200"]),
    "marks, mode 1, a removal": (
        {"seed": 2},
        ["mark=10", "set_mode=1", "step=100", "remove=5", "step=50"]),
    "undo and redo of actions": (
        {"mode": 2},
        ["kick", "step=50", "join", "remove=7", "undo", "undo", "redo",
         "step=20"]),
    "back and forward through steps": (
        {"seed": 11},
        ["kick", "step=100", "back=30", "forward", "forward", "step=10"]),
    "reset after a run": ({"seed": 9}, ["step=100", "kick", "reset",
                                         "step=50"]),
    "random removals undone": (
        {"seed": 3}, ["remove_random", "remove_random", "step=40", "undo"]),
    "pins and a drag, undone and redone": (
        {"seed": 4, "mode": 2},
        ["pin=3", "pin=40", "kick", "step=20", "begin_pull=12@10,-20,95.5",
         "step=15", "move_pull=20,-30,110", "step=15", "end_pull", "step=10",
         "unpin=3", "undo", "undo", "redo", "step=5"]),
    "back and forward through a drag": (
        {"seed": 6},
        ["begin_pull=30@0,0,0", "step=25", "move_pull=5,5,5", "step=25",
         "back=30", "forward", "forward", "step=5"]),
    "modes cycled while running": (
        {}, ["toggle_pause", "cycle_mode", "cycle_mode", "step=100",
             "toggle_pause"]),
}


def apply(run, actions):
    for word in actions:
        name, _, value = word.partition("=")
        if name == "step":
            run.step(int(value))
        elif name == "back":
            run.back(int(value))
        elif name == "set_mode":
            run.mode = int(value)
        elif name in ("remove", "mark", "pin", "unpin"):
            getattr(run, name)(int(value))
        elif name == "begin_pull":
            particle, _, point = value.partition("@")
            run.begin_pull(int(particle),
                           tuple(float(c) for c in point.split(",")))
        elif name == "move_pull":
            run.move_pull(tuple(float(c) for c in value.split(",")))
        else:
            getattr(run, name)()


@pytest.mark.parametrize("start,actions", SEQUENCES.values(),
                         ids=SEQUENCES.keys())
def test_actions_give_the_cpp_runs_bits(start, actions, reference, saved):
    run = springshell.Run(**start)
    apply(run, actions)
    assert saved(run) == reference(start, actions)


def test_steps_outputs_and_picture_are_the_headless_runs(program, tmp_path):
    h = tmp_path / "headless"
    h.mkdir()
    subprocess.run(
        [program, "--headless", "--steps", "500", "--kick-every", "100",
         "--seed", "7", "--mode", "2", "--save", str(h / "state.json"),
         "--trajectory", str(h / "t.xyz"), "--every", "50",
         "--energies", str(h / "e.csv"), "--screenshot", str(h / "s.png")],
        check=True)

    run = springshell.Run(seed=7, mode=2)
    run.start_trajectory(str(tmp_path / "t.xyz"))
    run.start_energies(str(tmp_path / "e.csv"))
    for k in range(1, 501):
        run.step(1, kick_every=1 if k % 100 == 0 else 0)
        if k % 50 == 0:
            run.record_frame()
        run.record_energies()
    run.stop_trajectory()
    run.stop_energies()
    run.save(str(tmp_path / "state.json"))

    for name in ("state.json", "t.xyz", "e.csv"):
        assert (tmp_path / name).read_bytes() == (h / name).read_bytes(), name
    from matplotlib.image import imread
    png = np.rint(imread(h / "s.png")[:, :, :3] * 255).astype(np.uint8)
    picture = run.screenshot()
    assert picture.shape == (655, 1033, 3) and picture.dtype == np.uint8
    assert np.array_equal(picture, png)


def test_kick_every_matches_the_headless_option(program, tmp_path, saved):
    out = tmp_path / "h.json"
    subprocess.run([program, "--headless", "--steps", "250", "--kick-every",
                    "60", "--save", str(out)], check=True)
    run = springshell.Run()
    run.step(250, kick_every=60)
    assert saved(run) == out.read_bytes()


def test_a_saved_run_reopens_and_continues_exactly(tmp_path, saved):
    run = springshell.Run(seed=4, mode=2)
    run.step(120, kick_every=40)
    path = tmp_path / "half.json"
    run.save(str(path))
    again = springshell.Run.open(str(path))
    run.step(80)
    again.step(80)
    assert saved(run, "a.json") == saved(again, "b.json")
    assert again.energies() == run.energies()


def test_energies_and_reading_the_state():
    run = springshell.Run(mode=2)
    run.step(10)
    e = run.energies()
    assert e.total == pytest.approx(e.kinetic + e.spring + e.pair, rel=1e-6)
    assert e.pair == pytest.approx(e.attraction + e.repulsion, rel=1e-6)
    assert run.step_count == 10 and run.particle_count == 92
    assert sorted(set(run.kinds.tolist())) == [1, 2]
    assert all(1 <= i < j <= 92 for i, j in run.springs)
    run.mark(1)
    assert run.marked.sum() > 0 and not run.marked[0]


@pytest.mark.parametrize("palette", ["default", "viridis", "cividis"])
def test_the_picture_in_each_palette_is_the_headless_one(program, tmp_path,
                                                         palette):
    png_path = tmp_path / "s.png"
    subprocess.run([program, "--headless", "--steps", "150", "--mode", "2",
                    "--palette", palette, "--screenshot", str(png_path)],
                   check=True)
    run = springshell.Run(mode=2)
    run.step(150)
    from matplotlib.image import imread
    png = np.rint(imread(png_path)[:, :, :3] * 255).astype(np.uint8)
    assert np.array_equal(run.screenshot(palette=palette), png)


@pytest.mark.parametrize("h,k", [(1, 0), (2, 1), (5, 1)])
def test_a_shell_size_is_the_headless_runs(program, tmp_path, saved, h, k):
    out = tmp_path / "h.json"
    subprocess.run([program, "--headless", "--shell", f"{h},{k}", "--steps",
                    "100", "--kick-every", "50", "--mode", "2", "--save",
                    str(out)], check=True)
    run = springshell.Run(shell=(h, k), mode=2)
    t = h * h + h * k + k * k
    assert run.particle_count == 30 * t + 2
    run.step(100, kick_every=50)
    assert saved(run) == out.read_bytes()


def test_pins_and_the_pull_read_back_and_undo():
    run = springshell.Run()
    run.pin(4)
    assert list(np.flatnonzero(run.pinned)) == [3]
    pinned_at = run.positions[3].copy()
    at = run.positions[11].copy()
    run.begin_pull(12, (float(at[0]) + 10, float(at[1]), float(at[2])))
    particle, anchor, start = run.pull
    assert particle == 12
    assert start == tuple(at)
    stiffness = run.parameters["pull.stiffness"]
    assert run.pull_force[0] == pytest.approx(10 * stiffness, rel=1e-6)
    assert run.pull_displacement == (0, 0, 0)
    run.step(20)
    assert run.pull_displacement[0] > 0
    assert (run.positions[3] == pinned_at).all()
    assert (run.velocities[3] == 0).all()
    run.end_pull()
    assert run.pull is None and run.pull_force == (0, 0, 0)
    assert run.undo()  # the whole drag, with the steps after it
    assert run.pull is None and run.step_count == 0
    assert run.undo()  # the pin
    assert not run.pinned.any()


def test_energies_beyond_a_float_are_no_row(tmp_path):
    import json
    state = tmp_path / "far.json"
    springshell.Run().save(str(state))
    text = json.loads(state.read_text())
    text["particles"][0]["velocity"] = [3e38, 0, 0]
    state.write_text(json.dumps(text))
    run = springshell.Run.open(str(state))
    energies = tmp_path / "e.csv"
    with pytest.raises(ValueError, match="the energies at step 0 are beyond "
                       "the range of a float"):
        run.start_energies(str(energies))
    with pytest.raises(ValueError, match="at step 0"):
        run.record_energies()
    run.stop_energies()
    assert energies.read_text() == (
        "time_s,step,kinetic,spring,pair,total,attraction,repulsion\n")
