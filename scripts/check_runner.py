"""Runs one check of a checking script (scripts/release_checks.py, scripts/library_checks.py): the
check the first argument names, with the arguments after it.

A check is a function that returns the list of what fails. Each is printed indented; the status
is 1 when anything failed and 0 otherwise, and 64, with the script's usage on standard error,
for an unknown check or a count of arguments it does not take.
"""
import sys


def run(checks, argv, usage):
    """checks maps each name to (function, least, most): the function and how many arguments it
    takes, most None for no bound."""
    if len(argv) < 2 or argv[1] not in checks:
        print(usage, file=sys.stderr)
        return 64
    check, least, most = checks[argv[1]]
    count = len(argv) - 2
    if count < least or (most is not None and count > most):
        print(usage, file=sys.stderr)
        return 64
    errors = check(*argv[2:])
    for e in errors:
        print("  " + e)
    return 1 if errors else 0
