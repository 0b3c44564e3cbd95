#!/usr/bin/env python3
"""Writes fuzz seeds from the generated packs, in each target's input form.

Usage: make_seeds.py PROGRAM_DIR OUT_DIR

PROGRAM_DIR is the generated tree (Base/*.ovk, Games/*.ovk). Packs are found
by folder and by what they hold, not by name, so the seeds follow whatever
the generator makes. Each target's input form is described at the top of
its source file.
"""
import io
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import warnings
import zipfile


def entries(pack):
    with zipfile.ZipFile(pack) as z:
        return {info.filename: z.read(info) for info in z.infolist() if not info.is_dir()}


def find(files, suffix):
    for name, data in files.items():
        if name.upper().endswith(suffix.upper()):
            return name, data
    return None, None


def repack(files, method, extra=()):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", method) as z:
        for name, data in list(files.items()) + list(extra):
            z.writestr(name, data)
    return out.getvalue()


def damaged(pack, data):
    """The pack with one byte of the stored entry `data` changed: its check
    value no longer matches."""
    at = pack.find(data)
    if at < 0 or not data:
        return pack
    at += len(data) // 2
    return pack[:at] + bytes([pack[at] ^ 0x55]) + pack[at + 1:]


def unknown_module(module, description):
    """The description with its module name (the pack's own name) made one
    that no module has, or None where the name is not found."""
    encoded = module.encode("ascii", "ignore")
    at = description.find(encoded) if len(encoded) >= 2 else -1
    if at < 0:
        return None
    return description[:at] + b"ZZ" + description[at + 2:]


class Seeds:
    def __init__(self, root):
        self.root = root

    def write(self, target, name, data):
        folder = os.path.join(self.root, target)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def ppmd_entries(files, seeds):
    """PPMd entry data made by 7-Zip from our texts, parameter word first."""
    tool = shutil.which("7zz")
    if tool is None:
        return
    with tempfile.TemporaryDirectory() as work:
        for i, (name, data) in enumerate(sorted(files.items())[:2]):
            source = os.path.join(work, "text%d.txt" % i)
            with open(source, "wb") as f:
                f.write(data)
            for order, memory in ((6, 1), (2, 4)):
                archive = os.path.join(work, "p%d_%d.zip" % (i, order))
                result = subprocess.run(
                    [tool, "a", "-tzip", "-mm=PPMd", "-mo=%d" % order, "-mmem=%dm" % memory, archive, source],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                if result.returncode != 0:
                    continue
                with open(archive, "rb") as f:
                    raw = f.read()
                with zipfile.ZipFile(archive) as z:
                    info = z.infolist()[0]
                start = info.header_offset
                name_length, extra_length = struct.unpack("<HH", raw[start + 26:start + 30])
                begin = start + 30 + name_length + extra_length
                seeds.write("ppmd_word_fuzz", "text%d_o%d" % (i, order), raw[begin:begin + info.compress_size])


def main():
    # A second entry of one name is meant.
    warnings.filterwarnings("ignore", "Duplicate name")
    program_dir, out_dir = sys.argv[1], sys.argv[2]
    shutil.rmtree(out_dir, ignore_errors=True)
    seeds = Seeds(out_dir)
    base_dir = os.path.join(program_dir, "Base")
    games_dir = os.path.join(program_dir, "Games")
    base_packs = sorted(os.path.join(base_dir, p) for p in os.listdir(base_dir) if p.endswith(".ovk"))
    game_packs = sorted(os.path.join(games_dir, p) for p in os.listdir(games_dir) if p.endswith(".ovk"))

    # The base pack is the one with the font description; the others are
    # languages.
    base = next(p for p in base_packs if find(entries(p), "Font.inf")[0])
    languages = [p for p in base_packs if p != base]
    base_files = entries(base)
    _, base_strings = find(base_files, "Strings.txt")
    _, font = find(base_files, "Font.inf")
    descriptions = []
    for pack in game_packs:
        name, data = find(entries(pack), ".CFG")
        if name:
            descriptions.append((os.path.splitext(os.path.basename(pack))[0], name, data))

    # Pack access: [choice][flags][count] + pack.
    smallest = min(languages, key=os.path.getsize) if languages else base
    small_files = entries(smallest)
    with open(smallest, "rb") as f:
        small = f.read()
    for choice, flags in ((0, 0), (1, 0x21), (2, 0x02), (1, 0x04), (0, 0x08), (9, 0x10)):
        seeds.write("pack_file_fuzz", "language_%d_%02x" % (choice, flags), bytes([choice, flags, 3]) + small)
    for label, method in (("stored", zipfile.ZIP_STORED), ("bzip2", zipfile.ZIP_BZIP2), ("lzma", zipfile.ZIP_LZMA)):
        # A directory and a second entry of the first name come along.
        first = next(iter(small_files))
        packed = repack(small_files, method, [("Sub/", b""), (first, b"the second copy")])
        seeds.write("pack_file_fuzz", "repacked_" + label, bytes([0, 0, 1]) + packed)
        seeds.write("zip_reader_fuzz", "repacked_" + label, packed)
    with open(game_packs[0], "rb") as f:
        seeds.write("pack_file_fuzz", "game_pack", bytes([3, 0x01, 0]) + f.read())

    # Game packs: [flags] + description, or + a whole pack with bit 0.
    for i, (label, name, data) in enumerate(descriptions):
        seeds.write("game_pack_fuzz", label, bytes([(i * 22) & 0xFE]) + data)
        seeds.write("game_description_fuzz", label, data)
        seeds.write("picture_loader_fuzz", label,
                    bytes([i, 8 + 5 * i, 6 + 3 * i, i & 1]) + struct.pack("<H", len(font)) + font + data)
    label, name, data = descriptions[0]
    seeds.write("game_pack_fuzz", "whole_pack", bytes([0x03]) + repack({name: data, "Preview1.bmp": b"BM"},
                                                                    zipfile.ZIP_DEFLATED))

    # An input for each fatal error these targets may end at, so that every
    # one is reached from the first run on.
    seeds.write("game_pack_fuzz", "fatal_01_damaged_entry",
                bytes([0x01]) + damaged(repack({name: data}, zipfile.ZIP_STORED), data))
    seeds.write("game_pack_fuzz", "fatal_08_cut_description", bytes([0x00]) + data[:len(data) // 3])
    seeds.write("game_pack_fuzz", "fatal_10_no_description",
                bytes([0x01]) + repack({"Preview1.bmp": b"BM"}, zipfile.ZIP_STORED))
    unknown = unknown_module(label, data)
    if unknown:
        seeds.write("game_pack_fuzz", "fatal_11_unknown_module", bytes([0x00]) + unknown)
        seeds.write("picture_loader_fuzz", "fatal_11_unknown_module",
                    bytes([1, 8, 6, 0]) + struct.pack("<H", len(font)) + font + unknown)
    seeds.write("picture_loader_fuzz", "fatal_03_font_of_negative_width",
                bytes([1, 8, 6, 0]) + struct.pack("<H", len(font)) + struct.pack("<i", -5) + font[4:] + data)

    # Languages: [flags][u32 length][own Strings.txt][built-in Strings.txt].
    for i, pack in enumerate(languages):
        files = entries(pack)
        _, own = find(files, "Strings.txt")
        label = os.path.splitext(os.path.basename(pack))[0]
        seeds.write("language_pack_fuzz", label, bytes([0x0C | (i & 1) << 7]) + struct.pack("<I", len(own)) + own +
                    base_strings)
        seeds.write("strings_file_fuzz", label, own)
        with open(pack, "rb") as f:
            whole = f.read()
        seeds.write("language_pack_fuzz", label + "_whole_pack", bytes([0x01]) + struct.pack("<I", len(whole)) +
                    whole + base_strings)
        if i == 0:
            seeds.write("language_pack_fuzz", "fatal_01_strings_beyond_the_limit",
                        bytes([0x10]) + struct.pack("<I", len(own)) + own + base_strings)
            broken = damaged(repack(files, zipfile.ZIP_STORED), own)
            seeds.write("language_pack_fuzz", "fatal_01_damaged_strings",
                        bytes([0x01]) + struct.pack("<I", len(broken)) + broken + base_strings)
            seeds.write("language_pack_fuzz", "fatal_12_no_strings",
                        bytes([0x02]) + struct.pack("<I", 0) + base_strings)
    seeds.write("strings_file_fuzz", "base", base_strings)

    # Pictures of every kind the packs hold: [name choice] + file.
    kinds = {}
    for pack in [base] + game_packs[:2]:
        for name, data in entries(pack).items():
            extension = os.path.splitext(name)[1].upper()
            packed = data[:2] not in (b"BM", b"\xff\xd8")
            kind = (extension, packed)
            if extension in (".BMP", ".JPG") and (kind not in kinds or len(data) < len(kinds[kind])):
                kinds[kind] = data
    for (extension, packed), data in kinds.items():
        choice = 0 if extension == ".BMP" else 1
        seeds.write("load_picture_fuzz", "%s%s" % (extension[1:].lower(), "_packed" if packed else ""),
                    bytes([choice]) + data)

    ppmd_entries({"strings": base_strings, "font": font}, seeds)
    committed = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "ppmd_fuzz")
    for name in os.listdir(committed):
        with open(os.path.join(committed, name), "rb") as f:
            seeds.write("ppmd_word_fuzz", "committed_" + name, f.read())


if __name__ == "__main__":
    main()
