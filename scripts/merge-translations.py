#!/usr/bin/env python3
"""Fills the unfinished messages of a Qt .ts file from Markdown tables.

Each row reads  | Context | Source text | Translation |  (the outer bars may be left out); one
blank either side of a cell belongs to the table, further blanks to the text. In the text
cells "\\n" stands for a line feed, "\\x7f" for the character U+007F and "\u2420" for a blank.
Messages that already have a translation are left alone; rows that match no message are listed
at the end.

Run lupdate first (cmake --build <build> --target Orvex7100_lupdate), then:
    python3 scripts/merge-translations.py utility/orvex7100/Orvex7100_zh_CN.ts TABLE.md...
"""
import html
import re
import sys


def unescape_cell(text):
    return text.replace("\\x7f", "\x7f").replace("\\n", "\n").replace("\u2420", " ")


def trim_cell(cell):
    # One blank each side belongs to the table; more is part of the text (" (Unknown)").
    if cell.startswith(" "):
        cell = cell[1:]
    if cell.endswith(" "):
        cell = cell[:-1]
    return cell


def read_rows(paths):
    """Rows "| Context | Source | Translation |" or "Context | Source | Translation"."""
    rows = {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if line.startswith("#") or line.count("|") < 2:
                    continue
                if line.startswith("|"):
                    line = line[1:]
                if line.endswith("|"):
                    line = line[:-1]
                cells = [trim_cell(c) for c in line.split("|")]
                if len(cells) != 3 or set(cells[1]) <= set("-: ") or cells[0].strip() == "Context":
                    continue
                context, source, translation = (unescape_cell(c) for c in cells)
                rows[(context.strip(), source)] = translation
                rows.setdefault((context.strip(), source.strip()), translation.strip())
    return rows


def ts_text(text):
    return html.escape(text, quote=False).replace('"', "&quot;").replace("'", "&apos;")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    ts_path, tables = sys.argv[1], sys.argv[2:]
    rows = read_rows(tables)
    used = set()
    present = set()
    with open(ts_path, encoding="utf-8") as f:
        ts = f.read()

    def fill_context(match):
        block = match.group(0)
        context = html.unescape(re.search(r"<name>(.*?)</name>", block).group(1))

        def fill_message(m):
            message = m.group(0)
            source = html.unescape(re.search(r"<source>(.*?)</source>", message, re.S).group(1))
            key = (context, source)
            present.add(key)
            if 'type="unfinished"' not in message or key not in rows:
                return message
            used.add(key)
            filled = "<translation>" + ts_text(rows[key]) + "</translation>"
            return re.sub(r"<translation[^>]*?(/>|>.*?</translation>)", lambda _: filled,
                          message, count=1, flags=re.S)

        return re.sub(r"<message>.*?</message>", fill_message, block, flags=re.S)

    ts = re.sub(r"<context>.*?</context>", fill_context, ts, flags=re.S)
    with open(ts_path, "w", encoding="utf-8") as f:
        f.write(ts)

    left = re.findall(r'<translation type="unfinished"', ts)
    print(f"filled {len(used)} message(s); {len(left)} still unfinished")
    present_stripped = {(c, src.strip()) for c, src in present}
    for context, source in sorted(set(rows)):
        if (context, source.strip()) not in present_stripped:
            print(f"  no message for {context} | {source!r}")


if __name__ == "__main__":
    main()
