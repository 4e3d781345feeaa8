"""Charts of the twelve houses, computed by the Veldalibd chart library.

    import velda
    chart = velda.natal("1990-05-17", "14:30", sex="f", tz="Europe/Paris")
    chart.document["bureau"], chart.life_house.name, chart.svg(), chart.square(width=100)
"""
from ._chart import Chart, House, Star, batch, forecast, natal, request, style_sheet
from ._lines import batch_lines, read_rows
from ._errors import OutOfDataError, QuestionError, RefusedError, VeldaError
from . import _native

__version__ = "1.0.0"
library_version = _native.version()

__all__ = ["Chart", "House", "Star", "natal", "forecast", "batch", "request", "style_sheet", "read_rows", "batch_lines", "VeldaError",
           "RefusedError", "QuestionError", "OutOfDataError", "library_version"]
