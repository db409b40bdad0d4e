#!/usr/bin/env python3
"""Fails, naming the files, when quoted #includes form a circle.

Two kinds of circle are looked for:
- between source units of src/app and of src/cli (a header and its .cpp are
  one unit): a window or command that includes, through any path, a file
  that includes it back;
- between the folders of src/core: a folder that includes, through any
  path, a folder that includes it back. The core's folders are floors, each
  building only on the ones below it.

Run from anywhere: python3 scripts/check-includes.py
Exit status 0 when there is no circle, 1 when there is one."""

import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
# Folders a quoted include is looked up in, after the including file's own.
INCLUDE_DIRS = ["src/core", "src/app", "src/qtpaint", "src/cli"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc")


def source_files(tree):
    for folder, _, names in os.walk(os.path.join(ROOT, tree)):
        for name in sorted(names):
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.join(folder, name)


def included_files(path):
    """The files the quoted includes of `path` name, where they exist."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for name in INCLUDE.findall(text):
        for base in [os.path.dirname(path)] + [os.path.join(ROOT, d) for d in INCLUDE_DIRS]:
            candidate = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(candidate):
                yield candidate
                break


def circles(graph):
    """Strongly connected components of more than one node (Tarjan's,
    without recursion)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for nxt in successors:
                if nxt not in graph:
                    continue
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph[nxt]))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def report(title, graph):
    found = circles(graph)
    for component in found:
        members = set(component)
        print("%s: circle of %d: %s" % (title, len(component), ", ".join(component)))
        for a in component:
            for b in sorted(graph[a] & members):
                print("    %s -> %s" % (a, b))
    return len(found)


def unit_graph(tree):
    """Units (path without extension, relative to the root) of `tree` and the
    units of the same tree they include."""
    graph = {}
    prefix = os.path.join(ROOT, tree) + os.sep
    for path in source_files(tree):
        unit = os.path.relpath(os.path.splitext(path)[0], ROOT)
        edges = graph.setdefault(unit, set())
        for target in included_files(path):
            if not target.startswith(prefix):
                continue
            other = os.path.relpath(os.path.splitext(target)[0], ROOT)
            if other != unit:
                edges.add(other)
    return graph


def folder_graph(tree):
    """The folders right under `tree` and the sibling folders their files
    include."""
    base = os.path.join(ROOT, tree)
    folders = sorted(d for d in os.listdir(base) if os.path.isdir(os.path.join(base, d)))
    graph = {d: set() for d in folders}
    for folder in folders:
        for path in source_files(os.path.join(tree, folder)):
            for target in included_files(path):
                rel = os.path.relpath(target, base)
                top = rel.split(os.sep)[0]
                if top in graph and top != folder and not rel.startswith(".."):
                    graph[folder].add(top)
    return graph


def main():
    count = 0
    count += report("src/app", unit_graph("src/app"))
    count += report("src/cli", unit_graph("src/cli"))
    count += report("src/core folders", folder_graph("src/core"))
    if count:
        print("%d include circle(s)" % count)
        return 1
    print("no include circles in src/app, src/cli or between the folders of src/core")
    return 0


if __name__ == "__main__":
    sys.exit(main())
