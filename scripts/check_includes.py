#!/usr/bin/env python3
"""Fails when a file of src/ includes a header of a module it does not stand on. Every module names
src/ as a public include folder, so such an include compiles: only this check keeps the layers.

The layers come from the build files: the top CMakeLists.txt adds the modules bottom first
(`foreach(module platform app ...)`), and each src/<module>/CMakeLists.txt names the modules it
builds on (`quorvel_module(<name> DEPS q_<module> ...)`). Two rules follow:
- a module's DEPS lie below it in that order;
- a file of a module includes "<module>/..." only for its own module and those its DEPS reach.
Tests, fuzz targets and test fixtures belong to their module and keep the same rule; the test
helpers they include ("support/...", from tests/) are followed, so a helper cannot carry a higher
module's header into a lower module's tests.
The helpers keep the rule too, when tests/support/CMakeLists.txt names what its library links
(`target_link_libraries(quorvel_test_support PUBLIC q_<module> ...)`): a helper directly in
tests/support includes only what those modules reach; one in tests/support/<module>/ only what
<module> reaches (and no helper of a layer above it).

Usage: check_includes.py <project root>"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
MODULE_ORDER = re.compile(r'foreach\(module\s+([^)]*)\)')
MODULE_CALL = re.compile(r'quorvel_module\((\w+)([^)]*)\)')
SUPPORT_LINKS = re.compile(r'target_link_libraries\(quorvel_test_support\s+PUBLIC([^)]*)\)')
SOURCE_SUFFIXES = ('.h', '.cpp')


def module_order(root):
    """The modules bottom first, as the top CMakeLists.txt adds those that exist."""
    found = MODULE_ORDER.search((root / 'CMakeLists.txt').read_text(encoding='utf-8'))
    if not found:
        sys.exit('CMakeLists.txt: no foreach(module ...) list of modules')
    return [m for m in found.group(1).split() if (root / 'src' / m / 'CMakeLists.txt').exists()]


def declared_deps(root, module):
    """The modules named as DEPS (not TEST_DEPS) in src/<module>/CMakeLists.txt."""
    build_file = root / 'src' / module / 'CMakeLists.txt'
    found = MODULE_CALL.search(build_file.read_text(encoding='utf-8'))
    if not found or found.group(1) != module:
        sys.exit(f'{build_file.relative_to(root)}: no quorvel_module({module} ...) call')
    deps = []
    for word in found.group(2).split('TEST_DEPS')[0].split():
        if word.startswith('q_'):
            deps.append(word[2:])
    return deps


def reachable(deps, module):
    """`module` and every module its DEPS reach."""
    seen, todo = {module}, list(deps[module])
    while todo:
        dep = todo.pop()
        if dep not in seen:
            seen.add(dep)
            todo.extend(deps.get(dep, []))
    return seen


def includes(path):
    """(line number, included path) for each quoted include of the file."""
    text = path.read_text(encoding='utf-8', errors='replace')
    for found in INCLUDE.finditer(text):
        yield text.count('\n', 0, found.start()) + 1, found.group(1)


def support_reach(root, header, modules, memo):
    """The module headers a test helper includes, itself or through other helpers."""
    if header not in memo:
        memo[header] = set()
        path = root / 'tests' / header
        if path.exists():
            for _, included in includes(path):
                if included.split('/')[0] in modules:
                    memo[header].add(included)
                elif included.startswith('support/'):
                    memo[header] |= support_reach(root, included, modules, memo)
    return memo[header]


def layer_faults(root, order, deps):
    """A line for each module whose DEPS name a module added after it."""
    faults = []
    for module in order:
        for dep in deps[module]:
            if dep in order and order.index(dep) > order.index(module):
                faults.append(f'src/{module}/CMakeLists.txt: {module} depends on {dep}, '
                              f'which the module order in CMakeLists.txt puts above it')
    return faults


def include_faults(root, order, deps):
    """A line for each include of a module header that the including file's module does not stand on."""
    modules = set(order)
    memo = {}
    faults = []
    for module in order:
        allowed = reachable(deps, module)
        below = ', '.join(m for m in order if m in allowed)
        for path in sorted((root / 'src' / module).rglob('*')):
            if path.suffix not in SOURCE_SUFFIXES:
                continue
            for line, included in includes(path):
                if included.startswith('support/'):
                    reached = sorted(support_reach(root, included, modules, memo))
                else:
                    reached = [included]
                for header in reached:
                    if header.split('/')[0] in modules and header.split('/')[0] not in allowed:
                        through = '' if header == included else f' (through it, "{header}")'
                        faults.append(f'{path.relative_to(root)}:{line}: #include "{included}"{through}: '
                                      f'{module} may include only {below}')
    return faults


def support_base(root):
    """The modules the lowest helpers' library links, or None when its build file names none."""
    build_file = root / 'tests' / 'support' / 'CMakeLists.txt'
    found = SUPPORT_LINKS.search(build_file.read_text(encoding='utf-8')) if build_file.exists() else None
    if not found:
        return None
    return [word[2:] for word in found.group(1).split() if word.startswith('q_')]


def helper_layer(relative, base):
    """The modules a helper at `relative` (inside tests/support) stands on: its sub-folder's module,
    or the lowest helpers' modules for one directly in tests/support."""
    return [relative.parts[0]] if len(relative.parts) > 1 else base


def support_faults(root, order, deps):
    """A line for each include of a test helper that reaches above the layer the helper stands on."""
    base = support_base(root)
    if base is None:
        return []
    support = root / 'tests' / 'support'
    modules = set(order)
    faults = []
    for path in sorted(support.rglob('*')):
        if path.suffix not in SOURCE_SUFFIXES:
            continue
        relative = path.relative_to(support)
        layer = helper_layer(relative, base)
        unknown = [m for m in layer if m not in modules]
        if unknown:
            faults.append(f'{path.relative_to(root)}: tests/support/{unknown[0]} is named for no module')
            continue
        allowed = set().union(*(reachable(deps, m) for m in layer))
        below = ', '.join(m for m in order if m in allowed)
        place = 'tests/support' + (f'/{relative.parts[0]}' if len(relative.parts) > 1 else '')
        for line, included in includes(path):
            if included.startswith('support/'):
                needed = helper_layer(pathlib.Path(included).relative_to('support'), base)
            else:
                needed = [included.split('/')[0]] if included.split('/')[0] in modules else []
            if any(m not in allowed for m in needed):
                faults.append(f'{path.relative_to(root)}:{line}: #include "{included}": {place} may include only {below}')
    return faults


def unlisted_folders(root, order):
    """A line for each folder of src/ that is no module, whose includes would go unchecked."""
    return [f'src/{path.name}: a folder of src/ that is not in the module list of CMakeLists.txt'
            for path in sorted((root / 'src').iterdir()) if path.is_dir() and path.name not in order]


def faults(root):
    """Every fault of the project at `root`, one line each."""
    order = module_order(root)
    deps = {module: declared_deps(root, module) for module in order}
    return (unlisted_folders(root, order) + layer_faults(root, order, deps) + include_faults(root, order, deps) +
            support_faults(root, order, deps))


def main():
    found = faults(pathlib.Path(sys.argv[1]))
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
