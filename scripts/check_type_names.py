#!/usr/bin/env python3
"""Fails when two files of src/ define a class, struct, union or enum of the same name in the same
named namespace. Two such definitions in one program break the one-definition rule: the linker
keeps one type's inline functions (destructors among them) for both, silently.

Headers and non-test sources are read; types inside anonymous namespaces, classes and functions are
local and skipped. Usage: check_type_names.py <src folder>"""
import pathlib
import re
import sys

TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|^[ \t]*#(?:\\\n|[^\n])*'
                   r'|[A-Za-z_]\w*(?:::[A-Za-z_]\w*)*|[{};()<>=:]', re.S | re.M)
KEYWORDS = {'class', 'struct', 'union', 'enum'}


def definitions(text):
    """Yields (namespace, type name) for every type defined directly inside named namespaces."""
    tokens = [t for t in TOKEN.findall(text) if not t.startswith(('//', '/*', '"', "'", '#')) and not t.lstrip().startswith('#')]
    scopes = []  # one entry per open brace: a namespace name, or None for anything else
    pending = []  # tokens since the last ; { or }
    for token in tokens:
        if token == '{':
            scopes.append(opened_scope(pending))
            if scopes[-1] is None and all(s for s in scopes[:-1]):
                name = defined_type(pending)
                if name:
                    yield '::'.join(scopes[:-1]), name
            pending = []
        elif token == '}':
            if scopes:
                scopes.pop()
            pending = []
        elif token == ';':
            pending = []
        else:
            pending.append(token)


def opened_scope(pending):
    """The namespace a brace opens ('' for anonymous ones, counted as local), or None."""
    if pending[:1] == ['inline']:
        pending = pending[1:]
    if pending[:1] == ['namespace']:
        return pending[1] if len(pending) > 1 else ''
    return None


def defined_type(pending):
    """The type a brace after these tokens defines, or None (functions, initialisers, lambdas)."""
    if '(' in pending or '=' in pending:
        return None
    for i, token in enumerate(pending):
        if token in KEYWORDS:
            rest = [t for t in pending[i + 1:] if t not in ('class', 'struct', 'final', 'alignas')]
            # A name followed by '<' is a specialisation of a template declared elsewhere.
            if rest and re.fullmatch(r'[A-Za-z_]\w*', rest[0]) and rest[1:2] != ['<']:
                return rest[0]
            return None
    return None


def main():
    root = pathlib.Path(sys.argv[1])
    seen = {}
    clashes = []
    for path in sorted(root.rglob('*')):
        if path.suffix not in ('.h', '.cpp') or path.stem.endswith(('_test', '_fuzz', '_bench')):
            continue
        found = set(definitions(path.read_text(encoding='utf-8', errors='replace')))
        for key in sorted(found):
            if key in seen and seen[key] != path:
                clashes.append(f'{key[0]}::{key[1]} is defined in {seen[key].relative_to(root)} and {path.relative_to(root)}')
            seen.setdefault(key, path)
    for clash in clashes:
        print(clash)
    return 1 if clashes else 0


if __name__ == '__main__':
    sys.exit(main())
