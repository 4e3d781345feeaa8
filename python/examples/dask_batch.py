"""veldachart batch across a Dask cluster: a CSV of births cut into partitions, each computed by
velda.batch_lines on a worker, the JSON lines written in the input's order.

    python3 dask_batch.py births.csv --out charts.jsonl                 # a local cluster
    python3 dask_batch.py births.csv --out charts.jsonl --scheduler tcp://host:8786

Every worker needs the velda package installed (pip install ./python on each machine, or a
shared environment); the CSV is read here and sent to the workers in partitions.
"""
from __future__ import annotations

import argparse
import os
import sys
from typing import List, Optional, Sequence, Tuple

from distributed import Client, LocalCluster

import velda


def compute_partition(header: Sequence[str], rows: list, threads: int, settings: dict) -> Tuple[str, int]:
    """The partition's lines as one text (one object to send back, not one per row), and how
    many of its rows were refused."""
    lines = velda.batch_lines(header, rows, threads=threads, **settings)
    return "".join(line + "\n" for line in lines), sum('"ok":false' in line[:40] for line in lines)


def run(csv: str, out: str, client: Client, partition_rows: int, threads: int, settings: dict) -> int:
    with open(csv, "rb") as f:
        header, rows = velda.read_rows(f.read(), csv)
    parts = [rows[i:i + partition_rows] for i in range(0, len(rows), partition_rows)]
    futures = client.map(compute_partition, [header] * len(parts), parts, [threads] * len(parts),
                         [settings] * len(parts), pure=False)
    temporary = out + ".part"
    refused = 0
    with open(temporary, "w", encoding="utf-8", newline="\n") as f:
        for future in futures:  # in the input's order, each as it is ready
            text, refused_here = future.result()
            f.write(text)
            refused += refused_here
            future.release()
    os.replace(temporary, out)
    print(f"{len(rows) - refused} chart(s) written to {out}, {refused} row(s) refused", file=sys.stderr)
    return 7 if refused else 0


def main(argv: Optional[Sequence[str]] = None) -> int:
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("csv")
    p.add_argument("--out", required=True)
    p.add_argument("--scheduler", help="a running scheduler's address (default: a local cluster)")
    p.add_argument("--workers", type=int, default=2, help="worker processes of the local cluster")
    p.add_argument("--threads", type=int, default=1, help="native threads per partition")
    p.add_argument("--partition-rows", type=int, default=1000)
    for name in ("method", "rat", "system", "longevity", "lang"):
        p.add_argument("--" + name)
    a = p.parse_args(argv)
    settings = {k: getattr(a, k) for k in ("method", "rat", "system", "longevity", "lang") if getattr(a, k)}
    if a.scheduler:
        with Client(a.scheduler) as client:
            return run(a.csv, a.out, client, a.partition_rows, a.threads, settings)
    with LocalCluster(n_workers=a.workers, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, \
            Client(cluster) as client:
        return run(a.csv, a.out, client, a.partition_rows, a.threads, settings)


if __name__ == "__main__":
    sys.exit(main())
