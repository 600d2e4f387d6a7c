#!/usr/bin/env python3
"""The include guard against a small project of three modules, bottom first: base, middle, top
(middle builds on base, top on middle). Each case adds one file and expects the guard's lines."""
import pathlib
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing is written into the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_includes  # noqa: E402

BUILD_FILES = {
    'CMakeLists.txt': 'foreach(module base middle top)\n  add_subdirectory(src/${module})\nendforeach()\n',
    'src/base/CMakeLists.txt': 'quorvel_module(base DEPS dep::fmt)\n',
    'src/middle/CMakeLists.txt': 'quorvel_module(middle DEPS q_base dep::zlib TEST_DEPS q_top)\n',
    'src/top/CMakeLists.txt': 'quorvel_module(top DEPS q_middle)\n',
    'src/base/word.h': '#pragma once\n',
    'src/middle/sentence.h': '#pragma once\n#include "base/word.h"\n',
    'src/top/page.h': '#pragma once\n#include "middle/sentence.h"\n',
    'tests/support/page_maker.h': '#pragma once\n#include "top/page.h"\n',
    'tests/support/page_fixture.h': '#pragma once\n#include "support/page_maker.h"\n',
    'tests/support/temp_folder.h': '#pragma once\n#include "base/word.h"\n',
}

CASES = [
    # (file added, its text, the guard's lines)
    ('src/top/book.cpp', '#include "top/page.h"\n#include "base/word.h"\n', []),  # down two layers
    ('src/base/word.cpp', '#include "base/word.h"\n\n#include "middle/sentence.h"\n',
     ['src/base/word.cpp:3: #include "middle/sentence.h": base may include only base']),
    ('src/middle/sentence_test.cpp', '#include "support/temp_folder.h"\n', []),
    # TEST_DEPS link a test program; they do not let the module's files include upward.
    ('src/middle/sentence_test.cpp', '#include "top/page.h"\n',
     ['src/middle/sentence_test.cpp:1: #include "top/page.h": middle may include only base, middle']),
    # A test helper carries what it includes, through other helpers too.
    ('src/middle/sentence_test.cpp', '#include <string>\n#include "support/page_fixture.h"\n',
     ['src/middle/sentence_test.cpp:2: #include "support/page_fixture.h" (through it, "top/page.h"): '
      'middle may include only base, middle']),
    ('src/base/word_fuzz.cpp', '  #  include "top/page.h"\n',
     ['src/base/word_fuzz.cpp:1: #include "top/page.h": base may include only base']),
    ('src/base/word.h', '#pragma once\n#include <top/page.h>\n#include "page.h"\n', []),  # not module paths
    ('src/stray/loose.cpp', '#include "top/page.h"\n',
     ['src/stray: a folder of src/ that is not in the module list of CMakeLists.txt']),
    ('src/base/CMakeLists.txt', 'quorvel_module(base DEPS q_middle)\n',
     ['src/base/CMakeLists.txt: base depends on middle, which the module order in CMakeLists.txt puts above it']),
]


class IncludeDirection(unittest.TestCase):
    def test_cases(self):
        for added, text, expected in CASES:
            with self.subTest(added=added, text=text), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                for path, content in {**BUILD_FILES, added: text}.items():
                    (root / path).parent.mkdir(parents=True, exist_ok=True)
                    (root / path).write_text(content, encoding='utf-8')
                self.assertEqual(check_includes.faults(root), expected)


if __name__ == '__main__':
    unittest.main()
