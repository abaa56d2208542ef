#!/usr/bin/python3
"""Lists a compound file as olefile reads it, strictly: one JSON array of
{"path", "type", "size", "sha256"} records, paths joined with "/"."""

import hashlib
import json
import sys

import olefile


def main(path):
    ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
    records = []
    for parts in ole.listdir(streams=True, storages=True):
        name = "/".join(parts)
        if ole.get_type(parts) == olefile.STGTY_STORAGE:
            records.append({"path": name, "type": "storage"})
        else:
            data = ole.openstream(parts).read()
            records.append({"path": name, "type": "stream", "size": len(data),
                            "sha256": hashlib.sha256(data).hexdigest()})
    ole.close()
    print(json.dumps(records))


if __name__ == "__main__":
    main(sys.argv[1])
