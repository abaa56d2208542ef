#!/usr/bin/env python3
"""Builds the program's resource images from their readable sources.

The manifest (data/images/images.txt) names each resource: its type, its name and
its source. A source is an XPM picture (*.xpm) or a Python module (*.py) whose
draw() answers (width, height, pixels), the pixels a list of rows top first, each
a list of (red, green, blue); a drawing may import the helper modules of its
folder. Every image becomes

  - an entry of the 32-bit resource file "Images.res" (--res), and
  - a module resource ":/resources/<TYPE>/<NAME>" (--module: the data files and
    the .qrc listing them, for Qt's resource compiler),

in the stored form of its type: "RT_BITMAP" a BMP file without its 14-byte file
header, "CBM" a whole BMP file inside the compressed container ("ZLIBCompress",
$1A, the 32-bit size, a zlib stream).
"""

import argparse
import os
import re
import runpy
import struct
import sys
import zlib

RT_BITMAP = 2
FILE_HEADER_SIZE = 14
INFO_HEADER_SIZE = 40
COMPRESSED_SIGNATURE = b"ZLIBCompress\x1a"
LANGUAGE_JAPANESE = 0x0411
MEMORY_FLAGS = 0x1030  # moveable, pure, discardable


class ImageError(Exception):
    pass


def read_xpm(path):
    """The pixels of an XPM picture: one or more characters per pixel, colours as
    "c #RRGGBB" (a missing or "None" colour is white)."""
    with open(path, encoding="ascii") as f:
        strings = re.findall(r'"((?:[^"\\]|\\.)*)"', f.read())
    if not strings:
        raise ImageError(f"{path}: no XPM strings")
    values = strings[0].split()
    if len(values) < 4:
        raise ImageError(f"{path}: bad XPM values line")
    width, height, colour_count, chars = (int(v) for v in values[:4])
    if len(strings) < 1 + colour_count + height:
        raise ImageError(f"{path}: {height} rows announced, fewer given")
    palette = {}
    for line in strings[1:1 + colour_count]:
        key, fields = line[:chars], line[chars:].split()
        colour = (255, 255, 255)
        if "c" in fields and fields.index("c") + 1 < len(fields):
            value = fields[fields.index("c") + 1]
            if value.startswith("#") and len(value) == 7:
                colour = tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))
            elif value.lower() != "none":
                raise ImageError(f"{path}: colour {value!r} is not #RRGGBB")
        palette[key] = colour
    rows = []
    for number, line in enumerate(strings[1 + colour_count:1 + colour_count + height]):
        if len(line) != width * chars:
            raise ImageError(f"{path}: row {number} has {len(line)} characters, not {width * chars}")
        try:
            rows.append([palette[line[i:i + chars]] for i in range(0, len(line), chars)])
        except KeyError as e:
            raise ImageError(f"{path}: row {number} uses the undefined colour {e}") from None
    return width, height, rows


def read_drawing(path):
    # A drawing may import the shared drawing modules beside it.
    folder = os.path.dirname(os.path.abspath(path))
    if folder not in sys.path:
        sys.path.insert(0, folder)
    width, height, rows = runpy.run_path(path)["draw"]()
    if len(rows) != height or any(len(row) != width for row in rows):
        raise ImageError(f"{path}: draw() gave rows that do not match {width} x {height}")
    return width, height, rows


def bitmap_file(width, height, rows):
    """A 24-bit BMP file, rows bottom up and padded to four bytes."""
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):
        for red, green, blue in row:
            pixels += bytes((blue, green, red))
        pixels += bytes(stride - width * 3)
    offset = FILE_HEADER_SIZE + INFO_HEADER_SIZE
    file_header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", INFO_HEADER_SIZE, width, height, 1, 24, 0, len(pixels),
                              3780, 3780, 0, 0)
    return file_header + info_header + bytes(pixels)


def stored_form(res_type, bmp):
    if res_type == "RT_BITMAP":
        return bmp[FILE_HEADER_SIZE:]
    if res_type == "CBM":
        return COMPRESSED_SIGNATURE + struct.pack("<i", len(bmp)) + zlib.compress(bmp, 9)
    raise ImageError(f"resource type {res_type!r} is not one this tool makes")


def pad4(data):
    return data + bytes(-len(data) % 4)


def res_field(value):
    if isinstance(value, int):
        return struct.pack("<HH", 0xFFFF, value)
    return (value.upper() + "\0").encode("utf-16-le")


def res_entry(res_type, name, data):
    fields = pad4(res_field(res_type) + res_field(name))
    fields += struct.pack("<IHHII", 0, MEMORY_FLAGS, LANGUAGE_JAPANESE, 0, 0)
    return struct.pack("<II", len(data), 8 + len(fields)) + fields + pad4(data)


def read_manifest(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            parts = line.split()
            if len(parts) != 3:
                raise ImageError(f"{path}:{number}: expected type, name and source")
            entries.append(tuple(parts))
    return entries


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--res", required=True, help="the resource file to write")
    parser.add_argument("--module", required=True, help="the folder for the module resources and their .qrc")
    args = parser.parse_args()
    sys.dont_write_bytecode = True  # the drawings' shared modules leave no caches in the sources

    source_dir = os.path.dirname(os.path.abspath(args.manifest))
    os.makedirs(args.module, exist_ok=True)
    res = res_entry(0, 0, b"")  # resource compilers begin with an empty entry
    qrc = ['<RCC>', '  <qresource prefix="/">']
    for res_type, name, source in read_manifest(args.manifest):
        path = os.path.join(source_dir, source)
        reader = read_xpm if source.endswith(".xpm") else read_drawing
        data = stored_form(res_type, bitmap_file(*reader(path)))
        res += res_entry(RT_BITMAP if res_type == "RT_BITMAP" else res_type, name, data)
        type_folder = f"#{RT_BITMAP}" if res_type == "RT_BITMAP" else res_type.upper()
        file_name = f"{res_type}_{name}.bin"
        write(os.path.join(args.module, file_name), data)
        qrc.append(f'    <file alias="resources/{type_folder}/{name.upper()}">{file_name}</file>')
    qrc += ['  </qresource>', '</RCC>', '']
    write(os.path.join(args.module, "ProgramImages.qrc"), "\n".join(qrc).encode("utf-8"))
    os.makedirs(os.path.dirname(os.path.abspath(args.res)), exist_ok=True)
    write(args.res, res)


if __name__ == "__main__":
    try:
        main()
    except ImageError as e:
        sys.exit(f"make_images: {e}")
