#!/usr/bin/env python3
"""The machine's own apt entries for a Debian release, as deb-src entries (deb822): reads
/etc/apt/sources.list and /etc/apt/sources.list.d/*.list and *.sources, and prints a stanza for
every enabled binary entry whose suites belong to the release named first (bookworm,
bookworm-updates, bookworm-security, ...)."""
import glob
import re
import sys

APT = "/etc/apt"


def one_line_entries(path):
    """(uris, suites, components, options) of the 'deb' lines of a one-line-style list."""
    for line in open(path, encoding="utf-8", errors="replace"):
        line = line.split("#", 1)[0].strip()
        match = re.match(r"deb\s+(?:\[([^\]]*)\]\s+)?(\S+)\s+(\S+)\s*(.*)", line)
        if match:
            options = dict(o.split("=", 1) for o in (match.group(1) or "").split() if "=" in o)
            yield [match.group(2)], [match.group(3)], match.group(4).split(), options


def deb822_entries(path):
    text = open(path, encoding="utf-8", errors="replace").read()
    for block in re.split(r"\n\s*\n", text):
        fields, name = {}, None
        for line in block.splitlines():
            if line.startswith("#"):
                continue
            if line[:1] in (" ", "\t") and name:
                fields[name] += " " + line.strip()
            elif ":" in line:
                name, value = line.split(":", 1)
                name = name.strip().lower()
                fields[name] = value.strip()
        if "deb" not in fields.get("types", "").split() or fields.get("enabled", "yes").lower() == "no":
            continue
        options = {"Signed-By": fields["signed-by"]} if "signed-by" in fields else {}
        yield fields.get("uris", "").split(), fields.get("suites", "").split(), \
            fields.get("components", "").split(), options


def main():
    release = sys.argv[1]
    entries = []
    for path in [APT + "/sources.list"] + sorted(glob.glob(APT + "/sources.list.d/*.list")):
        entries += one_line_entries(path) if glob.glob(path) else []
    for path in sorted(glob.glob(APT + "/sources.list.d/*.sources")):
        entries += deb822_entries(path)
    for uris, suites, components, options in entries:
        suites = [s for s in suites if s == release or s.startswith(release + "-") or s.startswith(release + "/")]
        if not uris or not suites:
            continue
        print("Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s" % (" ".join(uris), " ".join(suites),
                                                                        " ".join(components)))
        signed = options.get("Signed-By") or options.get("signed-by")
        if signed:
            print("Signed-By: %s" % signed)
        print()


if __name__ == "__main__":
    main()
