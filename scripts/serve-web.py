"""Serves the browser build's folder on this machine (scripts/serve-web.sh, the browser test).

A file with a precompressed copy beside it (busgame.wasm.br, busgame.wasm.gz) is sent as that
copy when the browser accepts its encoding, with Content-Encoding and the original's type;
every answer says Vary: Accept-Encoding and Cache-Control: no-cache (the browser revalidates,
an unchanged file costs a 304), so a new build is never hidden behind an old copy.
  python3 scripts/serve-web.py FOLDER PORT [--log FILE]
"""
import email.utils
import http.server
import os
import sys

# The encodings tried, best first, with the suffix of their copies.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The encodings an Accept-Encoding header takes (those not refused with q=0)."""
    names = set()
    for part in header.split(","):
        name, _, params = part.strip().partition(";")
        if params.replace(" ", "") in ("q=0", "q=0.0", "q=0.00", "q=0.000"):
            continue
        names.add(name.strip().lower())
    return names


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".html": "text/html; charset=utf-8",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".png": "image/png",
    }
    log_file = None

    def end_headers(self):
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        self.sent_encoding = ""
        path = self.translate_path(self.path)
        if os.path.isfile(path):
            taken = accepted(self.headers.get("Accept-Encoding", ""))
            for encoding, suffix in ENCODINGS:
                copy = path + suffix
                if (encoding in taken and os.path.isfile(copy)
                        and int(os.stat(copy).st_mtime) >= int(os.stat(path).st_mtime)):
                    return self.send_copy(path, copy, encoding)
        return super().send_head()

    def send_copy(self, path, copy, encoding):
        """The precompressed copy of `path`, or 304 when the browser's own is as new."""
        self.sent_encoding = encoding
        stat = os.stat(path)
        since = self.headers.get("If-Modified-Since")
        if since and not self.headers.get("If-None-Match"):
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.send_header("Content-Encoding", encoding)
                    self.end_headers()
                    return None
            except (TypeError, ValueError, OverflowError, IndexError):
                pass
        f = open(copy, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        self.end_headers()
        return f

    def log_message(self, format, *args):
        if self.log_file:
            sent = " " + self.sent_encoding if getattr(self, "sent_encoding", "") else ""
            self.log_file.write("%s %s%s\n" % (self.log_date_time_string(), format % args, sent))
            self.log_file.flush()


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: serve-web.py FOLDER PORT [--log FILE]")
    folder, port = sys.argv[1], int(sys.argv[2])
    if "--log" in sys.argv:
        Handler.log_file = open(sys.argv[sys.argv.index("--log") + 1], "a")
    os.chdir(folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    server.serve_forever()


if __name__ == "__main__":
    main()
