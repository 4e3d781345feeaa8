"""Per chart through the Python package: natal() and its document as a dict, one at a time, or
batch() on a number of threads, a thousand births a call (as a host streams a large batch: the
documents of a whole run held at once would measure the allocator). Prints the nanoseconds."""
import sys
import time

import velda

mode, count = sys.argv[1], int(sys.argv[2])
what = sys.argv[3] if len(sys.argv) > 3 else "dict"  # the document as a dict, or its text
births = [{"date": f"19{50 + i % 50}-0{1 + i % 9}-1{i % 10}", "time": f"{i % 24:02d}:{i % 60:02d}", "sex": "mf"[i % 2],
           "tz": ("Europe/Paris", "Asia/Shanghai", "America/New_York")[i % 3]} for i in range(count)]
start = time.perf_counter_ns()
if mode == "natal":
    for b in births:
        velda.natal(**b).document
else:
    for at in range(0, count, 1000):
        for chart in velda.batch(births[at:at + 1000], threads=int(mode)):
            chart.document if what == "dict" else chart.json(indent=False)
print(time.perf_counter_ns() - start)
