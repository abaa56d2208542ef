"""Writes the wizard's catalogue: the UTF-8 source as CP932 text with CR LF line ends.
A line that CP932 cannot hold fails the build, naming the line.

usage: make_wizard_info.py SOURCE DESTINATION
"""

import os
import sys


def main(source, destination):
    with open(source, encoding="utf-8") as text:
        lines = text.read().splitlines()
    encoded = []
    for number, line in enumerate(lines, 1):
        try:
            encoded.append(line.encode("cp932"))
        except UnicodeEncodeError as error:
            sys.exit(f"{source}:{number}: not CP932 text: {error.object[error.start:error.end]!r}")
    os.makedirs(os.path.dirname(destination), exist_ok=True)
    with open(destination, "wb") as output:
        output.write(b"".join(line + b"\r\n" for line in encoded))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
