"""The chart library's failures as exceptions: the status (veldachart's exit code for the same
failure), the request field it concerns and the message veldachart prints."""
from __future__ import annotations

from typing import Optional


class VeldaError(Exception):
    """A chart that could not be computed. `field` is the command line's name of the value
    concerned ("date", "tz", "zone_code", "lon, lat", ...; may be empty), `argument` the keyword
    of natal() or forecast() it came from when the package knows it."""

    status: int = 1

    def __init__(self, field: str, message: str, *, status: Optional[int] = None, argument: Optional[str] = None):
        super().__init__(message)
        self.field = field
        self.message = message
        self.argument = argument
        if status is not None:
            self.status = status

    def __repr__(self) -> str:
        return f"{type(self).__name__}(field={self.field!r}, message={self.message!r})"


class RefusedError(VeldaError, ValueError):
    """A value of the request was refused; nothing was computed."""

    status = 2


class QuestionError(VeldaError):
    """The chart library asks a question the answers leave open: `question` is its number,
    `text` what it asks, `yes` and `no` what each answer means. Answer it with
    answers={question: True} (yes) or {question: False} (no)."""

    status = 3

    def __init__(self, field: str, message: str, *, question: int, text: str = "", yes: str = "", no: str = "",
                 status: Optional[int] = None, argument: Optional[str] = None):
        super().__init__(field, message, status=status, argument=argument)
        self.question = question
        self.text = text
        self.yes = yes
        self.no = no


class OutOfDataError(VeldaError):
    """The date lies outside the lunar calendar data (1600 to 2100)."""

    status = 4


_BY_STATUS = {2: RefusedError, 4: OutOfDataError}


# The chart library's words for a forecast's moment, and the keywords they came from.
_KEYWORDS = {"--forecast-date": "on", "--forecast-time": "at"}


def failure(status: int, question: int, field: str, message: str) -> VeldaError:
    """The exception of a failure the native layer reports."""
    if status == 3:
        from . import _native

        words = _native.question_text(question) or ("", "", "")
        return QuestionError(field, message, question=question, text=words[0], yes=words[1], no=words[2])
    for word, keyword in _KEYWORDS.items():
        if message.startswith(word + ":"):
            return _BY_STATUS.get(status, VeldaError)(field, keyword + message[len(word):], status=status,
                                                      argument=keyword)
    return _BY_STATUS.get(status, VeldaError)(field, message, status=status)
