#!/usr/bin/env python3
"""Checks that the Markdown files render as their writers meant, as GitHub
renders them (GitHub-flavoured Markdown, through cmark-gfm):

- every relative link and picture names a file of the repository, and every
  #anchor a heading of its file, by GitHub's anchor rules;
- no line that starts with '|' comes out as paragraph text: a table row cut
  off from its table, or a table that does not parse;
- no bold text stands in for a heading, which nothing can link to: a paragraph
  that is all bold, or one that opens with a bold phrase ending in '.' or ':'
  ("**Hosting.** Any static web server..."); a '###' heading is the way. (A
  list item may open with a bold phrase: it names the item.)

Each fault is printed as FILE:LINE: what is wrong; the status is 1 if there is
any, 77 (skipped) without cmark-gfm, 0 otherwise.

    tests/docs/check.py [ROOT [FILE...]]

With no FILE, checks ROOT's README.md and docs/*.md (ROOT defaults to the
repository holding this script).
"""
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET
from urllib.parse import unquote

NS = "{http://commonmark.org/xml/1.0}"
EXTENSIONS = ["-e", "table", "-e", "autolink", "-e", "strikethrough", "-e", "tasklist"]


def parse(path):
    out = subprocess.run(["cmark-gfm", *EXTENSIONS, "-t", "xml", "--sourcepos", path],
                         check=True, capture_output=True, text=True).stdout
    return ET.fromstring(out)


def tag(node):
    return node.tag[len(NS):] if node.tag.startswith(NS) else node.tag


def line_of(node):
    pos = node.get("sourcepos", "0:0-0:0")
    return int(pos.split(":")[0])


def plain_text(node):
    """The text a heading shows: its text and code, without the markup."""
    if tag(node) in ("text", "code", "html_inline"):
        return node.text or ""
    if tag(node) in ("softbreak", "linebreak"):
        return " "
    return "".join(plain_text(child) for child in node)


def github_anchor(text, seen):
    """The id GitHub gives a heading: lower case, every character that is not a
    letter, digit, '_', '-' or space left out, spaces made '-'; the second
    heading of the same id gets '-1', the third '-2'..."""
    anchor = re.sub(r"[^\w\- ]", "", text.strip().lower()).replace(" ", "-")
    count = seen.get(anchor, 0)
    seen[anchor] = count + 1
    return anchor if count == 0 else f"{anchor}-{count}"


class Document:
    def __init__(self, path):
        self.path = path
        self.root = parse(path)
        with open(path, encoding="utf-8") as f:
            self.lines = f.read().split("\n")
        seen = {}
        self.anchors = {github_anchor(plain_text(h), seen)
                        for h in self.root.iter(NS + "heading")}


def check(paths, root):
    documents = {}

    def document(path):
        path = os.path.normpath(path)
        if path not in documents:
            documents[path] = Document(path)
        return documents[path]

    faults = []
    for path in paths:
        doc = document(path)
        name = os.path.relpath(path, root)

        # Links and pictures.
        for node in doc.root.iter():
            if tag(node) not in ("link", "image"):
                continue
            destination = node.get("destination", "")
            if not destination or re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*:", destination):
                continue  # absolute: http:, https:, mailto:...
            target, _, anchor = destination.partition("#")
            where = f"{name}:{line_of(node)}"
            if target:
                if target.startswith("/"):
                    file = os.path.join(root, unquote(target).lstrip("/"))
                else:
                    file = os.path.join(os.path.dirname(path), unquote(target))
                if not os.path.exists(file):
                    faults.append(f"{where}: broken link: {destination}: no file {os.path.relpath(file, root)}")
                    continue
            else:
                file = path
            if anchor:
                if not file.endswith(".md") or os.path.isdir(file):
                    # GitHub's line anchors in a source file: #L12, #L12-L20.
                    if not os.path.isdir(file) and re.fullmatch(r"L\d+(-L\d+)?", anchor):
                        continue
                    faults.append(f"{where}: broken link: {destination}: an anchor in a file that is not Markdown")
                elif unquote(anchor) not in document(file).anchors:
                    faults.append(f"{where}: broken link: {destination}: no heading #{anchor} in {os.path.relpath(file, root)}")

        in_item = {child for item in doc.root.iter(NS + "item") for child in item}
        for paragraph in doc.root.iter(NS + "paragraph"):
            start, end = (int(p.split(":")[0]) for p in paragraph.get("sourcepos").split("-"))
            # Table rows that came out as text.
            for number in range(start, end + 1):
                if doc.lines[number - 1].lstrip(" >").startswith("|"):
                    faults.append(f"{name}:{number}: a table row that renders as text"
                                  " (cut off from its table, or the table does not parse)")
            # Bold text standing in for a heading. A list item may open with
            # a bold phrase: it names the item, within the list.
            if paragraph in in_item:
                continue
            children = [c for c in paragraph
                        if not (tag(c) == "text" and not (c.text or "").strip())]
            if not children or tag(children[0]) != "strong":
                continue
            bold = plain_text(children[0]).strip()
            if len(children) == 1 or bold.endswith((".", ":")):
                faults.append(f"{name}:{start}: bold text used as a heading: **{bold}**"
                              " (make it a ### heading)")
    return faults


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    if shutil.which("cmark-gfm") is None:
        print("SKIPPED: cmark-gfm is not installed (Debian package cmark-gfm)")
        return 77
    if len(argv) > 2:
        paths = [os.path.abspath(p) for p in argv[2:]]
    else:
        docs = os.path.join(root, "docs")
        paths = [os.path.join(root, "README.md")] + sorted(
            os.path.join(docs, f) for f in os.listdir(docs) if f.endswith(".md"))
    faults = check(paths, root)
    for fault in faults:
        print(fault)
    print(f"{len(paths)} files checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
