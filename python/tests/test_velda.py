"""The package against the command line: the same documents, pictures, squares and refusals."""
import datetime as dt
import json
import random
import threading
import time
from pathlib import Path

import pytest

import velda

DATA = Path(__file__).resolve().parents[2] / "tests" / "data"

# The command line's options and natal()'s keywords for the same value.
KEYWORD = {"--date": "date", "--time": "time", "--sex": "sex", "--tz": "tz", "--offset": "offset",
           "--zone-code": "zone_code", "--lon": "longitude", "--lat": "latitude", "--name": "name",
           "--first-name": "first_name", "--person": "person", "--choose-offset": "choose_offset",
           "--method": "method", "--rat": "rat", "--system": "system", "--longevity": "longevity", "--lang": "lang"}


def keywords(options):
    kw = {}
    for option, value in zip(options[::2], options[1::2]):
        if option == "--answer":
            kw.setdefault("answers", []).append(value)
        else:
            kw[KEYWORD[option]] = value
    return kw


WANG = ["--date", "1990-09-05", "--time", "14:35", "--sex", "f", "--offset", "+8:00", "--lon", "116E23",
        "--lat", "39N54", "--name", "WANG", "--first-name", "LI", "--person", "905"]

NATAL = [
    WANG,
    WANG + ["--rat", "0", "--lang", "fr"],
    ["--date", "1990-05-17", "--time", "14:30", "--sex", "f", "--tz", "Europe/Paris"],
    ["--date", "1975-11-02", "--time", "01:30", "--sex", "m", "--tz", "America/New_York", "--choose-offset", "-5:00",
     "--lon", "73W59", "--lat", "40N43"],
    ["--date", "1990-03-25", "--time", "02:30", "--sex", "m", "--tz", "Europe/Paris", "--choose-offset", "+1:00"],
    # Zone codes: a question answered either way, and a code that keeps the offset it is given.
    ["--date", "1900-07-01", "--time", "12:00", "--sex", "m", "--zone-code", "1", "--lon", "2E20", "--lat", "48N52",
     "--answer", "1=yes"],
    ["--date", "1941-02-01", "--time", "12:00", "--sex", "f", "--zone-code", "1", "--lon", "2E20", "--lat", "48N52",
     "--answer", "2=no"],
    ["--date", "1985-08-10", "--time", "22:10", "--sex", "f", "--zone-code", "3", "--offset", "+8:00",
     "--lon", "116E23", "--lat", "39N54"],
    # A leap fourth month (2020-05-23 to 2020-06-20), and a birth before the lunar new year.
    ["--date", "2020-06-01", "--time", "08:00", "--sex", "f", "--tz", "Asia/Shanghai", "--method", "3"],
    ["--date", "1990-01-20", "--time", "23:40", "--sex", "m", "--tz", "Asia/Tokyo", "--longevity", "2"],
    ["--date", "1968-01-30", "--time", "03:00", "--sex", "m", "--tz", "Asia/Ho_Chi_Minh", "--system", "HANOI"],
]


@pytest.mark.parametrize("options", NATAL, ids=lambda o: " ".join(o[:2] + o[6:8]))
def test_natal_document_is_the_command_lines(veldachart, tmp_path, options):
    r = veldachart(["natal", *options, "--dir", "d", "--json"], tmp_path)
    assert r.returncode == 0, r.stderr
    chart = velda.natal(**keywords(options))
    assert chart.document == json.loads(r.stdout)
    assert chart.json() == r.stdout
    person = dict(zip(options[::2], options[1::2])).get("--person", "1")
    assert chart.record == (tmp_path / "d" / f"{person}.LYS").read_bytes()


FORECASTS = [
    (WANG, ["--date", "2024-02-15", "--offset", "+8:00"], dict(on="2024-02-15", forecast_offset="+8:00")),
    (WANG, ["--date", "2023-03-22", "--time", "06:00", "--tz", "Asia/Shanghai"],
     dict(on=dt.date(2023, 3, 22), at=dt.time(6, 0), forecast_tz="Asia/Shanghai")),
    (NATAL[2], ["--date", "2031-06-01", "--time", "09:00", "--tz", "Europe/Paris"],
     dict(on="2031-06-01", at="09:00")),
    # A datetime carries its time (10:00, another double hour than the default noon's).
    (NATAL[2], ["--date", "2026-06-01", "--time", "10:00", "--tz", "Europe/Paris"],
     dict(on=dt.datetime(2026, 6, 1, 10, 0))),
    # A moment the clocks skipped, on the offset chosen for it.
    (NATAL[2], ["--date", "2026-03-29", "--time", "02:30", "--tz", "Europe/Paris", "--choose-offset", "+2:00"],
     dict(on="2026-03-29", at="02:30", forecast_choose_offset="+2:00")),
]


@pytest.mark.parametrize("birth,options,moment", FORECASTS)
def test_forecast_document_is_the_command_lines(veldachart, tmp_path, birth, options, moment):
    assert veldachart(["natal", *birth, "--dir", "d"], tmp_path).returncode == 0
    person = dict(zip(birth[::2], birth[1::2])).get("--person", "1")
    r = veldachart(["forecast", "--person", person, "--dir", "d", *options, "--json"], tmp_path)
    assert r.returncode == 0, r.stderr
    chart = velda.forecast(**keywords(birth), **moment)
    expected = json.loads(r.stdout)
    # One request also tells how the birth was placed; the stored chart's forecast cannot.
    got = dict(chart.document)
    notes = got.pop("notes")
    assert notes[len(notes) - len(expected["notes"]):] == expected.pop("notes")
    assert got == expected and got["kind"] == "forecast"


def test_views_are_the_golden_square_picture_and_chart_file():
    chart = velda.natal(**keywords(WANG))
    assert chart.square() == (DATA / "cli" / "natal-wang.txt").read_text()
    assert chart.square(ascii=True) == (DATA / "cli" / "natal-wang-ascii.txt").read_text()
    assert chart.svg() == (DATA / "cli" / "natal-wang.svg").read_text()
    assert max(len(line) for line in chart.square(width=80).splitlines()) <= 80
    # The hand-checked chart file was computed with the Rat from 0:00.
    golden = velda.natal(**keywords(WANG), rat=0)
    assert golden.record == (DATA / "golden-natal-beijing-1990-09-05.LYS").read_bytes()
    # Its life house is the Buffalo's (the branch chou).
    life = golden.life_house
    assert (life.house, life.branch, life.animal, life.name, life.number, life.life) == (2, "丑", "Buffalo", "Life", 1, True)
    assert all(isinstance(s, velda.Star) for s in life.stars) and life.stars


def test_typed_values_give_the_documents_of_their_texts():
    as_text = velda.natal("1990-07-01", "08:05", sex="m", offset="-3:30", longitude="52W43", latitude="47N34")
    typed = velda.natal(dt.date(1990, 7, 1), dt.time(8, 5), sex="male", offset=dt.timedelta(hours=-3, minutes=-30),
                        longitude=-(52 + 43 / 60), latitude=47 + 34 / 60)
    assert typed.document == as_text.document
    by_int = velda.natal("1990-07-01", "08:05", sex="M", offset=-210, longitude="52O43", latitude="47N34")
    assert by_int.record == as_text.record


# (command-line options, natal() overrides, the field, the status)
BIRTH = ["--time", "10:00", "--sex", "m"]
REFUSALS = [
    (["--date", "1990-02-30", *BIRTH, "--tz", "Europe/Paris"], {}, "date", 2),
    (["--date", "1990-2-10", *BIRTH, "--tz", "Europe/Paris"], {}, "date", 2),
    (["--date", "1990-02-10", "--time", "7:5", "--sex", "m", "--tz", "Europe/Paris"], {}, "time", 2),
    (["--date", "1990-02-10", "--time", "10:00", "--sex", "x", "--tz", "Europe/Paris"], {}, "sex", 2),
    (["--date", "1990-02-10", *BIRTH, "--tz", "Europe"], {}, "tz", 2),
    (["--date", "1990-02-10", *BIRTH, "--tz", "../zoneinfo/Europe/Paris"], {}, "tz", 2),
    (["--date", "1990-02-10", *BIRTH], {}, "tz, offset, zone_code", 2),
    (["--date", "1990-02-10", *BIRTH, "--offset", "+25:00", "--lon", "2E20", "--lat", "48N52"], {}, "offset", 2),
    (["--date", "1990-02-10", *BIRTH, "--offset", "+1:00", "--lon", "2X20", "--lat", "48N52"], {}, "lon", 2),
    (["--date", "1990-02-10", *BIRTH, "--offset", "+1:00", "--lon", "2E20", "--lat", "48N60"], {}, "lat", 2),
    (["--date", "1990-02-10", *BIRTH, "--offset", "+1:00", "--lon", "2E20"], {}, "lon, lat", 2),
    (["--date", "1990-02-10", *BIRTH, "--offset", "+1:00"], {}, "lon, lat", 2),
    (["--date", "1990-02-10", *BIRTH, "--tz", "Europe/Paris", "--answer", "1=maybe"], {}, "answer", 2),
    (["--date", "1990-02-10", *BIRTH, "--tz", "Europe/Paris", "--lang", "de"], {}, "lang", 2),
    (["--date", "1990-02-10", *BIRTH, "--tz", "Europe/Paris", "--method", "4"], {}, "method", 2),
    (["--date", "1990-02-10", *BIRTH, "--tz", "Europe/Paris", "--name", " LEADING"], {}, "name", 2),
    (["--date", "1990-02-10", *BIRTH, "--tz", "Europe/Paris", "--person", "007"], {}, "person", 2),
    (["--date", "1990-02-10", *BIRTH, "--zone-code", "999"], {}, "zone_code", 2),
    (["--date", "1990-02-10", *BIRTH, "--zone-code", "3"], {}, "zone_code", 2),
    (["--date", "1990-03-25", "--time", "02:30", "--sex", "m", "--tz", "Europe/Paris"], {}, "time", 2),
    (["--date", "2140-05-01", *BIRTH, "--tz", "Europe/Paris"], {}, "date", 4),
    # Minutes of one digit, and an offset past the range, which the message gives.
    (["--date", "1990-02-10", *BIRTH, "--offset", "+1:5", "--lon", "2E20", "--lat", "48N52"], {}, "offset", 2),
    (["--date", "1990-02-10", *BIRTH, "--offset", "+1:60", "--lon", "2E20", "--lat", "48N52"], {}, "offset", 2),
    (["--date", "1990-02-10", *BIRTH, "--offset", "+18:00", "--lon", "2E20", "--lat", "48N52"], {}, "offset", 2),
    # A typed value the command line cannot be given: an offset past fifteen hours, in minutes.
    (["--date", "1990-02-10", *BIRTH, "--offset", "+15:01", "--lon", "2E20", "--lat", "48N52"], {"offset": 901},
     "offset", 2),
]


@pytest.mark.parametrize("options,overrides,field,status", REFUSALS, ids=lambda c: str(c)[:40])
def test_bad_input_gives_the_command_lines_field_and_message(veldachart, tmp_path, options, overrides, field, status):
    r = veldachart(["natal", *options, "--dir", "d"], tmp_path)
    assert r.returncode == status
    with pytest.raises(velda.VeldaError) as caught:
        velda.natal(**{**keywords(options), **overrides})
    e = caught.value
    expected = r.stderr.removeprefix("veldachart: ").rstrip("\n")
    if overrides:
        assert e.message.split(":")[0] == expected.split(":")[0]
    else:
        assert e.message == expected
    assert (e.field, e.status) == (field, status)
    assert isinstance(e, velda.RefusedError) == (status == 2)


# Typed values no text can give: (natal() keywords over a birth in Tokyo, field, argument, message).
UTC = dt.timezone.utc
TYPED_REFUSALS = [
    # A value with its own zone would be read on the birth's clock, hours away.
    ({"time": dt.time(5, 30, tzinfo=UTC)}, "time", "time",
     '--time: "05:30:00+00:00" is not accepted; expected a value without a zone of its own: the clock is the one tz, '
     'offset or zone_code gives'),
    ({"date": dt.datetime(1990, 5, 17, 5, 30, tzinfo=UTC), "time": dt.datetime(1990, 5, 17, 5, 30, tzinfo=UTC)},
     "date", "date", '--date: "1990-05-17 05:30:00+00:00" is not accepted; expected a value without a zone of its own'),
    # Seconds are refused as "14:30:59" is, not cut to 14:30.
    ({"time": dt.time(14, 30, 59)}, "time", "time",
     '--time: "14:30:59" is not accepted; expected HH:MM, 00:00 to 23:59 (whole minutes: seconds are not cut off)'),
    ({"time": dt.datetime(1990, 5, 18, 14, 30)}, "time", "time",
     '--time: "1990-05-18 14:30:00" is not accepted; expected a time, or a datetime on the date given (1990-05-17)'),
    ({"date": dt.datetime(1990, 5, 17, 10, 0)}, "date", "date",
     '--date: "1990-05-17 10:00:00" is not accepted; expected a date, or a datetime at the time given (14:30)'),
    # West of the range in minutes, told as it was given.
    ({"offset": -901, "tz": None, "longitude": 139, "latitude": 35}, "offset", "offset", '--offset: "-901" is not accepted'),
    # An offset with seconds is refused, not cut to its whole minutes.
    ({"offset": dt.timedelta(minutes=90, seconds=30), "tz": None, "longitude": 139, "latitude": 35}, "offset", "offset",
     '--offset: "1:30:30" is not accepted'),
    ({"offset": 540, "tz": None, "longitude": float("nan"), "latitude": 35}, "lon", "longitude", '--lon: "nan" is not'),
    ({"offset": 540, "tz": None, "longitude": 139, "latitude": float("-inf")}, "lat", "latitude", '--lat: "-inf" is not'),
    ({"offset": 540, "tz": None, "longitude": 10 ** 400, "latitude": 35}, "lon", "longitude", '--lon: "1000'),
    # What os.fsdecode makes of a byte that is not UTF-8, and a surrogate no byte gives.
    ({"name": "\udcff"}, "name", None, "--name: the byte \\xFF is not UTF-8 text"),
    ({"first_name": "\ud800"}, "first_name", None, "--first-name: the byte \\xED is not UTF-8 text"),
    ({"tz": "Asia/\udcffTokyo"}, "tz", None, '--tz: unknown time zone "Asia/\\xFFTokyo"'),
]


@pytest.mark.parametrize("overrides,field,argument,message", TYPED_REFUSALS, ids=lambda c: str(c)[:30])
def test_a_typed_value_is_refused_as_a_velda_error_not_read_otherwise(overrides, field, argument, message):
    with pytest.raises(velda.RefusedError) as caught:
        velda.natal(**{"date": "1990-05-17", "time": "14:30", "sex": "f", "tz": "Asia/Tokyo", **overrides})
    e = caught.value
    assert (e.field, e.message[:len(message)]) == (field, message)
    if argument:
        assert e.argument == argument


@pytest.mark.parametrize("offset", ["+15:00", "-15:00", 900, -900, dt.timedelta(hours=15), dt.timedelta(hours=-15)],
                         ids=str)
def test_an_offset_at_either_end_of_the_range_is_taken(offset):
    chart = velda.natal("1990-05-17", "14:30", sex="f", offset=offset, longitude="139E45", latitude="35N41")
    assert abs(chart.document["birth"]["utc_offset_minutes"]) == 900


def test_a_datetime_gives_its_date_and_time_where_they_agree():
    text = velda.natal("1990-05-17", "14:30", sex="f", tz="Asia/Tokyo").record
    for date, time in [(dt.datetime(1990, 5, 17, 14, 30), dt.datetime(1990, 5, 17, 14, 30)),
                       ("1990-05-17", dt.datetime(1990, 5, 17, 14, 30)), (dt.datetime(1990, 5, 17), "14:30")]:
        assert velda.natal(date, time, sex="f", tz="Asia/Tokyo").record == text
    # A forecast's time given beside a datetime at midnight (a date made a datetime) is the time.
    on = velda.forecast("1990-05-17", "14:30", sex="f", tz="Asia/Tokyo", on=dt.datetime(2026, 6, 1), at="10:00")
    assert on.document["forecast"]["time"] == "10:00"
    assert velda.forecast("1990-05-17", "14:30", sex="f", tz="Asia/Tokyo",
                          on=dt.date(2026, 6, 1)).document["forecast"]["time"] == "12:00"


def test_a_forecast_moment_the_clocks_skipped_names_the_keyword_that_chooses():
    with pytest.raises(velda.RefusedError) as caught:
        velda.forecast("1990-05-17", "14:30", sex="f", tz="Europe/Paris", on="2026-03-29", at="02:30")
    e = caught.value
    assert e.field == "forecast_time"
    assert e.message.endswith("choose one with --forecast-choose-offset +01:00 or --forecast-choose-offset +02:00")
    # The option it names is the keyword, as --forecast-offset is forecast_offset.
    chart = velda.forecast("1990-05-17", "14:30", sex="f", tz="Europe/Paris", on="2026-03-29", at="02:30",
                           forecast_choose_offset=dt.timedelta(hours=1))
    assert "forecast clock: Europe/Paris CET UTC+01:00" in chart.notes


@pytest.mark.parametrize("on,at", [("1990-09-04", "12:00"), (dt.date(1980, 1, 1), "12:00"), ("1990-09-05", "14:34")])
def test_a_forecast_before_the_birth_is_refused_naming_the_keyword_on(on, at):
    with pytest.raises(velda.RefusedError) as caught:
        velda.forecast(**keywords(WANG), on=on, at=at, forecast_offset="+8:00")
    e = caught.value
    assert (e.field, e.argument) == ("forecast_date", "on")
    assert e.message.startswith(f'on: "{on} {at}" is not accepted; expected a moment from the birth on '
                                '(1990-09-05 06:35 universal time;')
    # The birth's own moment is a forecast's first.
    assert velda.forecast(**keywords(WANG), on="1990-09-05", at="14:35", forecast_offset="+8:00").document["kind"] == "forecast"


# Each keyword of the forecast's moment has one field word, whatever refuses it.
@pytest.mark.parametrize("moment,field,argument,message", [
    (dict(on="1990-09-04"), "forecast_date", "on", 'on: "1990-09-04 12:00" is not accepted; expected a moment'),
    (dict(on=dt.datetime(2026, 1, 4, 18, 45, tzinfo=dt.timezone(dt.timedelta(hours=9)))), "forecast_date", "on",
     'on: "2026-01-04 18:45:00+09:00" is not accepted; expected a value without a zone of its own'),
    (dict(on="2026-13-01"), "forecast_date", "on", 'on: "2026-13-01" is not accepted; expected a calendar date'),
    (dict(on="2026-01-04", at="7pm"), "forecast_time", "at", 'at: "7pm" is not accepted; expected HH:MM'),
    (dict(on="2026-01-04", at=dt.time(7, 0, 30)), "forecast_time", "at", 'at: "07:00:30" is not accepted'),
])
def test_a_refused_forecast_moment_names_its_keyword(moment, field, argument, message):
    with pytest.raises(velda.RefusedError) as caught:
        velda.forecast(**keywords(WANG), forecast_offset="+8:00", **moment)
    e = caught.value
    assert (e.field, e.argument, e.message[:len(message)]) == (field, argument, message)


@pytest.mark.parametrize("keywords,field,message", [
    ({"name": "A\0B"}, "name", "--name: holds the control byte \\x00, which a chart cannot store"),
    ({"first_name": "\0"}, "first_name", "--first-name: holds the control byte \\x00, which a chart cannot store"),
    ({"tz": "Europe/Paris\0x"}, "tz",
     '--tz: unknown time zone "Europe/Paris\\x00x" (an IANA name such as Europe/Paris or Asia/Shanghai)'),
])
def test_a_nul_is_refused_not_cut(keywords, field, message):
    # The C surface reads texts up to a NUL: "A\0B" must not become the name "A".
    with pytest.raises(velda.RefusedError) as caught:
        velda.natal(**{"date": "1990-05-17", "time": "14:30", "sex": "f", "tz": "Europe/Paris", **keywords})
    assert (caught.value.field, caught.value.message) == (field, message)


def test_an_open_question_names_itself_and_its_answers(veldachart, tmp_path):
    options = ["--date", "1900-07-01", "--time", "12:00", "--sex", "m", "--zone-code", "1", "--lon", "2E20",
               "--lat", "48N52"]
    r = veldachart(["natal", *options, "--dir", "d"], tmp_path)
    assert r.returncode == 3
    with pytest.raises(velda.QuestionError) as caught:
        velda.natal(**keywords(options))
    q = caught.value
    assert (q.question, q.status, q.message) == (1, 3, r.stderr.removeprefix("veldachart: ").rstrip("\n"))
    assert "German time" in q.text and q.yes and q.no and q.yes != q.no
    yes = velda.natal(**keywords(options), answers={1: True})
    no = velda.natal(**keywords(options), answers={1: "no"})
    assert yes.document["birth"]["utc_offset_minutes"] == 60
    assert no.document["birth"]["utc_offset_minutes"] == 9


ZONES = ["Europe/Paris", "America/New_York", "Asia/Shanghai", "Australia/Sydney", "Asia/Kolkata", "Africa/Cairo"]


def random_births(n, seed):
    rng = random.Random(seed)
    births = []
    for i in range(n):
        b = {"date": f"{rng.randint(1601, 2099)}-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d}",
             "time": f"{rng.randint(0, 23):02d}:{rng.randint(0, 59):02d}", "sex": rng.choice("mf")}
        kind = rng.random()
        if kind < 0.4:
            b["tz"] = rng.choice(ZONES)
            b["choose_offset"] = None
        elif kind < 0.8:
            b.update(offset=f"+{rng.randint(0, 12)}:{rng.choice(['00', '30'])}",
                     longitude=f"{rng.randint(0, 179)}E{rng.randint(0, 59)}", latitude=f"{rng.randint(0, 89)}N05")
        else:
            b.update(zone_code=rng.choice([1, 2, 4, 7]), longitude="2E20", latitude="48N52", answers=["1=yes"])
        if rng.random() < 0.01:
            b["date"] = "1990-02-31"  # refused, in its place
        births.append(b)
    return births


def outcome(result):
    if isinstance(result, velda.VeldaError):
        return (type(result).__name__, result.field, result.message)
    return (result.record, result.json(indent=False))


def sequential(births):
    out = []
    for i, b in enumerate(births):
        try:
            out.append(velda.natal(**{**b, "person": i + 1}))
        except velda.VeldaError as e:
            out.append(e)
    return out


def test_batch_on_four_threads_gives_the_sequential_results():
    births = random_births(10_000, 35)
    parallel = velda.batch(births, threads=4)
    expected = sequential(births)
    assert [outcome(r) for r in parallel] == [outcome(r) for r in expected]
    refused = [r for r in parallel if isinstance(r, velda.VeldaError)]
    assert 0 < len(refused) < 1000  # the bad dates, and the skipped or repeated times of the zones


def test_batch_releases_the_interpreter_while_it_computes():
    # A Python thread that wakes every millisecond can only count while the batch has let go of
    # the interpreter: had it kept the lock, the count could not move during the call.
    births = random_births(10_000, 36)
    count, stop = [0], threading.Event()

    def tick():
        while not stop.is_set():
            time.sleep(0.001)
            count[0] += 1

    ticker = threading.Thread(target=tick)
    ticker.start()
    try:
        before = count[0]
        velda.batch(births, threads=1)
        during = count[0] - before
    finally:
        stop.set()
        ticker.join()
    assert during >= 5


def test_batch_takes_a_data_frame_with_the_command_lines_columns():
    pandas = pytest.importorskip("pandas")
    births = random_births(300, 37)
    rows = [{"date": b["date"], "time": b["time"], "sex": b["sex"], "tz": b.get("tz", ""), "offset": b.get("offset", ""),
             "zone-code": str(b.get("zone_code", "")), "lon": b.get("longitude", ""), "lat": b.get("latitude", ""),
             "answer": (b.get("answers") or [""])[0]} for b in births]
    frame = pandas.DataFrame(rows)
    assert [outcome(r) for r in velda.batch(frame, threads=3)] == [outcome(r) for r in velda.batch(births)]


def test_batch_computes_forecasts_as_forecast_does():
    births = [{**b, "on": f"20{10 + i % 30}-0{1 + i % 9}-15", "at": "09:30"} for i, b in enumerate(random_births(200, 38))
              if "tz" in b]
    expected = []
    for i, b in enumerate(births):
        try:
            expected.append(velda.forecast(**{**b, "person": i + 1}))
        except velda.VeldaError as e:
            expected.append(e)
    got = velda.batch(births, threads=4)
    assert [outcome(r) for r in got] == [outcome(r) for r in expected]
    assert all(r.kind == "forecast" for r in got if isinstance(r, velda.Chart))


@pytest.mark.parametrize("lang", ["en", "fr"])
def test_the_notes_are_the_views_notes_in_english(lang):
    chart = velda.natal("1990-05-17", "10:30", sex="f", tz="Europe/Paris", lang=lang)
    english = velda.natal("1990-05-17", "10:30", sex="f", tz="Europe/Paris")
    assert chart.notes == english.document["notes"]
    assert chart.notes[-1] == "the hour of the Rat from 23:00 (--rat 23)"
