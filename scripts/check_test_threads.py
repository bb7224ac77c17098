#!/usr/bin/env python3
"""Proves that the test sources use none of GoogleTest's per-thread storage
where nothing fails.

On Windows GoogleTest keeps its per-thread values (the trace of a scope, the
reporter of a thread) in storage that starts an idle thread to watch each
thread that uses it. The i686 test programs may run under the qemu-i386
emulator, where a thread more makes a later signal to the process hang or
crash it at random: they start no thread they do not need. A failed
assertion uses that storage too, but the program has failed by then. The
constructs below use it in a passing test; td::test::CaseScope
(tests/CaseScope.h) names a case instead.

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
    r'\b(SCOPED_TRACE|ScopedTrace|(?:GTEST_)?SUCCEED|(?:ASSERT|EXPECT)_NO_FATAL_FAILURE'
    r'|EXPECT_(?:NON)?FATAL_FAILURE(?:_ON_ALL_THREADS)?|ScopedFakeTestPartResultReporter)\b')


def sources(root):
    for folder in FOLDERS:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if name.endswith(SOURCES):
                    yield os.path.join(directory, name)


def uses(path):
    with open(path, encoding='utf-8', errors='replace') as source:
        for number, line in enumerate(source, 1):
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
