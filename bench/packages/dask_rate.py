"""The Dask example on a local cluster of W worker processes (one thread each) over a CSV of
births; prints the nanoseconds of the batch itself (the cluster's start left out)."""
import importlib.util
import sys
import time

from distributed import Client, LocalCluster

example_path, csv, out, workers = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
found = importlib.util.spec_from_file_location("dask_batch", example_path)
example = importlib.util.module_from_spec(found)
found.loader.exec_module(example)
if __name__ == "__main__":
    with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, \
            Client(cluster) as client:
        client.wait_for_workers(workers)
        start = time.perf_counter_ns()
        example.run(csv, out, client, 1000, 1, {})
        print(time.perf_counter_ns() - start)
