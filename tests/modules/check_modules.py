#!/usr/bin/env python3
"""Checks the layering of the project's libraries.

Reads the library list the configure step writes (name, folder, declared dependencies) and the
quoted includes of every source under src/, and fails when
  - a library depends on itself, directly or through others (declared or by what it includes),
  - a library in src/engine depends on anything in src/game,
  - a source includes a header of a library its own library does not depend on.

  check_modules.py --graph build/dev/module_graph.tsv --root .
  check_modules.py --self-test
"""
import argparse
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc")


class Target:
    def __init__(self, kind, folder, deps, sources=()):
        self.kind, self.folder, self.deps, self.sources = kind, folder, list(deps), list(sources)

    @property
    def program(self):
        return self.kind == "EXECUTABLE"


def read_graph(path):
    """name -> Target, from the list the configure step writes."""
    targets = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            name, kind, folder, deps, sources = (line.split("\t") + [""] * 4)[:5]
            targets[name] = Target(kind, folder, [d for d in deps.split(";") if d], [x for x in sources.split(";") if x])
    return targets


def owner_of(rel_path, folders):
    """The library whose folder is the deepest one holding rel_path."""
    best, best_len = None, -1
    for name, folder in folders.items():
        if (rel_path == folder or rel_path.startswith(folder + "/")) and len(folder) > best_len:
            best, best_len = name, len(folder)
    return best


def include_edges(root, targets):
    """(target, included library, file, include) for every quoted include of a header under src/
    that belongs to another library. A source belongs to the target that lists it, any other file to
    the library with the deepest folder holding it."""
    folders = {n: t.folder for n, t in targets.items() if t.folder.startswith("src/") and not t.program}
    listed = {}
    for n, t in targets.items():
        for x in t.sources:
            listed.setdefault(x, n)
    edges = []
    for dirpath, dirnames, filenames in os.walk(os.path.join(root, "src")):
        dirnames.sort()
        for fn in sorted(filenames):
            if not fn.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(dirpath, fn)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            name = listed.get(rel) or owner_of(rel, folders)
            if not name:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for inc in INCLUDE.findall(text):
                header = "src/" + inc
                if not os.path.isfile(os.path.join(root, header)):
                    continue  # generated, system or relative header
                other = owner_of(header, folders)
                if other and other != name:
                    edges.append((name, other, rel, inc))
    return edges


def cycles(graph):
    """Strongly connected groups of two or more libraries, and libraries that name themselves."""
    index, low, stack, on_stack, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        # Iterative Tarjan: the graph is small, but recursion limits are not worth the risk.
        work = [(v, iter(sorted(graph.get(v, ()))))]
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        while work:
            node, it = work[-1]
            advanced = False
            for w in it:
                if w not in graph:
                    continue
                if w not in index:
                    index[w] = low[w] = counter[0]
                    counter[0] += 1
                    stack.append(w)
                    on_stack.add(w)
                    work.append((w, iter(sorted(graph.get(w, ())))))
                    advanced = True
                    break
                if w in on_stack:
                    low[node] = min(low[node], index[w])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    w = stack.pop()
                    on_stack.discard(w)
                    group.append(w)
                    if w == node:
                        break
                if len(group) > 1 or node in graph.get(node, ()):
                    out.append(sorted(group))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return sorted(out)


def closure(graph, start):
    seen, todo = set(), list(graph.get(start, ()))
    while todo:
        v = todo.pop()
        if v in seen or v not in graph:
            continue
        seen.add(v)
        todo.extend(graph[v])
    return seen


def check(root, targets):
    """Problems found, one line each; empty when the layering holds."""
    problems = []
    declared = {n: set(d for d in t.deps if d in targets) for n, t in targets.items()}
    incs = include_edges(root, targets)
    effective = {n: set(d) for n, d in declared.items()}
    for src, dst, _, _ in incs:
        effective[src].add(dst)

    for group in cycles(effective):
        why = []
        for a in group:
            for b in sorted(effective[a] & set(group)):
                via = next((f"{f} includes {i}" for s, d, f, i in incs if s == a and d == b), None)
                why.append(f"{a} -> {b}" + ("" if b in declared[a] else f" ({via})"))
        problems.append("cycle: " + ", ".join(group) + "; " + "; ".join(why))

    def under(folder, top):
        return folder == top or folder.startswith(top + "/")

    engine = {n for n, t in targets.items() if under(t.folder, "src/engine")}
    game = {n for n, t in targets.items() if under(t.folder, "src/game")}
    for n in sorted(engine):
        bad = sorted(closure(effective, n) & game)
        if bad:
            problems.append(f"engine library {n} depends on game libraries: {', '.join(bad)}")

    for src, dst, f, inc in incs:
        if dst not in closure(declared, src):
            problems.append(f"undeclared: {f} includes {inc} of {dst}, which {src} does not depend on")
    return problems


# ---- the checker's own cases: each broken layout must be reported, the clean one must pass ----

SELF_TESTS = [
    # name, libraries (name, folder, deps), files {path: text}, what must be reported (None: nothing)
    ("clean layers",
     [("eng_core", "src/engine/core", ""), ("hs_game_core", "src/game/core", "eng_core"),
      ("hs_game_ui", "src/game/ui", "hs_game_core;eng_core")],
     {"src/game/ui/A.cpp": '#include "game/core/B.h"\n#include "engine/core/C.h"\n#include <vector>\n',
      "src/game/core/B.h": "", "src/engine/core/C.h": ""},
     None),
    ("library naming itself",
     [("hs_game_ui", "src/game/ui", "hs_game_ui")], {}, "cycle: hs_game_ui"),
    ("declared cycle through three libraries",
     [("a", "src/game/a", "b"), ("b", "src/game/b", "c"), ("c", "src/game/c", "a")], {},
     "cycle: a, b, c"),
    ("cycle made by an include",
     [("hs_game_ui", "src/game/ui", "hs_game_launch"), ("hs_game_launch", "src/game/core/launch", "")],
     {"src/game/core/launch/L.cpp": '#include "game/ui/U.h"\n', "src/game/ui/U.h": ""},
     "cycle: hs_game_launch, hs_game_ui; hs_game_launch -> hs_game_ui (src/game/core/launch/L.cpp includes game/ui/U.h)"),
    ("engine naming a game library",
     [("eng_core", "src/engine/core", "hs_game_core"), ("hs_game_core", "src/game/core", "")], {},
     "engine library eng_core depends on game libraries: hs_game_core"),
    ("engine including a game header",
     [("eng_core", "src/engine/core", ""), ("hs_game_core", "src/game/core", "eng_core")],
     {"src/engine/core/E.cpp": '#include "game/core/G.h"\n', "src/game/core/G.h": ""},
     "engine library eng_core depends on game libraries: hs_game_core"),
    ("include without the dependency",
     [("hs_game_ui", "src/game/ui", ""), ("hs_game_net", "src/game/net", "")],
     {"src/game/ui/U.cpp": '#include "game/net/N.h"\n', "src/game/net/N.h": ""},
     "undeclared: src/game/ui/U.cpp includes game/net/N.h of hs_game_net, which hs_game_ui does not depend on"),
    ("a deeper library's files are its own",
     [("hs_game_core", "src/game/core", ""), ("hs_game_launch", "src/game/core/launch", "hs_game_core")],
     {"src/game/core/launch/L.cpp": '#include "game/core/C.h"\n', "src/game/core/C.h": ""},
     None),
]


def write_files(root, files):
    for path, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write(text)


def run_cases(cases):
    """Runs (name, run) pairs, where run() gives (ok, what it got); prints a line each."""
    failed = 0
    for name, run in cases:
        ok, got = run()
        if not ok:
            failed += 1
            print(f"FAILED {name}: got {got!r}")
        else:
            print(f"ok     {name}")
    return 1 if failed else 0


def self_test():
    def case(rows, files, expected):
        with tempfile.TemporaryDirectory() as root:
            write_files(root, files)
            targets = {n: Target("STATIC_LIBRARY", f, [d for d in deps.split(";") if d]) for n, f, deps in rows}
            problems = check(root, targets)
        return (not problems if expected is None else any(p.startswith(expected) for p in problems)), problems

    return run_cases([(name, lambda r=rows, f=files, e=expected: case(r, f, e))
                      for name, rows, files, expected in SELF_TESTS])


def run_checker(doc, check_fn, self_test_fn, failure, success):
    """The command line of the checks over the library list: --graph and --root, or --self-test.
    `failure` and `success` are the closing lines, with {problems} and {targets} counted."""
    ap = argparse.ArgumentParser(description=doc.splitlines()[0])
    ap.add_argument("--graph", help="the library list written by the configure step")
    ap.add_argument("--root", default=".", help="the source checkout")
    ap.add_argument("--self-test", action="store_true", help="run the checker's own cases")
    args = ap.parse_args()
    if args.self_test:
        return self_test_fn()
    if not args.graph:
        ap.error("--graph is needed")
    targets = read_graph(args.graph)
    problems = check_fn(args.root, targets)
    for p in problems:
        print(p)
    print((failure if problems else success).format(problems=len(problems), targets=len(targets)))
    return 1 if problems else 0


def main():
    return run_checker(__doc__, check, self_test, "{problems} layering problem(s) in {targets} targets",
                       "{targets} targets: no cycle, engine below game, every include declared")


if __name__ == "__main__":
    sys.exit(main())
