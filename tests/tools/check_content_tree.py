#!/usr/bin/env python3
"""Checks the pictures, the font and the texts of a generated program directory
with tools that are not ours: ImageMagick's identify and convert read every
picture (packed ones after unpack_pictures.py restores them), Python reads
"Font.inf", "Strings.txt" and the game descriptions.

It also checks that every language pack is whole (its own copy of every
worded base picture, every text key, every paragraph and credit row) and that
every game has its facts, with model keys that the game list orders by the
numbers printed on the cases.

Usage: check_content_tree.py PROGRAM_DIR; prints every fault, exits 1 on any.
"""
import os
import re
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import unpack_pictures  # noqa: E402

IDENTIFY = "/usr/bin/identify"
CONVERT = "/usr/bin/convert"

BUTTONS = ["Yes", "No", "Credits", "Exit", "Settings", "Random", "Play", "Information",
           "Instructions", "View", "Back", "GameA", "GameB", "Pause"]
SETTINGS_BUTTONS = ["Accept", "Graphics", "Sound", "Controls", "Advanced", "Languages"]
CAPTIONS = ["SelectGame", "ExitGame", "Settings", "SelectLanguage", "GameLoading",
            "Information", "Instructions", "HallOfFame"]

# Rows 4 to 66 of the base picture table: name and design size.
BASE_PICTURES = [("Slider.bmp", 232, 24), ("SliderThumb_0.bmp", 16, 32),
                 ("SliderThumb_1.bmp", 16, 32)]
BASE_PICTURES += [("Captions/%s.bmp" % c, 640, 64) for c in CAPTIONS]
BASE_PICTURES += [("Captions/PleaseWait.bmp", 640, 32), ("Progress.bmp", 640, 32)]
for b in BUTTONS:
    BASE_PICTURES += [("Buttons/%s_0.bmp" % b, 128, 64), ("Buttons/%s_1.bmp" % b, 128, 64)]
BASE_PICTURES += [("Buttons/Paused.bmp", 128, 64)]
for b in SETTINGS_BUTTONS:
    BASE_PICTURES += [("Buttons/%s_0.bmp" % b, 128, 64), ("Buttons/%s_1.bmp" % b, 128, 64)]
BASE_PICTURES += [("Intro.bmp", 640, 480)]
BASE_PICTURES += [("%s_%d.bmp" % (a, k), 16, 128) for a in ("Left", "Right") for k in (0, 1)]
BASE_PICTURES += [("%s_%d.bmp" % (a, k), 128, 16) for a in ("Up", "Down") for k in (0, 1)]
CURSOR_SIZES = [24, 32, 48, 64, 96]

FIXED_KEYS = """SOn SOff SGameName SGameModel SGameSeries SGameManufacturer SGameYear
SGameSimilarTo SGamePhotographer SGameProgrammer SNameNone SModelIM02 SInstructionNotFound
SGraphicsSettings SVideoMode SColorDepth SBit SFullscreen SFastest SFast SNormal SHighQuality
SCustom SVolume SSoundInGame SSoundInMenu SGameA SGameB STime SAlarm SReset SLeft SRight SUpLeft
SUpRight SDownLeft SDownRight SShowFramePerSecond SHighQualityImageScale SSystemTime SCheatMode
SGodMode SAutomaticMode SNeedForHelp1 SCredits1""".split()
# Captions drawn right-aligned against their value.
COLON_KEYS = """SGraphicsSettings SVideoMode SColorDepth SFullscreen SVolume SSoundInGame
SSoundInMenu SGameA SGameB STime SAlarm SReset SLeft SRight SUpLeft SUpRight SDownLeft
SDownRight SShowFramePerSecond SHighQualityImageScale SSystemTime SCheatMode SGodMode
SAutomaticMode""".split()

# The base pictures that hold words: each language pack draws its own.
WORDED_PICTURES = [name for name, _, _ in BASE_PICTURES
                   if name.startswith(("Captions/", "Buttons/")) or name == "Intro.bmp"]
# Words that a language spells as English does, so its picture may be the same.
SAME_PICTURES = {"German": {"Buttons/Pause_0.bmp", "Buttons/Pause_1.bmp"},
                 "French": {"Buttons/Pause_0.bmp", "Buttons/Pause_1.bmp"}}
# Texts that read the same in every language: names, and words the languages share.
SAME_TEXTS = {"~Orvane", "DejaVu Sans", "Name", "Normal"}

# The preset key of each device button by touch area id (the button's key
# bit + 1), as the controls screen names it; the instructions name them.
PRESET_KEYS = {3: "T", 4: "Ctrl+L", 5: "Ctrl+R", 6: "Left", 7: "Right", 10: "Home", 11: "PgUp",
               12: "End", 13: "PgDn"}
# Keys an engine reads for buttons its device does not show: its Left and
# Right also answer to Down-Left and Down-Right.
EXTRA_KEYS = {"IM23_Autoslalom": {"End", "PgDn"}}

GLYPHS = set(range(32, 127)) | set(range(0xA0, 0x100)) | {0x152, 0x153, 0x2022, 0x2026}

faults = []


def fault(text):
    faults.append(text)


def identify(paths):
    """name -> (format, width, height, type, colours, pixel signature) for many
    files in one run."""
    result = {}
    for start in range(0, len(paths), 400):
        chunk = paths[start:start + 400]
        out = subprocess.run([IDENTIFY, "-format", "%i|%m|%w|%h|%[type]|%k|%#\n"] + chunk,
                             capture_output=True, text=True)
        if out.returncode != 0:
            fault("identify failed: " + out.stderr.strip())
        for line in out.stdout.splitlines():
            name, fmt, w, h, kind, colours, signature = line.split("|")
            result[name] = (fmt, int(w), int(h), kind, int(colours), signature)
    for p in paths:
        if p not in result:
            fault("identify read nothing from " + p)
    return result


def unique_colours(path):
    out = subprocess.run([CONVERT, path, "-unique-colors", "-depth", "8", "txt:-"],
                         capture_output=True, text=True)
    colours = set()
    for line in out.stdout.splitlines()[1:]:
        colours.add(line.split()[2].upper())
    return colours


def check_bmp_header(path):
    with open(path, "rb") as f:
        head = f.read(54)
    if head[:2] != b"BM" or struct.unpack_from("<I", head, 14)[0] != 40 or \
            struct.unpack_from("<H", head, 28)[0] != 24:
        fault("%s is not a 24-bit BMP with a 40-byte header" % path)


def read_cfg(data):
    pos = 0

    def string():
        nonlocal pos
        n = data[pos]
        text = data[pos + 1:pos + 1 + n].decode("ascii")
        pos += 1 + n
        return text

    def word():
        nonlocal pos
        pos += 2
        return struct.unpack_from("<H", data, pos - 2)[0]

    def count():
        nonlocal pos
        pos += 4
        return struct.unpack_from("<i", data, pos - 4)[0]

    d = {"module": string(), "info": [string() for _ in range(8)],
         "background": string(), "pressed": string()}
    d["offset"] = (word(), word())
    d["size"] = (word(), word())
    d["sounds"] = [(word(), string()) for _ in range(count())]
    d["segments"] = [(word(), word(), word(), word(), word(), string()) for _ in range(count())]
    d["touch"] = [(word(), word(), word(), word(), word()) for _ in range(count())]
    if pos != len(data):
        fault("%s: %d bytes after the description" % (d["module"], len(data) - pos))
    return d


def read_strings(data, where):
    if data.startswith(b"\xef\xbb\xbf"):
        text, encoding = data[3:].decode("utf-8"), "utf-8"
    elif data.startswith(b"\xff\xfe"):
        text, encoding = data[2:].decode("utf-16-le"), "utf-16-le"
    else:
        fault(where + ": Strings.txt has no byte-order mark")
        text, encoding = data.decode("latin-1"), "none"
    header, strings, in_strings = {}, {}, False
    for line in text.replace("\r\n", "\n").split("\n"):
        if not line:
            continue
        if line.upper() == "[STRINGS]":
            in_strings = True
            continue
        key, sep, value = line.partition("=")
        if not sep:
            fault(where + ": line without '=': " + line)
            continue
        key, value = key.strip(" "), value.strip(" ")
        if not in_strings:
            header[key.upper()] = value
            continue
        if len(value) < 2 or value[0] != '"' or value[-1] != '"':
            fault(where + ": %s is not quoted" % key)
        if key in strings:
            fault(where + ": %s twice" % key)
        strings[key] = value[1:-1]
    if not in_strings:
        fault(where + ": no [STRINGS] line")
    for key, value in strings.items():
        missing = [c for c in value if ord(c) not in GLYPHS]
        if missing:
            fault(where + ": %s uses characters without a glyph: %r" % (key, missing))
    return encoding, header, strings


def check_font(pack, pictures):
    with open(os.path.join(pack, "Font.inf"), "rb") as f:
        data = f.read()
    if len(data) < 12 or (len(data) - 12) % 14:
        fault("Font.inf: size %d is not 12 + 14 N" % len(data))
        return
    width, height, glyph_height = struct.unpack_from("<iii", data, 0)
    if glyph_height != 24:
        fault("Font.inf: glyph height %d" % glyph_height)
    codes = []
    for k in range((len(data) - 12) // 14):
        code, x, y, w = struct.unpack_from("<Hiii", data, 12 + 14 * k)
        codes.append(code)
        if x < 0 or y < 0 or w <= 0 or x + w > width or y + glyph_height > height:
            fault("Font.inf: glyph %04X lies outside the picture" % code)
    if codes != sorted(set(codes)):
        fault("Font.inf: glyphs not in ascending order without repeats")
    if set(codes) != GLYPHS:
        fault("Font.inf: character set differs by %r" % sorted(set(codes) ^ GLYPHS))
    for name in ("Font_0.bmp", "Font_1.bmp"):
        fmt, w, h, *_ = pictures[os.path.join(pack, name)]
        if fmt not in ("BMP", "BMP3") or (w, h) != (width, height):
            fault("%s: %s %dx%d, Font.inf says %dx%d" % (name, fmt, w, h, width, height))


def numbered_count(strings, prefix):
    """How many numbered texts the program shows: it reads prefix + 1, 2 ...
    up to the first one missing or empty."""
    n = 0
    while strings.get(prefix + str(n + 1), ""):
        n += 1
    return n


def credit_count(strings):
    """The credits screen shows rows 1 up to the highest number it finds."""
    numbers = [int(k[len("SCredits"):]) for k in strings
               if k.startswith("SCredits") and k[len("SCredits"):].isdigit()]
    return max(numbers, default=0)


def names_a_thing(key):
    return key.startswith("SModel") or key == "SMakerOrvane"


def check_language_pack(pack, folder, base, pictures, strings, english):
    """A language pack carries every worded base picture and every text of
    the built-in language, drawn and written in its own language."""
    for name in WORDED_PICTURES:
        got = pictures.get(os.path.join(folder, name))
        own = pictures.get(os.path.join(base, name))
        if got is None:
            fault("%s lacks its own %s" % (pack, name))
        elif own is not None and got[1:3] != own[1:3]:
            fault("%s: %s is %dx%d, the base picture %dx%d"
                  % (pack, name, got[1], got[2], own[1], own[2]))
        elif own is not None and got[5] == own[5] and name not in SAME_PICTURES[pack]:
            fault("%s: %s is the English picture" % (pack, name))
    for key, text in english.items():
        if key not in strings:
            fault("%s lacks %s" % (pack, key))
        elif names_a_thing(key):
            if strings[key] != text:
                fault("%s: %s names %r, English %r" % (pack, key, strings[key], text))
        elif (strings[key] == "") != (text == ""):
            fault("%s: %s is %r where English has %r" % (pack, key, strings[key], text))
        elif text and strings[key] == text and text not in SAME_TEXTS:
            fault("%s: %s is left in English: %r" % (pack, key, text))
    for prefix in ["SNeedForHelp"] + sorted({k.rstrip("0123456789") for k in english
                                            if k.startswith("SInstruction")}):
        if prefix == "SInstructionNotFound":
            continue
        mine, theirs = numbered_count(strings, prefix), numbered_count(english, prefix)
        if mine < theirs:
            fault("%s: %d paragraphs of %s, English has %d" % (pack, mine, prefix, theirs))
    if credit_count(strings) < credit_count(english):
        fault("%s: %d credit rows, English has %d"
              % (pack, credit_count(strings), credit_count(english)))


def check_numbering(pack, strings):
    """A numbered text after a gap, or a credit row missing below the highest,
    would never be shown, or be shown as its key."""
    prefixes = {k.rstrip("0123456789") for k in strings
                if k.startswith(("SInstruction", "SNeedForHelp"))}
    for prefix in prefixes - {"SInstructionNotFound"}:
        shown = numbered_count(strings, prefix)
        late = [k for k in strings if k.startswith(prefix) and k[len(prefix):].isdigit()
                and int(k[len(prefix):]) > shown]
        if late:
            fault("%s: %s follow a gap and are never shown" % (pack, sorted(late)))
    for n in range(1, credit_count(strings) + 1):
        if "SCredits%d" % n not in strings:
            fault("%s: credit row %d is missing" % (pack, n))


def check_named_keys(game, touch_ids, name_key, languages):
    """A game's instructions name the preset key of every button its device
    has, and no key of a button it lacks."""
    expected = {PRESET_KEYS[i] for i in touch_ids if i in PRESET_KEYS} | EXTRA_KEYS.get(game, set())
    prefix = "SInstruction" + name_key[len("SName"):]
    for pack, strings in languages.items():
        text = " ".join(strings.get(prefix + str(n), "")
                        for n in range(1, numbered_count(strings, prefix) + 1))
        named = {k for k in PRESET_KEYS.values()
                 if re.search(r"(?<![\w+-])" + re.escape(k) + r"(?![\w+])", text)}
        # In English the buttons Left and Right share their names with the keys.
        keys = set(PRESET_KEYS.values()) - ({"Left", "Right"} if pack == "Base" else set())
        for key in sorted((expected - named) & keys):
            fault("%s: the %s instructions do not name the key %s" % (game, pack, key))
        for key in sorted((named - expected) & keys):
            fault("%s: the %s instructions name %s, which no button of the device has"
                  % (game, pack, key))


def parse_model_number(text):
    """The game list's rule: IM models first, then by the number from the
    ninth character on."""
    is_im = text[6:8] == "IM"
    rest = text[8:]
    number = int(rest) if re.fullmatch(r"[+-]?[0-9]+", rest) else 0
    return (0 if is_im else 1, number)


def check_game_facts(games, languages):
    """games: (pack name, description info). Every game has its model and
    year; the list sorts the models in the order of the case numbers."""
    english = languages["Base"]
    rows = []
    for game, info in games:
        model, year = info[1], info[4]
        if not model or not year:
            fault("%s: model %r, year %r" % (game, model, year))
            continue
        if not re.fullmatch(r"(19|20)[0-9][0-9]", year):
            fault("%s: year %r" % (game, year))
        for pack, strings in languages.items():
            if model not in strings:
                fault("%s: %s has no text for the model key %s" % (game, pack, model))
        printed = re.search(r"([0-9]+)$", english.get(model, ""))
        if printed is None:
            fault("%s: the model %s prints no number: %r" % (game, model, english.get(model)))
            continue
        rows.append((parse_model_number(model), int(printed.group(1)), game))
    rows.sort()
    for a, b in zip(rows, rows[1:]):
        if a[0] == b[0]:
            fault("%s and %s sort equal" % (a[2], b[2]))
        elif a[1] >= b[1]:
            fault("the list shows %s (case %d) before %s (case %d)" % (a[2], a[1], b[2], b[1]))
    for pack, strings in languages.items():
        if "SModelIM02" not in strings:
            fault("%s lacks SModelIM02, the placeholder of an empty model" % pack)


def read_ppm(path):
    """The picture as rows of (r, g, b) bytes, decoded by ImageMagick."""
    data = subprocess.run([CONVERT, path, "-depth", "8", "ppm:-"], capture_output=True).stdout
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[pos + 1:pos + 1 + w * h * 3]


def check_pressed_picture(game, folder, d):
    """The pressed picture equals the device picture outside the touch areas
    and shows something else (a pressed button) inside every one of them."""
    w, h, device = read_ppm(os.path.join(folder, d["background"]))
    pw, ph, pressed = read_ppm(os.path.join(folder, d["pressed"]))
    if (w, h) != (pw, ph) or len(device) != w * h * 3 or len(pressed) != len(device):
        fault(game + ": device and pressed pictures differ in size")
        return
    inside = bytearray(w * h)
    for _, x, y, aw, ah in d["touch"]:
        for row in range(y, min(h, y + ah)):
            inside[row * w + x:row * w + min(w, x + aw)] = b"\x01" * (min(w, x + aw) - x)
    outside_sum = outside_count = 0
    for i in range(0, w * h, 7):  # a sample is enough to see a shift
        if not inside[i]:
            outside_sum += sum(abs(device[3 * i + c] - pressed[3 * i + c]) for c in range(3))
            outside_count += 3
    if outside_sum / max(1, outside_count) > 0.5:
        fault("%s: the pressed picture differs outside the buttons (%.2f)"
              % (game, outside_sum / outside_count))
    for area_id, x, y, aw, ah in d["touch"]:
        total = sum(abs(device[3 * (row * w + col) + c] - pressed[3 * (row * w + col) + c])
                    for row in range(y, y + ah, 2) for col in range(x, x + aw, 2) for c in range(3))
        if total / (3 * ((ah + 1) // 2) * ((aw + 1) // 2)) < 4:
            fault("%s: touch area %d shows no pressed button" % (game, area_id))


def main():
    root = sys.argv[1]
    with tempfile.TemporaryDirectory() as out:
        unpack_pictures.main_args(root, out)
        with open(os.path.join(out, "packed.txt")) as f:
            packed = [line for line in f.read().splitlines() if line]
        if not any(p.lower().endswith(".bmp") for p in packed) or \
                not any(p.lower().endswith(".jpg") for p in packed):
            fault("no packed BMP or no packed JPEG anywhere")

        files = []
        for folder, _, names in os.walk(out):
            files += [os.path.join(folder, n) for n in names
                      if n.lower().endswith((".bmp", ".jpg"))]
        pictures = identify(sorted(files))
        for path, (fmt, *_) in pictures.items():
            if path.lower().endswith(".bmp"):
                # ImageMagick names a BMP with a 40-byte header BMP3.
                if fmt not in ("BMP", "BMP3"):
                    fault(path + " is " + fmt)
                check_bmp_header(path)
            elif fmt != "JPEG":
                fault(path + " is " + fmt)

        base = os.path.join(out, "Base", "Base")
        for name, w, h in BASE_PICTURES:
            got = pictures.get(os.path.join(base, name))
            if got is None:
                fault("Base.ovk lacks " + name)
            elif got[1:3] != (w, h):
                fault("%s is %dx%d, not %dx%d" % (name, got[1], got[2], w, h))
        for n in CURSOR_SIZES:
            path = os.path.join(base, "Mouses", "MouseCursor%d.bmp" % n)
            got = pictures.get(path)
            if got is None or got[1:3] != (n, n):
                fault("cursor %d missing or of the wrong size" % n)
                continue
            colours = unique_colours(path)
            if not colours <= {"#000000", "#FFFFFF", "#FF00FF"} or "#FF00FF" not in colours:
                fault("cursor %d has colours %r" % (n, sorted(colours)))
        check_font(base, pictures)

        languages = {}
        for pack, locale, index, encoding in (("Base", "0409", "1", "utf-8"),
                                              ("German", "0407", "2", "utf-16-le"),
                                              ("French", "040C", "3", "utf-8")):
            folder = os.path.join(out, "Base", pack)
            with open(os.path.join(folder, "Strings.txt"), "rb") as f:
                got_encoding, header, strings = read_strings(f.read(), pack)
            languages[pack] = strings
            if got_encoding != encoding:
                fault("%s: Strings.txt in %s, not %s" % (pack, got_encoding, encoding))
            if header.get("LOCALE") != locale or header.get("INDEX") != index or \
                    not header.get("NAME", "").startswith('"'):
                fault("%s: header %r" % (pack, header))
            for flag in ("Flag1.bmp", "Flag2.bmp"):
                got = pictures.get(os.path.join(folder, flag))
                if got is None or got[1:3] != (144, 96):
                    fault("%s: %s missing or not 144x96" % (pack, flag))
        english = languages["Base"]
        for key in FIXED_KEYS:
            if key not in english:
                fault("English Strings.txt lacks " + key)
        for key in COLON_KEYS:
            for pack, strings in languages.items():
                if key in strings and not strings[key].rstrip(" ").endswith(":"):
                    fault("%s: %s must end in a colon" % (pack, key))
        for pack in ("German", "French"):
            for key in languages[pack]:
                if key not in english:
                    fault("%s: %s is no key of the built-in language" % (pack, key))
            check_language_pack(pack, os.path.join(out, "Base", pack), base, pictures,
                                languages[pack], english)
        for pack, strings in languages.items():
            check_numbering(pack, strings)
        if not english.get("SBit", "").startswith(" "):
            fault("SBit must begin with a blank")

        games = os.path.join(out, "Games")
        # Models are our own designations, not codes read off the module names.
        module_codes = {g[:2] + "-" + g[2:4] for g in os.listdir(games)}
        for key, text in english.items():
            if key.startswith("SModel") and text in module_codes:
                fault("%s is a module name's code: %s" % (key, text))
        facts = []
        for game in sorted(os.listdir(games)):
            folder = os.path.join(games, game)
            cfgs = [n for n in os.listdir(folder) if n.upper().endswith(".CFG")]
            if len(cfgs) != 1:
                fault("%s: %d descriptions" % (game, len(cfgs)))
                continue
            with open(os.path.join(folder, cfgs[0]), "rb") as f:
                d = read_cfg(f.read())
            facts.append((game, d["info"]))
            check_named_keys(game, {t[0] for t in d["touch"]}, d["info"][0], languages)
            w, h = d["size"]
            for name in (d["background"], d["pressed"]):
                got = pictures.get(os.path.join(folder, name))
                if got is None or got[1:3] != (w, h):
                    fault("%s: %s missing or not %dx%d" % (game, name, w, h))
            for name in ("Preview1.bmp", "Preview2.bmp"):
                got = pictures.get(os.path.join(folder, name))
                if got is None or got[1:3] != (144, 96):
                    fault("%s: %s missing or not 144x96" % (game, name))
            for i, (_, x, y, sw, sh, name) in enumerate(d["segments"]):
                got = pictures.get(os.path.join(folder, name))
                if got is None:
                    fault("%s: segment %d picture %s missing" % (game, i, name))
                elif got[0] not in ("BMP", "BMP3") or got[1:3] != (sw, sh) or \
                        got[3] != "Bilevel" or got[4] != 2:
                    fault("%s: segment %d is %r, wants a %dx%d black and white BMP"
                          % (game, i, got, sw, sh))
            check_pressed_picture(game, folder, d)
            # Every text a game shows through the language must be there in English.
            name_key = d["info"][0]
            keys = [k for k in d["info"] if k.startswith("S")]
            keys.append("SInstruction" + name_key[len("SName"):] + "1")
            for key in keys:
                if key not in english:
                    fault("%s: English Strings.txt lacks %s" % (game, key))
        check_game_facts(facts, languages)
    for text in faults:
        print(text)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
