#!/usr/bin/env python3
"""Fails when a Markdown note links to a file or folder of the repository that does not exist, so
the architecture note cannot quietly drift from the code it maps.

Usage: check_doc_links.py <note.md> ..."""
import pathlib
import re
import sys

LINK = re.compile(r'\]\(([^)#\s]+)\)')


def missing_links(note):
    """The relative link targets of `note` that name nothing on disk."""
    text = note.read_text(encoding='utf-8')
    targets = [t for t in LINK.findall(text) if '://' not in t]
    return [t for t in targets if not (note.parent / t).exists()]


def main(notes):
    failed = False
    for name in notes:
        note = pathlib.Path(name)
        for target in missing_links(note):
            print(f'{note}: links to {target}, which does not exist')
            failed = True
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
