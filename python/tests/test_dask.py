"""A batch on a local Dask cluster of two worker processes writes veldachart batch's file."""
import importlib.util
import random
from pathlib import Path

import pytest

distributed = pytest.importorskip("distributed")

EXAMPLE = Path(__file__).resolve().parents[1] / "examples" / "dask_batch.py"


def births_csv(n, seed):
    rng = random.Random(seed)
    lines = ["date,time,sex,tz,offset,zone-code,lon,lat,name,person,answer,answer"]
    for i in range(n):
        date = f"{rng.randint(1601, 2099)}-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d}"
        time = f"{rng.randint(0, 23):02d}:{rng.randint(0, 59):02d}"
        sex = rng.choice("mfF")
        kind = rng.random()
        if kind < 0.35:
            place = [rng.choice(["Europe/Paris", "America/New_York", "Asia/Shanghai", "Australia/Sydney"]), "", "", "", ""]
        elif kind < 0.7:
            place = ["", f"-{rng.randint(0, 11)}:{rng.choice(['00', '30'])}", "",
                     f"{rng.randint(0, 179)}W{rng.randint(0, 59):02d}", f"{rng.randint(0, 89)}S{rng.randint(0, 59)}"]
        else:
            place = ["", "", rng.choice(["1", "4", "7", "3"]), "2E20", "48N52"]
        name = rng.choice(["", '"DU, PONT"', "LI"])
        person = rng.choice(["", "", str(rng.randint(0, 99999))])
        answers = rng.choice([["", ""]] * 12 + [["1=yes", ""], ["3=no", "4=y"], ["2=maybe", ""]])
        row = [date, time, sex, *place, name, person, *answers]
        if rng.random() < 0.01:
            row = row[:-1]  # a field short
        lines.append(",".join(row))
        if rng.random() < 0.005:
            lines.append("")
    return "\r\n".join(lines) + "\r\n"


def test_two_workers_write_the_command_lines_batch(veldachart, tmp_path):
    (tmp_path / "births.csv").write_text(births_csv(10_000, 35), encoding="utf-8")
    r = veldachart(["batch", "births.csv", "--out", "expected.jsonl", "--jobs", "4", "--rat", "0"], tmp_path)
    assert r.returncode == 7, r.stderr  # some rows are refused, the others written
    found = importlib.util.spec_from_file_location("dask_batch", EXAMPLE)
    example = importlib.util.module_from_spec(found)
    found.loader.exec_module(example)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, distributed.Client(cluster) as client:
        assert len(client.scheduler_info()["workers"]) == 2
        status = example.run(str(tmp_path / "births.csv"), str(tmp_path / "got.jsonl"), client, 700, 2, {"rat": "0"})
    assert status == 7
    expected = (tmp_path / "expected.jsonl").read_bytes()
    assert expected.count(b"\n") == 10_000
    assert (tmp_path / "got.jsonl").read_bytes() == expected


@pytest.mark.parametrize("header", [b"date,time,sex,when\n", b"date,time,sex,tz,tz\n", b"\xff\xfed\x00a\x00\n",
                                    b"date,ti\x00me\n", b""])
def test_a_header_the_command_line_refuses_is_refused_in_its_words(veldachart, tmp_path, header):
    import velda

    (tmp_path / "b.csv").write_bytes(header + b"1990-05-17,14:30,f,Europe/Paris\n" if header else b"")
    r = veldachart(["batch", "b.csv", "--out", "o.jsonl"], tmp_path)
    assert r.returncode == 2
    with pytest.raises(velda.RefusedError) as caught:
        velda.read_rows((tmp_path / "b.csv").read_bytes(), "b.csv")
    assert caught.value.message == r.stderr.removeprefix("veldachart: ").rstrip("\n")
