"""Bad arguments and files raise with the program's own message and change
nothing."""

import pytest

import springshell


def bad_file(tmp_path):
    path = tmp_path / "bad.json"
    path.write_text('{"not": "a state"}')
    return str(path)


def saved_file(run, tmp_path):
    path = str(tmp_path / "good.json")
    run.save(path)
    return path


CASES = {
    "mode out of range": (lambda r, t: springshell.Run(mode=3), ValueError,
                          "mode must be 0, 1 or 2"),
    "mode set out of range": (lambda r, t: setattr(r, "mode", -1),
                              ValueError, "mode must be 0, 1 or 2"),
    "negative steps": (lambda r, t: r.step(-1), ValueError, "negative"),
    "negative kick period": (lambda r, t: r.step(1, kick_every=-2),
                             ValueError, "kick_every"),
    "remove no particle": (lambda r, t: r.remove(93), ValueError,
                           "no particle 93"),
    "mark particle 0": (lambda r, t: r.mark(0), ValueError, "no particle 0"),
    "pin no particle": (lambda r, t: r.pin(93), ValueError,
                        "no particle 93"),
    "unpin particle 0": (lambda r, t: r.unpin(0), ValueError,
                         "no particle 0"),
    "pull no particle": (lambda r, t: r.begin_pull(-1, (0, 0, 0)), ValueError,
                         "no particle -1"),
    "pull toward infinity": (
        lambda r, t: r.begin_pull(5, (0, float("inf"), 0)), ValueError,
        "the anchor must be three finite numbers"),
    "pull beyond a float": (lambda r, t: r.begin_pull(5, (1e39, 0, 0)),
                            ValueError, "within the range of a float"),
    "pull toward two numbers": (lambda r, t: r.begin_pull(5, (0, 0)),
                                TypeError, ""),
    "move without a pull": (lambda r, t: r.move_pull((1, 2, 3)), ValueError,
                            "no pull to move"),
    "open a missing file": (
        lambda r, t: springshell.Run.open(str(t / "missing.json")), OSError,
        "missing.json"),
    "open a file that is no state": (
        lambda r, t: springshell.Run.open(bad_file(t)), OSError, "bad.json"),
    "save into a missing folder": (
        lambda r, t: r.save(str(t / "no" / "such.json")), OSError,
        "such.json"),
    "picture too small": (lambda r, t: r.screenshot(width=4), ValueError,
                          "10 to 8192"),
    "no such palette": (lambda r, t: r.screenshot(palette="rainbow"),
                        ValueError, "no palette"),
    "shell too large": (lambda r, t: springshell.Run(shell=(6, 1)),
                        ValueError, ""),
    "shell of size 0": (lambda r, t: springshell.Run(shell=(0, 0)),
                        ValueError, ""),
    "seed out of range": (lambda r, t: springshell.Run(seed=-1), TypeError,
                          ""),
    "unknown parameter": (
        lambda r, t: r.set_parameters({"spring.colour": 1}), ValueError,
        'no parameter is called "spring.colour"'),
    "parameter out of range": (
        lambda r, t: r.set_parameters({"space.period": 5}), ValueError,
        r"space.period = 5 is out of range: it must lie in \[20, 100000\]"),
    "parameters that do not fit": (
        lambda r, t: r.set_parameters({"repulsion.onset": 12}), ValueError,
        r"repulsion.onset = 12 is out of range"),
    "parameter as text": (
        lambda r, t: r.set_parameters({"attraction.depth": "0.3"}),
        ValueError, "attraction.depth: expected a number, found"),
    "run with a bad parameter": (
        lambda r, t: springshell.Run(parameters={"shell.mass": 0}),
        ValueError, r"shell.mass = 0 is out of range"),
    "open with parameters that do not fit": (
        lambda r, t: springshell.Run.open(saved_file(r, t),
                                          parameters={"repulsion.onset": 12}),
        ValueError, r"repulsion.onset = 12 is out of range"),
    "run with parameters that do not fit": (
        lambda r, t: springshell.Run(parameters={"repulsion.plateau": 10}),
        ValueError, r"repulsion.plateau = 10 is out of range"),
}


@pytest.mark.parametrize("action,error,text", CASES.values(),
                         ids=CASES.keys())
def test_bad_input_raises_and_changes_nothing(action, error, text, tmp_path):
    run = springshell.Run(mode=1)
    run.step(3)
    before = (run.positions.copy(), run.step_count, run.particle_count,
              run.mode, run.parameters, run.pull, tuple(run.pinned))
    with pytest.raises(error, match=text):
        action(run, tmp_path)
    assert (run.positions == before[0]).all()
    assert (run.step_count, run.particle_count, run.mode, run.parameters,
            run.pull, tuple(run.pinned)) == before[1:]
