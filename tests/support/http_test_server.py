#!/usr/bin/python3
"""An HTTP server for the tests, on 127.0.0.1 only, at a port the system chooses.

Usage: http_test_server.py <folder>

Prints the port on its first line, then one JSON line per request (the request line and
its headers). Serves the files of <folder>; a request with an absolute URI is answered as a
proxy would, from the same folder: the server never connects anywhere. The file
"behaviour.json" of the folder, read at every request, maps a path to what the answer does:
  "status": N          answer with that status and an empty body
  "delay": S           wait S seconds before answering
  "throttle": B        send B bytes a second
  "cut": N             declare the whole length, send N bytes, then close
  "hang": true         send the headers, then nothing
  "length": N          declare N as the Content-Length
  "redirect": URL      answer 302 with that Location
  "proxy_auth": TEXT   as a proxy, answer 407 unless Proxy-Authorization is TEXT
The server ends when its standard input closes, or after 60 seconds.
"""
import http.server
import json
import os
import sys
import threading
import time
import urllib.parse

FOLDER = os.path.abspath(sys.argv[1])
LIFETIME = 60
_print_lock = threading.Lock()


def emit(line):
    with _print_lock:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


def behaviour_of(path):
    try:
        with open(os.path.join(FOLDER, "behaviour.json"), encoding="utf-8") as file:
            return json.load(file).get(path, {})
    except (OSError, ValueError):
        return {}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        absolute = self.path.startswith("http://") or self.path.startswith("https://")
        path = urllib.parse.urlsplit(self.path).path if absolute else self.path.split("?")[0]
        emit(json.dumps({"request": self.requestline, "proxy": absolute, "path": path,
                         "headers": [[k, v] for k, v in self.headers.items()]}))
        rule = behaviour_of(path)
        if absolute and "proxy_auth" in rule and self.headers.get("Proxy-Authorization") != rule["proxy_auth"]:
            self.send_response(407)
            self.send_header("Proxy-Authenticate", 'Basic realm="test"')
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        time.sleep(rule.get("delay", 0))
        if "redirect" in rule:
            self.send_response(302)
            self.send_header("Location", rule["redirect"])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if "status" in rule:
            self.send_response(rule["status"])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        local = os.path.normpath(os.path.join(FOLDER, urllib.parse.unquote(path).lstrip("/")))
        if not local.startswith(FOLDER + os.sep) or not os.path.isfile(local):
            self.send_response(404)
            self.send_header("Content-Length", "9")
            self.end_headers()
            self.wfile.write(b"not found")
            return
        with open(local, "rb") as file:
            body = file.read()
        self.send_response(200)
        self.send_header("Content-Length", str(rule.get("length", len(body))))
        self.end_headers()
        if rule.get("hang"):
            self.wfile.flush()
            time.sleep(LIFETIME)
            return
        if "cut" in rule:
            body = body[:rule["cut"]]
        throttle = rule.get("throttle", 0)
        step = max(1, throttle // 10) if throttle else len(body) or 1
        for at in range(0, len(body), step):
            self.wfile.write(body[at:at + step])
            self.wfile.flush()
            if throttle:
                time.sleep(0.1)


def end_when_stdin_closes():
    sys.stdin.read()
    os._exit(0)


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    emit(str(server.server_address[1]))
    threading.Thread(target=end_when_stdin_closes, daemon=True).start()
    threading.Timer(LIFETIME, lambda: os._exit(0)).start()
    server.serve_forever()


main()
