#!/usr/bin/env python3
"""Finishes the browser build's site folder after linking: the page (told the size
of every file it downloads, for its progress bar), the icons, and a compressed
copy of each file beside it (NAME.gz, and NAME.br where Brotli is installed) for
servers that send them as they are:

  tools/web/finish_site.py SITE_DIR PAGE_HTML ICON_PNG

SITE_DIR holds only what a web server needs."""
import gzip
import os
import shutil
import subprocess
import sys

DOWNLOADS = ["kaveli.js", "kaveli.wasm", "kaveli.data"]
COMPRESSED = (".html", ".js", ".wasm", ".data", ".svg")


def brotli_compress(data):
    """Brotli from Python's module or Debian's command, or None without either."""
    try:
        import brotli
        return brotli.compress(data, quality=11)
    except ImportError:
        pass
    tool = shutil.which("brotli")
    if not tool:
        return None
    return subprocess.run([tool, "-c", "-q", "11", "-"], input=data, stdout=subprocess.PIPE, check=True).stdout


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    site, page, icon = sys.argv[1:]
    sizes = {name: os.path.getsize(os.path.join(site, name)) for name in DOWNLOADS}
    with open(page, encoding="utf-8") as f:
        html = f.read()
    marker = "/*KAVELI_FILE_SIZES*/"
    if marker not in html:
        print("finish_site: the page has no %s to fill in" % marker)
        return 1
    html = html.replace(marker, ", ".join('"%s": %d' % (n, s) for n, s in sizes.items()))
    write_if_changed(os.path.join(site, "index.html"), html.encode("utf-8"))
    shutil.copyfile(icon, os.path.join(site, "favicon.png"))
    made_br = False
    for name in sorted(os.listdir(site)):
        if not name.endswith(COMPRESSED):
            continue
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        # mtime 0: the same input gives the same bytes, build after build.
        write_if_changed(os.path.join(site, name + ".gz"), gzip.compress(data, compresslevel=9, mtime=0))
        br = brotli_compress(data)
        if br is not None:
            write_if_changed(os.path.join(site, name + ".br"), br)
            made_br = True
    if not made_br:
        for name in os.listdir(site):
            if name.endswith(".br"):
                os.remove(os.path.join(site, name))  # stale: the files beside them changed
    return 0


if __name__ == "__main__":
    sys.exit(main())
