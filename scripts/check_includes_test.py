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

# The helpers' library links base; a helper that needs top lives in tests/support/top/.
SUPPORT_FILES = {
    **{path: text for path, text in BUILD_FILES.items() if not path.startswith('tests/')},
    'tests/support/CMakeLists.txt': 'target_link_libraries(quorvel_test_support PUBLIC q_base GTest::gtest)\n',
    'tests/support/temp_folder.h': '#pragma once\n#include "base/word.h"\n',
    'tests/support/top/page_maker.h': '#pragma once\n#include "top/page.h"\n#include "support/temp_folder.h"\n',
}

SUPPORT_CASES = [
    ('tests/support/temp_folder.cpp', '#include "support/temp_folder.h"\n', []),
    ('tests/support/sentence_maker.cpp', '#include "middle/sentence.h"\n',
     ['tests/support/sentence_maker.cpp:1: #include "middle/sentence.h": tests/support may include only base']),
    ('tests/support/middle/sentence_maker.cpp', '#include "middle/sentence.h"\n#include "support/temp_folder.h"\n', []),
    # A low helper never includes a higher one, nor a helper of one layer a helper of a layer above.
    ('tests/support/temp_folder.cpp', '#include "support/top/page_maker.h"\n',
     ['tests/support/temp_folder.cpp:1: #include "support/top/page_maker.h": tests/support may include only base']),
    ('tests/support/middle/sentence_maker.cpp', '#include "support/top/page_maker.h"\n',
     ['tests/support/middle/sentence_maker.cpp:1: #include "support/top/page_maker.h": '
      'tests/support/middle may include only base, middle']),
    ('tests/support/stray/loose.h', '#pragma once\n',
     ['tests/support/stray/loose.h: tests/support/stray is named for no module']),
    # A module's test reaches what the helper of a higher layer includes.
    ('src/middle/sentence_test.cpp', '#include "support/top/page_maker.h"\n',
     ['src/middle/sentence_test.cpp:1: #include "support/top/page_maker.h" (through it, "top/page.h"): '
      'middle may include only base, middle']),
]


def faults_with(files, added, text):
    """The guard's lines for the project of `files` with one file added."""
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for path, content in {**files, added: text}.items():
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text(content, encoding='utf-8')
        return check_includes.faults(root)


class IncludeDirection(unittest.TestCase):
    def test_cases(self):
        for added, text, expected in CASES:
            with self.subTest(added=added, text=text), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                for path, content in {**BUILD_FILES, added: text}.items():
                    (root / path).parent.mkdir(parents=True, exist_ok=True)
                    (root / path).write_text(content, encoding='utf-8')
                self.assertEqual(check_includes.faults(root), expected)

    def test_helpers_stand_on_their_layer(self):
        for added, text, expected in SUPPORT_CASES:
            with self.subTest(added=added, text=text):
                self.assertEqual(faults_with(SUPPORT_FILES, added, text), expected)


if __name__ == '__main__':
    unittest.main()
