#!/usr/bin/env python3
"""The test-thread checker on small trees: each case is one source file in a
tree of its own. A use must be reported with its place; a clean file, and a
construct named only in a comment or a literal, must pass.

Usage: check_test_threads_test.py <repository root>
"""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else '.')
CHECK = os.path.join(ROOT, 'scripts', 'check_test_threads.py')

CASES = [
    # name, path in the tree, source, expected report (None: clean)
    ('a named scope', 'tests/a/ATest.cpp', 'TEST(A, B) {\n  SCOPED_TRACE(row.name);\n}\n',
     'tests/a/ATest.cpp:2: SCOPED_TRACE'),
    ('the scope class', 'tests/Walk.h', 'const testing::ScopedTrace trace(__FILE__, __LINE__, 1);\n',
     'tests/Walk.h:1: ScopedTrace'),
    ('a success', 'tests/a/ATest.cpp', 'TEST(A, B) { SUCCEED(); }\n', 'tests/a/ATest.cpp:1: SUCCEED'),
    ('no new fatal failure', 'bench/Bench.cpp', 'x;\ny;\nEXPECT_NO_FATAL_FAILURE(Check());\n',
     'bench/Bench.cpp:3: EXPECT_NO_FATAL_FAILURE'),
    ('an expected failure', 'fuzz/Fuzz.cc', 'EXPECT_NONFATAL_FAILURE(Fail(), "x");\n',
     'fuzz/Fuzz.cc:1: EXPECT_NONFATAL_FAILURE'),
    ('a case scope', 'tests/a/ATest.cpp',
     'TEST(A, B) {\n  const td::test::CaseScope caseScope(row.name);\n  EXPECT_TRUE(MY_SCOPED_TRACE_X);\n}\n',
     None),
    ('a script beside the tests', 'tests/scripts/Notes.py', 'SCOPED_TRACE\n', None),
    ('a skip', 'tests/a/ATest.cpp', 'TEST(A, B) {\n  if (x) GTEST_SKIP() << "no oracle";\n}\n',
     'tests/a/ATest.cpp:2: GTEST_SKIP'),
    ('a message of its own', 'tests/A.h', '#define PASS() GTEST_MESSAGE_("ok", kSuccess)\n',
     'tests/A.h:1: GTEST_MESSAGE_'),
    ('named in comments', 'tests/a/ATest.cpp',
     '// SUCCEED() would start a thread \\\n  SCOPED_TRACE on a continued line\n'
     '/* GTEST_SKIP()\n   SCOPED_TRACE */ int x;\n',
     None),
    ('named in literals', 'tests/a/ATest.cpp',
     'const char* a = "SUCCEED \\" SCOPED_TRACE";\nchar b = \'"\', c = \'\\\'\';\n'
     'auto d = R"x(GTEST_SKIP() )" SUCCEED)x";\nauto e = u8"GTEST_SKIP";\n',
     None),
    ('code after a comment and a literal', 'tests/a/ATest.cpp',
     'int n = 1\'000; /* x */ auto s = "y"; SUCCEED();\n', 'tests/a/ATest.cpp:1: SUCCEED'),
    ('code after a raw string', 'tests/a/ATest.cpp',
     'auto r = R"(\n)";\nSCOPED_TRACE("a");\n', 'tests/a/ATest.cpp:3: SCOPED_TRACE'),
]


def run_case(name, path, source, expected):
    with tempfile.TemporaryDirectory() as tree:
        os.makedirs(os.path.join(tree, 'tests'))
        os.makedirs(os.path.dirname(os.path.join(tree, path)), exist_ok=True)
        with open(os.path.join(tree, path), 'w') as out:
            out.write(source)
        with open(os.path.join(tree, 'tests', 'Clean.h'), 'w') as out:
            out.write('#pragma once\n')
        done = subprocess.run([sys.executable, CHECK, tree], capture_output=True, text=True)
    if expected is None:
        ok = done.returncode == 0
    else:
        ok = done.returncode == 1 and done.stdout.startswith(expected + ' ')
    print(f"{'ok  ' if ok else 'FAIL'} {name}")
    if not ok:
        print(done.stdout + done.stderr)
    return ok


def main():
    results = [run_case(*case) for case in CASES]
    print(f'{results.count(True)} of {len(results)} cases as expected')
    return 0 if all(results) else 1


if __name__ == '__main__':
    sys.exit(main())
