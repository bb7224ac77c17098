#!/usr/bin/env python3
"""Proves that the test sources use none of GoogleTest's per-thread storage
where nothing fails.

On Windows GoogleTest keeps its per-thread values (the trace of a scope, the
reporter of a thread) in storage that starts an idle thread to watch each
thread that uses it. The i686 test programs may run under the qemu-i386
emulator, where a thread more makes a later signal to the process hang or
crash it at random: they start no thread they do not need. A failed
assertion uses that storage too, but the program has failed by then. The
constructs below use it in a passing test (a trace, a success or a skip
reported, an expected failure caught); td::test::CaseScope
(tests/CaseScope.h) names a case instead. Comments and string and character
literals are not code: a construct named there is no use.

    check_test_threads.py ROOT

Reads the C and C++ sources under ROOT's tests/, bench/ and fuzz/. Exit
status 1 with one line per use; 0 when there is none.
"""
import os
import re
import sys

FOLDERS = ('tests', 'bench', 'fuzz')
SOURCES = ('.c', '.cc', '.cpp', '.h', '.hpp', '.inc')
THREAD_STORAGE = re.compile(
    r'\b(SCOPED_TRACE|ScopedTrace|(?:GTEST_)?SUCCEED|GTEST_SUCCESS_|GTEST_SKIP_?'
    r'|GTEST_MESSAGE_(?:AT_)?|AssertHelper|AddTestPartResult'
    r'|(?:ASSERT|EXPECT)_NO_FATAL_FAILURE'
    r'|EXPECT_(?:NON)?FATAL_FAILURE(?:_ON_ALL_THREADS)?|ScopedFakeTestPartResultReporter)\b')
RAW_PREFIXES = ('R', 'LR', 'uR', 'UR', 'u8R')


def sources(root):
    for folder in FOLDERS:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if name.endswith(SOURCES):
                    yield os.path.join(directory, name)


def word_before(text, at):
    """The identifier or number that ends just before position at."""
    start = at
    while start > 0 and (text[start - 1].isalnum() or text[start - 1] in '_.'):
        start -= 1
    return text[start:at]


def literal_end(text, at, quote):
    """The position after the literal whose opening quote is at position at."""
    i = at + 1
    while i < len(text) and text[i] != quote and text[i] != '\n':
        i += 2 if text[i] == '\\' else 1
    return i + 1


def raw_literal_end(text, at):
    """The position after the raw string whose opening quote is at position at."""
    opening = text.find('(', at)
    if opening < 0:
        return len(text)
    closing = text.find(')' + text[at + 1:opening] + '"', opening)
    return len(text) if closing < 0 else closing + opening - at + 1


def comment_end(text, at):
    """The position after the comment that starts at position at."""
    if text.startswith('/*', at):
        closing = text.find('*/', at + 2)
        return len(text) if closing < 0 else closing + 2
    i = at
    while True:
        newline = text.find('\n', i)
        if newline < 0:
            return len(text)
        if text[newline - 1] != '\\':
            return newline
        i = newline + 1


def code_only(text):
    """text with its comments and literals blanked, lines kept in place."""
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if text.startswith('//', i) or text.startswith('/*', i):
            end = comment_end(text, i)
        elif c == '"' and word_before(text, i) in RAW_PREFIXES:
            end = raw_literal_end(text, i)
        elif c == '"' or (c == "'" and not word_before(text, i)[:1].isdigit()):
            end = literal_end(text, i, c)
        else:
            out.append(c)
            i += 1
            continue
        out.append(re.sub(r'[^\n]', ' ', text[i:end]))
        i = end
    return ''.join(out)


def uses(path):
    with open(path, encoding='utf-8', errors='replace') as source:
        code = code_only(source.read())
    for number, line in enumerate(code.split('\n'), 1):
        for found in THREAD_STORAGE.finditer(line):
            yield number, found.group(1)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    files = list(sources(root))
    if not files:
        sys.exit(f'no sources under {root}')
    faults = [(os.path.relpath(path, root), number, construct)
              for path in files for number, construct in uses(path)]
    for path, number, construct in faults:
        print(f"{path}:{number}: {construct} uses GoogleTest's per-thread storage")
    print(f'{len(files)} source files, {len(faults)} uses of per-thread storage')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
