#!/usr/bin/env python3
"""Validates JSON files against a JSON Schema (draft 2020-12); prints each error, exits 1 on any.
A file named *.jsonl holds one JSON value a line, each validated. The schemas beside SCHEMA
(*.schema.json) are known by their $id to its references.

    validate_json.py SCHEMA FILE...
"""
import json
import pathlib
import sys

from jsonschema import Draft202012Validator, RefResolver


def main():
    schema_path = pathlib.Path(sys.argv[1])
    schema = json.loads(schema_path.read_text(encoding="utf-8"))
    Draft202012Validator.check_schema(schema)
    store = {}
    for other in schema_path.parent.glob("*.schema.json"):
        s = json.loads(other.read_text(encoding="utf-8"))
        if "$id" in s:
            store[s["$id"]] = s
    validator = Draft202012Validator(schema, resolver=RefResolver.from_schema(schema, store=store))
    errors = 0
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8") as f:
            if path.endswith(".jsonl"):
                values = [(f"{path}:{n}", json.loads(line)) for n, line in enumerate(f, 1)]
            else:
                values = [(path, json.load(f))]
        for where, value in values:
            for e in validator.iter_errors(value):
                errors += 1
                print(f"{where}: at {'/'.join(map(str, e.absolute_path)) or '(top)'}: {e.message[:300]}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
