#!/usr/bin/env python3
"""Writes the script reference as one HTML page, for Help > Script Reference and the package.

    markdown-to-html.py INPUT.md OUTPUT.html

Reads the part of Markdown that the project's documents use: `#` and `##` headings, paragraphs,
`- ` lists whose items go on in lines indented by two spaces, tables of `|` rows under a
`|---|` line, code blocks indented by four spaces, and within text `inline code`, **bold** and
[links](target). Anything else is kept as the text of a paragraph, so that nothing is lost. The
standard library only: the build needs no converter from outside.
"""

import html
import os
import re
import sys

STYLE = """
body { font-family: sans-serif; max-width: 56em; margin: 2em auto; padding: 0 1em; line-height: 1.45; }
code, pre { font-family: monospace; }
pre { background: #f4f4f4; padding: 0.6em 1em; overflow-x: auto; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #bbb; padding: 0.3em 0.6em; text-align: left; vertical-align: top; }
th { background: #eee; }
"""

def esc(text):
    """Text as HTML: quotes stay as they are outside attributes."""
    return html.escape(text, quote=False)


INLINE = re.compile(r"\*\*(?P<bold>.+?)\*\*|\[(?P<label>[^\]]+)\]\((?P<target>[^)\s]+)\)")


def inline(text):
    """The HTML of a run of text: code spans first, as nothing inside them is markup."""
    out = []
    for i, part in enumerate(re.split(r"(`[^`]*`)", text)):
        if i % 2:
            out.append("<code>" + esc(part[1:-1]) + "</code>")
            continue
        at = 0
        for m in INLINE.finditer(part):
            out.append(esc(part[at:m.start()]))
            if m.group("bold") is not None:
                out.append("<strong>" + esc(m.group("bold")) + "</strong>")
            else:
                out.append('<a href="' + html.escape(m.group("target")) + '">'
                           + esc(m.group("label")) + "</a>")
            at = m.end()
        out.append(esc(part[at:]))
    return "".join(out)


def cells(row):
    """The cells of a table row, split at the bars outside code spans."""
    row = row.strip()
    if row.startswith("|"):
        row = row[1:]
    if row.endswith("|"):
        row = row[:-1]
    found, cell, in_code = [], "", False
    for ch in row:
        if ch == "`":
            in_code = not in_code
        if ch == "|" and not in_code:
            found.append(cell.strip())
            cell = ""
        else:
            cell += ch
    found.append(cell.strip())
    return found


def anchor(title, used):
    """An id for a heading, unique in the page, so that its sections can be linked to."""
    base = re.sub(r"[^a-z0-9]+", "-", title.lower()).strip("-") or "section"
    name, n = base, 2
    while name in used:
        name, n = f"{base}-{n}", n + 1
    used.add(name)
    return name


def convert(lines):
    body, title, used = [], "", set()
    i = 0
    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
            continue
        heading = re.match(r"(#{1,6}) +(.*)", line)
        if heading:
            level, text = len(heading.group(1)), heading.group(2).strip()
            title = title or text
            body.append(f'<h{level} id="{anchor(text, used)}">{inline(text)}</h{level}>')
            i += 1
        elif line.startswith("    "):
            block = []
            while i < len(lines) and (lines[i].startswith("    ") or not lines[i].strip()):
                block.append(lines[i][4:])
                i += 1
            while block and not block[-1].strip():
                block.pop()
            body.append("<pre><code>" + esc("\n".join(block)) + "</code></pre>")
        elif line.startswith("- "):
            items = []
            while i < len(lines) and (lines[i].startswith("- ") or lines[i].startswith("  ")):
                if lines[i].startswith("- "):
                    items.append(lines[i][2:].strip())
                else:
                    items[-1] += " " + lines[i].strip()
                i += 1
            body.append("<ul>\n" + "\n".join(f"<li>{inline(item)}</li>" for item in items) + "\n</ul>")
        elif line.startswith("|") and i + 1 < len(lines) and re.fullmatch(r"\|?( *:?-+:? *\|)+ *:?-*:? *", lines[i + 1].strip()):
            head = cells(line)
            i += 2
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                rows.append(cells(lines[i]))
                i += 1
            out = ["<table>", "<tr>" + "".join(f"<th>{inline(c)}</th>" for c in head) + "</tr>"]
            out += ["<tr>" + "".join(f"<td>{inline(c)}</td>" for c in row) + "</tr>" for row in rows]
            body.append("\n".join(out + ["</table>"]))
        else:
            paragraph = []
            while i < len(lines) and lines[i].strip() and not re.match(r"(#{1,6} |    |- |\|)", lines[i]):
                paragraph.append(lines[i].strip())
                i += 1
            if not paragraph:  # a line that starts like a block but is none: its text stays
                paragraph.append(lines[i].strip())
                i += 1
            body.append("<p>" + inline(" ".join(paragraph)) + "</p>")
    return ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            f"<title>{esc(title)}</title>\n<style>{STYLE}</style>\n</head>\n<body>\n"
            + "\n".join(body) + "\n</body>\n</html>\n")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: markdown-to-html.py INPUT.md OUTPUT.html")
    with open(sys.argv[1], encoding="utf-8") as source:
        lines = source.read().splitlines()
    page = convert(lines)
    # Written whole or not at all: a failed build leaves no half page to install.
    temporary = sys.argv[2] + ".part"
    with open(temporary, "w", encoding="utf-8") as target:
        target.write(page)
    os.replace(temporary, sys.argv[2])


if __name__ == "__main__":
    main()
