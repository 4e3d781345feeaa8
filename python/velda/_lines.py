"""veldachart batch's files from Python: its CSV of births read the same way, and its JSON lines
written byte for byte, so that a batch split across processes or machines joins into the file
the command line would have written."""
from __future__ import annotations

import json
from typing import Any, Dict, Iterable, List, Optional, Sequence, Tuple, Union

from ._chart import Chart, batch
from ._errors import RefusedError, VeldaError
from ._values import _shown

LINE_LIMIT = 64 * 1024
COLUMNS = ("date", "time", "sex", "tz", "offset", "zone-code", "lon", "lat", "name", "first-name", "person",
           "answer", "choose-offset")

# A row: its line number in the file, and its cells or the message that refuses it.
Row = Tuple[int, Union[List[str], str]]


def split_fields(line: str, delimiter: str) -> List[str]:
    out, cell, quoted, i = [], [], False, 0
    while i < len(line):
        c = line[i]
        if quoted:
            if c == '"' and line[i + 1:i + 2] == '"':
                cell.append('"')
                i += 1
            elif c == '"':
                quoted = False
            else:
                cell.append(c)
        elif c == '"':
            quoted = True
        elif c == delimiter:
            out.append("".join(cell))
            cell = []
        else:
            cell.append(c)
        i += 1
    out.append("".join(cell))
    return out


def _row(raw: bytes, number: int, header: Sequence[str], delimiter: str) -> Row:
    if len(raw) > LINE_LIMIT:
        return number, f"the line is longer than {LINE_LIMIT} bytes, the limit of a row"
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        return number, f"the row is not UTF-8 text (byte 0x{raw[e.start]:02X} at byte {e.start + 1} of the line)"
    cells = split_fields(text, delimiter)
    if len(cells) != len(header):
        return number, f"the row has {len(cells)} fields, the header {len(header)}"
    return number, cells


def _quote_left_open(raw: bytes) -> bool:
    return raw.count(b'"') % 2 == 1


def _line_break(lines: Sequence[bytes], i: int) -> Tuple[int, str]:
    """The refusal of the row at lines[i], whose quote runs over the lines after it up to the one
    that closes it (or a line past the limit, or the end): those lines are the row's, refused
    with it. Returns the index of the row's last line and the message."""
    closed, j = False, i
    while j + 1 < len(lines):
        j += 1
        if len(lines[j]) > LINE_LIMIT:
            break
        if _quote_left_open(lines[j]):
            closed = True
            break
    return j, ("a quoted field cannot hold a line break (the quote opened on this line " +
               ("closes on line " if closed else "is not closed by line ") + f"{j + 1}; the lines between are this row's)")


def read_rows(data: bytes, name: str = "the file") -> Tuple[List[str], List[Row]]:
    """The header and the rows of a CSV (or tab-separated) file's bytes, numbered by line as
    veldachart batch numbers them (the header is line 1; empty lines are skipped)."""
    lines = data.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    lines = [l[:-1] if l.endswith(b"\r") else l for l in lines]
    if not lines:
        raise RefusedError("", f"batch: {name} is empty (a header row is needed)")
    if len(lines[0]) > LINE_LIMIT:
        raise RefusedError("", f"batch: the header of {name} is longer than {LINE_LIMIT} bytes")
    first = lines[0].removeprefix(b"\xef\xbb\xbf")
    if first.startswith((b"\xff\xfe", b"\xfe\xff")) or b"\0" in first:
        raise RefusedError("", f"batch: {name} is UTF-16 (or binary) text; save it as UTF-8")
    head = first.decode("utf-8", "surrogateescape")
    delimiter = "\t" if "\t" in head else ","
    header = split_fields(head, delimiter)
    for i, h in enumerate(header):
        if h not in COLUMNS:
            raise RefusedError("", f"batch: unknown column {_shown(h)} in the header of {name}")
        if h != "answer" and h in header[:i]:  # of two values for one option, one would be lost
            raise RefusedError("", f"batch: the column {_shown(h)} is given twice in the header of {name}")
    rows: List[Row] = []
    i = 1
    while i < len(lines):
        raw = lines[i]
        if raw and len(raw) <= LINE_LIMIT and _quote_left_open(raw):
            last, message = _line_break(lines, i)
            rows.append((i + 1, message))
            i = last + 1
            continue
        if raw:
            rows.append(_row(raw, i + 1, header, delimiter))
        i += 1
    return header, rows


def _chart_line(line: int, chart: Chart) -> str:
    document = chart.json(indent=False)
    notes = document[document.rindex(',"notes":') + 9:-1]  # the document's notes, as its writer wrote them
    return f'{{"line":{line},"ok":true,"notes":{notes},"chart":{document},"lys":"{chart.record.hex()}"}}'


def refusal_line(line: int, status: int, message: str) -> str:
    return f'{{"line":{line},"ok":false,"exit":{status},"error":{json.dumps(message, ensure_ascii=False)}}}'


def batch_lines(header: Sequence[str], rows: Iterable[Row], *, threads: Optional[int] = None,
                **settings: Any) -> List[str]:
    """veldachart batch's JSON lines (without their line ends) for rows of read_rows(), in their
    order; settings as the command line's options (method, rat, system, longevity, lang)."""
    rows = list(rows)
    births: List[Dict[str, Any]] = []
    numbers: List[int] = []
    out: Dict[int, str] = {}
    for number, cells in rows:
        if isinstance(cells, str):
            out[number] = refusal_line(number, 2, cells)
            continue
        birth: Dict[str, Any] = {}
        answers = [c for h, c in zip(header, cells) if h == "answer" and c]
        birth.update({h: c for h, c in zip(header, cells) if h != "answer"})
        if answers:
            birth["answers"] = answers
        if not birth.get("person"):
            birth["person"] = number  # as the command line numbers a row's chart
        births.append(birth)
        numbers.append(number)
    for number, result in zip(numbers, batch(births, threads=threads, **settings)):
        out[number] = (refusal_line(number, result.status, result.message) if isinstance(result, VeldaError)
                       else _chart_line(number, result))
    return [out[number] for number, _ in rows]
