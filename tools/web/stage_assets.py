#!/usr/bin/env python3
"""Copies the game's assets for the browser build, with its font cut down to the
characters the game can draw, so the page downloads a fraction of it:

  tools/web/stage_assets.py SOURCE_DIR OUT_DIR [LATE_DIR]

With LATE_DIR the music (sounds/music_*.ogg) goes there instead, beside the page:
the game fetches it after its first frame, so it is not part of the first download.

The characters kept: printable ASCII, Latin-1, the common punctuation
(dashes, quotes, the ellipsis, bullets) and every other character found in the
game's sources and data files, so a new text brings its own letters along.
Without Python's fontTools (Debian: python3-fonttools) the whole font is copied.
Exit status 0 on success."""
import fnmatch
import logging
import os
import shutil
import sys

GAME_DIRS = ["engine", "geometry", "board", "rope_view", "flow", "ui", "hints", "services", "audio", "app", "assets"]
LATE_PATTERN = "music_*.ogg"
TEXT_SUFFIXES = (".cpp", ".h", ".json", ".txt")
BASE_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2010, 0x2027), (0x2030, 0x203A), (0x2122, 0x2122)]


def drawn_characters(source):
    chars = set()
    for lo, hi in BASE_RANGES:
        chars.update(range(lo, hi + 1))
    for folder in GAME_DIRS:
        for root, _, files in os.walk(os.path.join(source, folder)):
            for name in files:
                if not name.endswith(TEXT_SUFFIXES) or name.startswith("LICENSE"):
                    continue
                with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(ord(c) for c in f.read() if ord(c) > 0x7E)
    return chars


def subset_font(src, dst, chars):
    try:
        from fontTools import subset
    except ImportError:
        # Debian's package, seen from a Python of another install.
        sys.path.append("/usr/lib/python3/dist-packages")
        try:
            from fontTools import subset
        except ImportError:
            subset = None
    if subset is None:
        print("stage_assets: no fontTools (apt-get install python3-fonttools): the whole font is shipped")
        shutil.copyfile(src, dst)
        return
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it drops are not our concern
    options = subset.Options()
    options.legacy_kern = True  # SDL_ttf kerns from the old 'kern' table
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = subset.load_font(src, options)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=sorted(chars))
    sub.subset(font)
    subset.save_font(font, dst, options)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    source, out = sys.argv[1], sys.argv[2]
    late = sys.argv[3] if len(sys.argv) == 4 else None
    assets = os.path.join(source, "assets")
    if os.path.isdir(out):
        shutil.rmtree(out)
    skip = ["README.md"] + ([LATE_PATTERN] if late else [])
    shutil.copytree(assets, out, ignore=shutil.ignore_patterns(*skip))
    if late:
        os.makedirs(late, exist_ok=True)
        sounds = os.path.join(assets, "sounds")
        for name in sorted(os.listdir(sounds)):
            if fnmatch.fnmatch(name, LATE_PATTERN):
                shutil.copyfile(os.path.join(sounds, name), os.path.join(late, name))
    chars = drawn_characters(source)
    fonts = os.path.join(out, "fonts")
    for name in sorted(os.listdir(fonts)):
        if name.endswith(".ttf"):
            subset_font(os.path.join(assets, "fonts", name), os.path.join(fonts, name), chars)
    return 0


if __name__ == "__main__":
    sys.exit(main())
