#!/usr/bin/env python3
"""Extracts every pack of a program directory and restores its packed pictures.

Usage: unpack_pictures.py PROGRAM_DIR OUT_DIR
Each pack lands in OUT_DIR/<folder>/<pack>/; a packed picture is replaced by
the plain file it holds, and its name is written to OUT_DIR/packed.txt.
"""
import os
import sys
import zipfile
import zlib


def unpack_key(data):
    n = len(data) & 0xFFFFFFFF
    key = (n ^ (n >> 8) ^ (n >> 16) ^ (n >> 24) ^ 0x5A) & 0xFF
    out = bytearray(len(data))
    for i, b in enumerate(data):
        out[i] = b ^ key
        key = (key * 167 + 13 + i) & 0xFF
    return bytes(out)


def restore(data):
    plain = unpack_key(data)
    size = int.from_bytes(plain[:4], "little")
    body = zlib.decompress(plain[4:])
    # The writer flips bit 0 of the first byte, and so of the size word,
    # exactly when the stored file would otherwise begin like a plain one.
    unflipped = bytes([data[0] ^ 1]) + data[1:2]
    looked_plain = unflipped in (b"BM", b"\xff\xd8")
    if size != (len(body) ^ 1 if looked_plain else len(body)):
        raise ValueError("size word %d, inflated %d" % (size, len(body)))
    return body


def main_args(root, out):
    packed = []
    for folder in ("Base", "Games"):
        for name in sorted(os.listdir(os.path.join(root, folder))):
            if not name.endswith(".ovk"):
                continue
            target = os.path.join(out, folder, name[:-4])
            with zipfile.ZipFile(os.path.join(root, folder, name)) as pack:
                for entry in pack.namelist():
                    data = pack.read(entry)
                    lower = entry.lower()
                    if lower.endswith(".bmp") and not data.startswith(b"BM") or \
                            lower.endswith(".jpg") and not data.startswith(b"\xff\xd8"):
                        data = restore(data)
                        packed.append(os.path.join(folder, name[:-4], entry))
                    path = os.path.join(target, entry)
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    with open(path, "wb") as f:
                        f.write(data)
    with open(os.path.join(out, "packed.txt"), "w") as f:
        f.write("\n".join(packed) + "\n")


if __name__ == "__main__":
    main_args(sys.argv[1], sys.argv[2])
