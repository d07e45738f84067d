"""Physical parameters from Python: a run started with them is the headless
run given them with --set, bit for bit; setting them is one action; the
table is the program's."""

import subprocess

import pytest

import springshell

SETS = {
    "stiffer compression": {"spring.compression_factor": 8},
    "weaker wider attraction": {"attraction.depth": 0.3,
                                "attraction.well_centre": 28.5},
    "heavier in a wider space": {"shell.mass": 3.7, "space.period": 800},
}


@pytest.mark.parametrize("parameters", SETS.values(), ids=SETS.keys())
def test_a_run_with_parameters_is_the_headless_runs(parameters, program,
                                                    tmp_path, saved):
    out = tmp_path / "headless.json"
    sets = [w for name, value in parameters.items()
            for w in ("--set", f"{name}={value!r}")]
    subprocess.run([program, "--headless", "--steps", "300", "--kick-every",
                    "50", "--mode", "2", *sets, "--save", str(out)],
                   check=True)
    run = springshell.Run(mode=2, parameters=parameters)
    for name, value in parameters.items():
        assert run.parameters[name] == pytest.approx(value, rel=1e-7)
    run.step(300, kick_every=50)
    assert saved(run) == out.read_bytes()

    # Opened, the file has them; reset goes back to the start's.
    again = springshell.Run.open(str(out))
    assert again.parameters == run.parameters
    run.reset()
    assert run.parameters == again.parameters


def test_setting_parameters_is_one_action_that_undo_takes_back():
    run = springshell.Run(mode=2)
    standard = run.parameters
    run.step(5)
    run.set_parameters({"attraction.depth": 0.25, "repulsion.onset": 9.5})
    changed = run.parameters
    assert changed["attraction.depth"] == 0.25
    assert changed["repulsion.onset"] == 9.5
    assert {k: v for k, v in changed.items()
            if k not in ("attraction.depth", "repulsion.onset")} == \
        {k: v for k, v in standard.items()
         if k not in ("attraction.depth", "repulsion.onset")}
    assert run.undo()
    assert run.parameters == standard
    assert run.redo()
    assert run.parameters == changed


def test_the_table_is_the_programs_list(program):
    listed = subprocess.run([program, "--list-parameters"], check=True,
                            capture_output=True, text=True).stdout
    table = springshell.parameter_table()
    assert [row["name"] for row in table] == \
        [line.split()[0] for line in listed.splitlines()
         if "." in line.split(" ")[0]]
    for row in table:
        assert row["minimum"] <= row["default"] <= row["maximum"]
        assert row["unit"] and row["description"]
