#!/usr/bin/env python3
"""Parses HTML files as a browser does and prints every parse error.

    html-parse-errors.py [--jobs N] FILE...

Each file is read as UTF-8 and parsed by html5lib, which follows the WHATWG
HTML parsing rules; every parse error is one line on standard output,

    FILE:LINE:COLUMN: what the parser met (its error code)

files in the order named, each file's errors in the order met.  One run
takes many files (N at a time, default one per processor, the largest
first), so that a caller checking a whole set of pages starts Python once.
Exit code 0 when no file has an error, 1 when any has one or cannot be
read, 2 when html5lib is missing (Debian: python3-html5lib) or the
arguments are wrong.
"""
import multiprocessing
import os
import sys

try:
    import html5lib
    from html5lib.constants import E
except ImportError:
    sys.stderr.write("html-parse-errors: html5lib is missing (Debian package python3-html5lib)\n")
    sys.exit(2)


def described(code, datavars):
    text = E.get(code, code)
    try:
        text = text % (datavars or {})
    except (KeyError, TypeError, ValueError):
        pass
    return "%s (%s)" % (text, code)


def file_errors(path):
    """The error lines of one file."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        return ["%s:0:0: cannot be read: %s" % (path, e.strerror)]
    parser = html5lib.HTMLParser(strict=False, namespaceHTMLElements=False)
    parser.parse(data, transport_encoding="utf-8")
    return ["%s:%d:%d: %s" % (path, line, column + 1, described(code, datavars))
            for (line, column), code, datavars in parser.errors]


def size_of(path):
    try:
        return os.path.getsize(path)
    except OSError:
        return 0


def main(argv):
    jobs = os.cpu_count() or 1
    if argv[:1] == ["--jobs"]:
        if len(argv) < 2 or not argv[1].isdigit() or int(argv[1]) < 1:
            sys.stderr.write("html-parse-errors: --jobs needs a number above 0\n")
            return 2
        jobs = int(argv[1])
        argv = argv[2:]
    paths = argv
    found = {}
    if jobs > 1 and len(paths) > 1:
        # The largest first, so that no worker is left with a large one at the end.
        order = sorted(range(len(paths)), key=lambda i: -size_of(paths[i]))
        with multiprocessing.Pool(min(jobs, len(paths))) as pool:
            for i, lines in zip(order, pool.imap(file_errors, [paths[i] for i in order])):
                found[i] = lines
    else:
        for i, path in enumerate(paths):
            found[i] = file_errors(path)
    any_error = False
    for i in range(len(paths)):
        for line in found[i]:
            sys.stdout.write(line + "\n")
            any_error = True
    return 1 if any_error else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
