"""veldachart batch's CSV read by velda.read_rows and written by velda.batch_lines: the same
lines as the command line's, for the rows a reader gets wrong most easily."""
import pytest

import velda

HEADER = b"date,time,sex,tz,name\n"
GOOD = b"1990-05-17,14:30,f,Europe/Paris,LI\n"
LONG = b"x" * (64 * 1024 + 1) + b"\n"

CSVS = {
    # A quote that never closes: every line after it is the row's, the good one too.
    "not closed": HEADER + b'"1990-05-17,14:30,f,Europe/Paris,LI\nfoo\n' + GOOD,
    # A quote closed two lines on, an empty line between; the row after it is computed.
    "closed later": HEADER + b'1990-05-17,14:30,f,Europe/Paris,"DU\n\nPONT"\n' + GOOD,
    "with CRLF": (HEADER + b'1990-05-17,14:30,f,Europe/Paris,"DU\nPONT"\n' + GOOD).replace(b"\n", b"\r\n"),
    # A line past the limit ends the row; the rows after it are read again.
    "a long line inside": HEADER + b'1990-05-17,14:30,f,Europe/Paris,"DU\n' + LONG + GOOD,
    "open on the last line": HEADER + GOOD + b'1990-05-17,14:30,f,Europe/Paris,"DU',
    # Doubled quotes and a quoted delimiter stay on their line.
    "quotes on one line": HEADER + b'1990-05-17,14:30,f,Europe/Paris,"D""U,P"\n' + GOOD,
}


@pytest.mark.parametrize("name", CSVS)
def test_rows_over_a_line_break_are_refused_as_batch_refuses_them(veldachart, tmp_path, name):
    (tmp_path / "b.csv").write_bytes(CSVS[name])
    r = veldachart(["batch", "b.csv", "--out", "expected.jsonl"], tmp_path)
    assert r.returncode in (0, 7), r.stderr
    header, rows = velda.read_rows(CSVS[name], "b.csv")
    got = "".join(line + "\n" for line in velda.batch_lines(header, rows))
    assert got.encode("utf-8") == (tmp_path / "expected.jsonl").read_bytes()


def test_an_open_quote_refuses_its_row_once_naming_its_lines():
    _, rows = velda.read_rows(CSVS["not closed"])
    assert rows == [(2, "a quoted field cannot hold a line break (the quote opened on this line is not closed by "
                       "line 4; the lines between are this row's)")]
    _, rows = velda.read_rows(CSVS["closed later"])
    assert rows[0] == (2, "a quoted field cannot hold a line break (the quote opened on this line closes on line 4; "
                          "the lines between are this row's)")
    assert rows[1] == (5, ["1990-05-17", "14:30", "f", "Europe/Paris", "LI"])
