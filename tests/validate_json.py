#!/usr/bin/env python3
"""Validates JSON files against a JSON Schema (draft 2020-12); prints each error, exits 1 on any.

    validate_json.py SCHEMA FILE...
"""
import json
import sys

from jsonschema import Draft202012Validator


def main():
    schema = json.load(open(sys.argv[1], encoding="utf-8"))
    Draft202012Validator.check_schema(schema)
    validator = Draft202012Validator(schema)
    errors = 0
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
        for e in validator.iter_errors(document):
            errors += 1
            print(f"{path}: at {'/'.join(map(str, e.absolute_path)) or '(top)'}: {e.message[:300]}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
