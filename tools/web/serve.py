#!/usr/bin/env python3
"""Serves the browser build's site folder on localhost for trying it:

  serve.py SITE_DIR [PORT]

A file is sent from its pre-compressed copy beside it (NAME.br, else NAME.gz)
with the matching Content-Encoding when the browser accepts that encoding, as
any web server can be set up to do (see the README)."""
import functools
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".html": "text/html; charset=utf-8", ".png": "image/png", ".svg": "image/svg+xml"}


def accepted_encodings(header):
    """The encodings an Accept-Encoding header allows (q=0 refuses one)."""
    out = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        name = fields[0].lower()
        refused = any(f.replace(" ", "") in ("q=0", "q=0.0", "q=0.00", "q=0.000") for f in fields[1:])
        if name and not refused:
            out.add(name)
    return out


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isfile(path) and not path.endswith((".gz", ".br")):
            accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
            for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
                if encoding in accepted and os.path.isfile(path + suffix):
                    return self._send_encoded(path, path + suffix, encoding)
        return super().send_head()

    def _send_encoded(self, path, encoded, encoding):
        try:
            f = open(encoded, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(size))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", self.date_time_string(int(os.path.getmtime(encoded))))
        self.end_headers()
        return f


def make_server(directory, port, quiet=False):
    handler_class = Handler
    if quiet:
        class QuietHandler(Handler):
            def log_message(self, *args):
                pass
        handler_class = QuietHandler
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(handler_class, directory=directory))


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else "build/web/site"
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    if not os.path.isfile(os.path.join(directory, "index.html")):
        print("serve.py: %s has no index.html (build it with ./run web)" % directory)
        return 1
    server = make_server(directory, port)
    print("Kaveli in the browser: http://127.0.0.1:%d/  (Ctrl+C stops)" % server.server_address[1])
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
