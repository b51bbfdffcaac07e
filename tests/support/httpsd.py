#!/usr/bin/python3
"""HTTPS server for the tests, on a free port of 127.0.0.1, with a plain-HTTP twin on another.
  httpsd.py DIR CERT KEY
Routes are read from DIR/routes.json at each request, by path (query ignored):
  {"/p": {"kind": "body", "status": 200, "type": "application/json", "body": "..."}}
  kind "redirect" answers status with "location"; "hang" reads the request and never answers;
  "stream" answers 200 and sends bytes without end. Unknown paths get 404.
Each request is appended to DIR/requests.jsonl before it is answered (scheme, path, raw query,
decoded query items in order, User-Agent). Prints "READY <https port> <http port>"; ends on
SIGTERM."""
import http.server, json, os, signal, ssl, sys, threading, time, urllib.parse

root, cert, key = sys.argv[1], sys.argv[2], sys.argv[3]
log_lock = threading.Lock()


def routes():
    try:
        with open(os.path.join(root, "routes.json"), encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def do_GET(self):
        parts = urllib.parse.urlsplit(self.path)
        record = {"scheme": self.server.scheme, "path": parts.path, "query": parts.query,
                  "items": urllib.parse.parse_qsl(parts.query, keep_blank_values=True),
                  "userAgent": self.headers.get("User-Agent", "")}
        with log_lock, open(os.path.join(root, "requests.jsonl"), "a", encoding="utf-8") as f:
            f.write(json.dumps(record) + "\n")
        route = routes().get(parts.path)
        kind = route.get("kind") if route else None
        if kind == "hang":
            self.close_connection = True
            try:
                while self.connection.recv(4096):
                    pass
            except (OSError, ValueError):
                pass
            return
        if kind == "stream":
            self.close_connection = True
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Connection", "close")
            self.end_headers()
            chunk = b"[" + b" " * 65535
            try:
                while True:
                    self.wfile.write(chunk)
                    self.wfile.flush()
                    time.sleep(0.01)  # bounded pace, should a client never stop reading
            except (OSError, ValueError):
                pass
            return
        status = route.get("status", 200) if route else 404
        body = (route.get("body", "") if route else "not found").encode("utf-8")
        self.send_response(status)
        if kind == "redirect":
            self.send_header("Location", route["location"])
        self.send_header("Content-Type", route.get("type", "application/json") if route else "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, scheme):
        self.scheme = scheme
        super().__init__(("127.0.0.1", 0), Handler)  # port 0: no window for another process

    def handle_error(self, request, client_address):
        pass  # clients that refuse the certificate or go away are part of the tests


secure = Server("https")
ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
ctx.load_cert_chain(cert, key)
# The handshake runs in the connection's thread, so a silent client cannot block accept().
secure.socket = ctx.wrap_socket(secure.socket, server_side=True, do_handshake_on_connect=False)
plain = Server("http")
for s in (secure, plain):
    threading.Thread(target=s.serve_forever, daemon=True).start()
signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
print("READY", secure.server_address[1], plain.server_address[1], flush=True)
threading.Event().wait()
