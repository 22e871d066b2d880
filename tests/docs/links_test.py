#!/usr/bin/env python3
"""Every link of the README and of docs/*.md leads somewhere: links_test.py PROJECT_ROOT

A relative link must name a file or folder of the project, and its #anchor a heading of the Markdown file
it names, as the forge's renderer makes anchors of headings. Every page of docs/ must be reachable from
the README. Prints each dead link with its file and line; exit status 1 when there is one."""

import re
import sys
from pathlib import Path

# [text](target) and ![alt](target), outside code; the target ends at a blank or the closing parenthesis.
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^\s*(```|~~~)")


def prose_lines(path):
    """The file's lines outside fenced code, with inline code spans blanked, numbered from 1."""
    inside = False
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if FENCE.match(line):
            inside = not inside
            continue
        if not inside:
            yield number, re.sub(r"`[^`]*`", lambda span: " " * len(span.group()), line)


def anchor_of(heading):
    """The anchor the renderer gives a heading: lower case, no punctuation but - and _, blanks as -."""
    text = heading.replace("`", "").strip().lower()
    return re.sub(r"\s", "-", re.sub(r"[^\w\- ]", "", text))


def anchors(path):
    seen = {}
    found = set()
    inside = False
    for line in path.read_text(encoding="utf-8").splitlines():
        if FENCE.match(line):
            inside = not inside
            continue
        match = None if inside else HEADING.match(line)
        if match:
            anchor = anchor_of(match.group(2))
            count = seen.get(anchor, 0)
            seen[anchor] = count + 1
            found.add(anchor if count == 0 else f"{anchor}-{count}")
    return found


def links(page):
    """Each relative link of the page: its line, its target as written, and the path it leads to."""
    for number, line in prose_lines(page):
        for target in LINK.findall(line):
            if re.match(r"[a-z][a-z0-9+.-]*:", target):
                continue  # an address with a scheme: not checked here, the docs work offline
            name = target.partition("#")[0]
            yield number, target, (page.parent / name).resolve() if name else page.resolve()


def dead_links(root):
    readme = (root / "README.md").resolve()
    pages = [readme, *sorted(path.resolve() for path in (root / "docs").glob("*.md"))]
    dead = []
    for page in pages:
        for number, target, destination in links(page):
            where = f"{page.relative_to(root)}:{number}: {target}"
            anchor = target.partition("#")[2]
            if not destination.exists():
                dead.append(f"{where}: no such file")
            elif anchor and destination.suffix == ".md" and anchor not in anchors(destination):
                dead.append(f"{where}: no heading with the anchor #{anchor}")
    reachable = {readme}
    frontier = [readme]
    while frontier:
        for _, _, destination in links(frontier.pop()):
            if destination.suffix == ".md" and destination.exists() and destination not in reachable:
                reachable.add(destination)
                frontier.append(destination)
    dead += [f"{page.relative_to(root)}: no link leads to it from the README" for page in pages
             if page not in reachable]
    return dead


def main(arguments):
    if len(arguments) != 1:
        print("usage: links_test.py PROJECT_ROOT", file=sys.stderr)
        return 2
    dead = dead_links(Path(arguments[0]).resolve())
    for link in dead:
        print(f"dead link: {link}")
    if not dead:
        print("ok: every link of the README and docs/ leads somewhere")
    return 1 if dead else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
