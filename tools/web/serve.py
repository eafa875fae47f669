#!/usr/bin/env python3
"""Serves the browser build on localhost for trying it: serve.py DIR [PORT]."""
import functools
import http.server
import sys

directory = sys.argv[1] if len(sys.argv) > 1 else "build/web"
port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}


server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=directory))
print("Kaveli in the browser: http://127.0.0.1:%d/  (Ctrl+C stops)" % port)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
