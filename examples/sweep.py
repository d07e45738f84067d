#!/usr/bin/env python3
"""An ensemble of springshell runs on Dask: every seed in every attraction
mode (and, if asked, at every attraction depth), with kicks, gathered into
a CSV and a plot.

    python3 examples/sweep.py                       # a LocalCluster here
    python3 examples/sweep.py --scheduler tcp://HOST:8786   # a cluster
    python3 examples/sweep.py --serial              # no Dask, one by one
    python3 examples/sweep.py --modes 2 --depths 0.25,0.5,0.75

Each run is computed by the same C++ code wherever it runs, so a result is
the same bit for bit on a laptop's cores, on a cluster, or serially.
"""

import argparse
import csv
import math
import sys

import springshell

FIELDS = ["seed", "mode", "depth", "steps", "kinetic", "spring", "pair",
          "total", "radius", "stopped"]


def simulate(seed, mode, steps, kick_every, depth=None):
    """One run from the start-up assembly, with the attraction's depth
    given or the default; returns a row of the results."""
    parameters = None if depth is None else {"attraction.depth": depth}
    run = springshell.Run(seed=seed, mode=mode, parameters=parameters)
    stopped = False
    try:
        run.step(steps, kick_every=kick_every)
    except RuntimeError:
        stopped = True
    e = run.energies()
    p = run.positions.astype("float64")
    centre = p.mean(axis=0)
    radius = math.sqrt(((p - centre) ** 2).sum(axis=1).mean())
    return {"seed": seed, "mode": mode,
            "depth": run.parameters["attraction.depth"],
            "steps": run.step_count,
            "kinetic": e.kinetic, "spring": e.spring, "pair": e.pair,
            "total": e.total, "radius": radius, "stopped": stopped}


def cases(seeds, modes, depths):
    return [(s, m, d) for d in depths for m in modes for s in seeds]


def sweep_serial(seeds, modes, steps, kick_every, depths=(None,)):
    return [simulate(s, m, steps, kick_every, d)
            for s, m, d in cases(seeds, modes, depths)]


def sweep(client, seeds, modes, steps, kick_every, depths=(None,)):
    """The same rows as sweep_serial, computed on the client's workers."""
    todo = cases(seeds, modes, depths)
    n = len(todo)
    # Each run draws from its own seeded source, but Dask would merge calls
    # it takes to be pure and equal: these are not to be merged.
    futures = client.map(simulate, [s for s, _, _ in todo],
                         [m for _, m, _ in todo], [steps] * n,
                         [kick_every] * n, [d for _, _, d in todo],
                         pure=False)
    return client.gather(futures)


def write_csv(rows, path):
    with open(path, "w", newline="") as out:
        writer = csv.DictWriter(out, fieldnames=FIELDS)
        writer.writeheader()
        writer.writerows(rows)


def plot(rows, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    fig, ax = plt.subplots(figsize=(6, 4))
    for mode, depth in sorted({(r["mode"], r["depth"]) for r in rows}):
        mine = [r for r in rows if (r["mode"], r["depth"]) == (mode, depth)]
        ax.scatter([r["seed"] for r in mine], [r["radius"] for r in mine],
                   label=f"attraction mode {mode}, depth {depth:g}")
    ax.set_xlabel("seed")
    ax.set_ylabel("radius of gyration (units)")
    ax.set_title(f"after {rows[0]['steps']} steps")
    ax.legend()
    fig.tight_layout()
    fig.savefig(path)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seeds", type=int, default=8,
                        help="seeds 1 to N (default 8)")
    parser.add_argument("--modes", default="0,1,2",
                        help="attraction modes (default 0,1,2)")
    parser.add_argument("--depths", default=None,
                        help="attraction depths to sweep, e.g. 0.25,0.5 "
                             "(default: the default depth only)")
    parser.add_argument("--steps", type=int, default=3000)
    parser.add_argument("--kick-every", type=int, default=500)
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="an existing Dask scheduler, e.g. "
                             "tcp://HOST:8786 (default: a LocalCluster)")
    parser.add_argument("--workers", type=int, default=None,
                        help="LocalCluster worker processes (default: cores)")
    parser.add_argument("--serial", action="store_true",
                        help="run one after another, without Dask")
    parser.add_argument("--csv", default="sweep.csv")
    parser.add_argument("--plot", default="sweep.png")
    args = parser.parse_args(argv)
    seeds = list(range(1, args.seeds + 1))
    modes = [int(m) for m in args.modes.split(",")]
    depths = ([float(d) for d in args.depths.split(",")] if args.depths
              else [None])

    if args.serial:
        rows = sweep_serial(seeds, modes, args.steps, args.kick_every, depths)
    else:
        from dask.distributed import Client, LocalCluster
        if args.scheduler:
            client = Client(args.scheduler)
            cluster = None
        else:
            cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1,
                                   processes=True, dashboard_address=None)
            client = Client(cluster)
        try:
            rows = sweep(client, seeds, modes, args.steps, args.kick_every,
                         depths)
        finally:
            client.close()
            if cluster is not None:
                cluster.close()
    write_csv(rows, args.csv)
    plot(rows, args.plot)
    print(f"{len(rows)} runs: {args.csv}, {args.plot}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
