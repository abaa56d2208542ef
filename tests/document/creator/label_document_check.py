#!/usr/bin/python3
"""Reads a label document with olefile and decodes every stream: name lists, component
streams (bare, resource-wrapped, compressed), object lists and previews (each PNG is
checked with ImageMagick's identify). Prints one JSON object: "elements" ("d" or "f",
a space and the path joined with "/", sorted), "counts" of what was decoded by kind,
and "problems", one text per stream that did not decode."""

import json
import struct
import subprocess
import sys
import tempfile
import zlib

import olefile


class Reader:
    def __init__(self, data, pos=0):
        self.data, self.pos = data, pos

    def take(self, n):
        if self.pos + n > len(self.data):
            raise ValueError("past the end at %d" % self.pos)
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def byte(self):
        return self.take(1)[0]

    def peek(self):
        return self.data[self.pos]

    def short_string(self):
        return self.take(self.byte()).decode("cp932")

    def value(self):
        tag = self.byte()
        fixed = {2: 1, 3: 2, 4: 4, 5: 10, 15: 4, 16: 8, 17: 8, 19: 8}
        if tag in fixed:
            self.take(fixed[tag])
        elif tag in (6, 7):
            self.take(self.byte())
        elif tag in (10, 12, 20):
            self.take(struct.unpack("<i", self.take(4))[0])
        elif tag == 18:
            self.take(2 * struct.unpack("<i", self.take(4))[0])
        elif tag == 1:
            while self.peek() != 0:
                self.value()
            self.byte()
        elif tag == 11:
            while self.byte() != 0:
                self.pos -= 1
                self.short_string()
        elif tag == 14:
            while self.peek() != 0:
                if self.peek() in (2, 3, 4):
                    self.value()
                if self.byte() != 1:
                    raise ValueError("collection item without a list")
                self.properties()
            self.byte()
        elif tag not in (0, 8, 9, 13):
            raise ValueError("unknown value type %d at %d" % (tag, self.pos - 1))

    def properties(self):
        while self.peek() != 0:
            self.short_string()
            self.value()
        self.byte()

    def component(self):
        if self.peek() & 0xF0 == 0xF0:
            if self.byte() & 2:
                self.value()
        record = {"class": self.short_string(), "name": self.short_string()}
        self.properties()
        record["children"] = []
        while self.peek() != 0:
            record["children"].append(self.component())
        self.byte()
        return record

    def bare_stream(self):
        if self.take(4) != b"TPF0":
            raise ValueError("no TPF0")
        return self.component()


def resource_stream(data):
    r = Reader(data)
    if r.take(3) != b"\xff\x0a\x00":
        raise ValueError("no resource header")
    end = data.index(b"\x00", r.pos)
    name = data[r.pos:end].decode("ascii")
    r.pos = end + 1
    if r.take(2) != b"\x30\x10":
        raise ValueError("bad resource flags")
    length = struct.unpack("<i", r.take(4))[0]
    if r.pos + length != len(data):
        raise ValueError("resource length %d for %d bytes" % (length, len(data) - r.pos))
    root = r.bare_stream()
    if r.pos != len(data):
        raise ValueError("bytes after the root")
    return name, root


def name_list(data):
    struct.unpack("<i", data[:4])
    text = data[4:].decode("cp932")
    if text and not text.endswith("\r\n"):
        raise ValueError("name list without CR LF")
    return text.split("\r\n")[:-1]


def check_png(data):
    with tempfile.NamedTemporaryFile(suffix=".png") as f:
        f.write(data)
        f.flush()
        out = subprocess.run(["identify", "-format", "%m %w %h", f.name],
                             capture_output=True, text=True, check=True).stdout.split()
    if out[0] != "PNG" or int(out[1]) > 200 or int(out[2]) > 200:
        raise ValueError("not a PNG within 200 x 200: %s" % out)


def decode(path, data, counts):
    leaf = path[-1]
    parent = path[-2] if len(path) > 1 else ""
    if leaf in ("NameList", "Preview"):
        name_list(data)
        counts["name lists"] += 1
    elif parent == "PaperImages":
        r = Reader(data)
        for _ in range(struct.unpack("<i", r.take(4))[0]):
            r.bare_stream()
        if r.pos != len(data):
            raise ValueError("bytes after the object list")
        counts["object lists"] += 1
    elif leaf.startswith("Preview"):
        if data:
            r = Reader(data)
            if r.short_string() != "TPNGImage":
                raise ValueError("preview is no TPNGImage")
            check_png(data[r.pos:])
            counts["previews"] += 1
    elif leaf.startswith("NameList"):
        if data:
            if not data.startswith(b"ZLIBCompress\x1a"):
                raise ValueError("face not compressed")
            size = struct.unpack("<i", data[13:17])[0]
            face = zlib.decompress(data[17:])
            if len(face) != size:
                raise ValueError("inflated %d bytes, not %d" % (len(face), size))
            name, root = resource_stream(face)
            if name != "LABELDATA" or root["class"] != "TLDObjects" or root["name"] != "":
                raise ValueError("face root %s %s" % (name, root["class"]))
            counts["faces"] += 1
            counts["face objects"] += len(root["children"])
    else:
        name, root = resource_stream(data)
        if name != leaf.upper():
            raise ValueError("resource name %s" % name)
        counts["component streams"] += 1


def main(file):
    ole = olefile.OleFileIO(file, raise_defects=olefile.DEFECT_INCORRECT)
    elements, problems = [], []
    counts = {k: 0 for k in ("name lists", "object lists", "previews", "faces", "face objects",
                             "component streams")}
    for path in ole.listdir(streams=True, storages=True):
        if ole.get_type(path) == olefile.STGTY_STORAGE:
            elements.append("d " + "/".join(path))
            continue
        elements.append("f " + "/".join(path))
        try:
            decode(path, ole.openstream(path).read(), counts)
        except Exception as e:  # noqa: BLE001 - every failure is reported
            problems.append("%s: %s" % ("/".join(path), e))
    ole.close()
    print(json.dumps({"elements": sorted(elements), "counts": counts, "problems": problems}))


if __name__ == "__main__":
    main(sys.argv[1])
