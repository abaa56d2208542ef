#!/usr/bin/python3
"""Reads a picture index "00.html" as a browser would and prints, as JSON, whether every line
ends in CR LF and each image's preceding text and the file its SRC names (percent-decoded):
{"crlf": true, "images": [["name", "/path/name.jpg"], ...]}. The file must be CP932."""
import json
import sys
import urllib.parse

import html5lib


def main(path):
    with open(path, "rb") as index:
        data = index.read()
    text = data.decode("cp932")
    lines = data.split(b"\n")
    crlf = bool(data) and data.endswith(b"\r\n") and all(line.endswith(b"\r") for line in lines[:-1])
    body = html5lib.parse(text, treebuilder="etree", namespaceHTMLElements=False).find("body")
    images = []
    preceding = body.text or ""
    for element in body.iter():
        if element.tag == "img":
            images.append([preceding.strip(), urllib.parse.unquote(element.get("src", ""), encoding="utf-8")])
            preceding = element.tail or ""
    json.dump({"crlf": crlf, "images": images}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
