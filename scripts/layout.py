#!/usr/bin/env python3
"""The project's libraries and programs and what each links, read from `cmake --graphviz` output.

    layout.py DOT                 print one line per target: name, kind, the targets it links
    layout.py --check README.md   configure a scratch tree with --graphviz and compare the README's Layout
                                  table with it (every target listed once, with its kind and its links)
"""
import os
import re
import subprocess
import sys
import tempfile

KINDS = {"egg": "program", "octagon": "static", "doubleoctagon": "shared", "tripleoctagon": "module",
         "pentagon": "interface", "hexagon": "object"}


def read_dot(path):
    """{target: (kind, set of targets it links)} of a graphviz file written by CMake."""
    names, kinds, links = {}, {}, {}
    node = re.compile(r'^\s*"(node\d+)" \[ label = "([^"]+)", shape = (\w+) \];')
    edge = re.compile(r'^\s*"(node\d+)" -> "(node\d+)"')
    with open(path, encoding="utf-8") as f:
        lines = f.readlines()
    for line in lines:
        m = node.match(line)
        if m:
            names[m.group(1)] = m.group(2)
            kinds[m.group(2)] = KINDS.get(m.group(3), m.group(3))
    for line in lines:
        m = edge.match(line)
        if m and m.group(1) in names and m.group(2) in names:
            links.setdefault(names[m.group(1)], set()).add(names[m.group(2)])
    return {name: (kinds[name], links.get(name, set())) for name in kinds}


def read_readme(path):
    """{target: (kind, set of links)} of the table under the README's "## Layout" heading."""
    table, inside = {}, False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("## "):
                inside = line.strip() == "## Layout"
                continue
            if not inside or not line.startswith("| `"):
                continue
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            name, kind, linked = cells[0].strip("`"), cells[1], cells[-1]
            names = set() if linked in ("", "—") else {n.strip().strip("`") for n in linked.split(",")}
            if name in table:
                raise SystemExit(f"README: {name} is listed twice")
            table[name] = (kind, names)
    return table


def graphviz(source):
    with tempfile.TemporaryDirectory() as scratch:
        dot = os.path.join(scratch, "deps.dot")
        cmd = ["cmake", "-S", source, "-B", os.path.join(scratch, "tree"), f"--graphviz={dot}"]
        cmd += [f"-D{v}={os.environ[v]}" for v in ("CMAKE_C_COMPILER", "CMAKE_CXX_COMPILER") if v in os.environ]
        done = subprocess.run(cmd, capture_output=True, text=True)
        if done.returncode != 0:
            raise SystemExit("configure failed:\n" + done.stdout + done.stderr)
        return read_dot(dot)


def compare(readme, built):
    faults = []
    for name in sorted(set(built) - set(readme)):
        faults.append(f"{name}: built ({built[name][0]}), missing from the README")
    for name in sorted(set(readme) - set(built)):
        faults.append(f"{name}: in the README, not built")
    for name in sorted(set(readme) & set(built)):
        (kind, links), (built_kind, built_links) = readme[name], built[name]
        if kind != built_kind:
            faults.append(f"{name}: the README says {kind}, the build makes it {built_kind}")
        if links != built_links:
            more, fewer = sorted(built_links - links), sorted(links - built_links)
            faults.append(f"{name}: links also {more or 'nothing'}; the README lists also {fewer or 'nothing'}")
    return faults


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        readme = os.path.abspath(argv[2])
        faults = compare(read_readme(readme), graphviz(os.path.dirname(readme)))
        for fault in faults:
            print(fault)
        print("README Layout: " + ("differs from the build" if faults else "matches the build"))
        return 1 if faults else 0
    if len(argv) == 2:
        for name, (kind, links) in sorted(read_dot(argv[1]).items()):
            print(f"{name} ({kind}): {', '.join(sorted(links)) or '-'}")
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
