#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 with the MIME types its files need.

usage: web_serve.py DIR [PORT]   (PORT 0 picks a free one; the first line printed names it)
"""
import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    # WebAssembly compiles while it downloads only when served as application/wasm.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".svg": "image/svg+xml",
        ".png": "image/png",
        ".html": "text/html; charset=utf-8",
        ".txt": "text/plain; charset=utf-8",
    }

    def end_headers(self):
        # A rebuilt page is seen at the next reload, never a cached mix of two builds.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if "-v" in sys.argv:
            super().log_message(format, *args)


def main():
    args = [a for a in sys.argv[1:] if a != "-v"]
    if not args:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    port = int(args[1]) if len(args) > 1 else 8080
    handler = functools.partial(PageHandler, directory=args[0])
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"serving {args[0]} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
