"""The sweep gives on a local Dask cluster what it gives serially."""

import csv
import sys

import pytest


@pytest.fixture
def sweep_module(examples):
    sys.path.insert(0, str(examples))
    try:
        import sweep
        yield sweep
    finally:
        sys.path.remove(str(examples))


def test_a_local_cluster_gives_the_serial_results(sweep_module):
    from dask.distributed import Client, LocalCluster
    seeds, modes = [1, 2, 3], [0, 2]
    serial = sweep_module.sweep_serial(seeds, modes, 400, 100)
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      host="127.0.0.1", dashboard_address=None) as cluster, \
            Client(cluster) as client:
        parallel = sweep_module.sweep(client, seeds, modes, 400, 100)
    assert parallel == serial
    # Different seeds make different runs: nothing was merged as pure.
    assert len({r["total"] for r in serial if r["mode"] == 2}) == 3


def test_a_sweep_of_depths_is_the_serial_runs_of_each(sweep_module):
    from dask.distributed import Client, LocalCluster
    seeds, depths = [1, 2], [0.25, 0.75]
    serial = sweep_module.sweep_serial(seeds, [2], 300, 100, depths)
    assert [r["depth"] for r in serial] == [0.25, 0.25, 0.75, 0.75]
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      host="127.0.0.1", dashboard_address=None) as cluster, \
            Client(cluster) as client:
        assert sweep_module.sweep(client, seeds, [2], 300, 100,
                                  depths) == serial
    # The depth changes the run.
    assert serial[0]["total"] != serial[2]["total"]


def test_the_command_writes_a_csv_and_a_plot(sweep_module, tmp_path):
    out, picture = tmp_path / "s.csv", tmp_path / "s.png"
    assert sweep_module.main(["--serial", "--seeds", "2", "--modes", "0,1",
                              "--steps", "50", "--csv", str(out),
                              "--plot", str(picture)]) == 0
    rows = list(csv.DictReader(out.open()))
    assert [(r["seed"], r["mode"]) for r in rows] == [
        ("1", "0"), ("2", "0"), ("1", "1"), ("2", "1")]
    assert picture.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
