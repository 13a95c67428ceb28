#!/usr/bin/env python3
"""A local stand-in for the e-invoice web services: the tax authority's token and
taxpayer search, and the intermediary's token, submit, cancel and status exchanges.

Usage: einvserver.py CERT KEY  -- listens on 127.0.0.1 and a free port over TLS and
prints the port on its first line.

Control (plain JSON to the same server):
  POST /_script  {"path": "/tin", "replies": [{"status": 200, "body": "..."}, {"mode": "timeout"}]}
                 queues replies for a path; "mode" is "timeout" (no answer for a while),
                 "close" (drop the connection), "slow" (handle the request as usual, a
                 submission is taken, then answer only after "seconds"), "taken-close"
                 (handle the request as usual, then drop the connection after "seconds"
                 without a reply), "flood" (answer 200 with "bytes" of body, declared in
                 Content-Length when "declare" is true; the request's "sent" says how many
                 went before the client left) or absent (answer status and body).
  GET  /_requests  every request received (method, path, query, headers, body), in order.
  GET  /_accepted  the documents taken, {document_number: [uuid, ...]}, in order.
  POST /_reset     forgets the queued replies, the requests and the documents taken.

The status endpoint also answers a search by document number, {"document_number": ["P1"]}:
{"data": [{"document_number", "uuid", "status"}]} for a document taken, {"data": []} for none.
"""
import json
import ssl
import sys
import threading
import time
import uuid
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

CLIENTS = {"inter-id": "inter-secret", "tax-id": "tax-secret", "comp-tax-id": "comp-tax-secret"}
lock = threading.Lock()
scripts = {}
requests = []
accepted = {}


def doc_uuid():
    return uuid.uuid4().hex.upper()[:26]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body, ctype="application/json"):
        data = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8") if length else ""
        parts = urlsplit(self.path)
        path = parts.path
        if path == "/_script":
            cmd = json.loads(body)
            with lock:
                scripts.setdefault(cmd["path"], []).extend(cmd["replies"])
            return self.reply(200, "{}")
        if path == "/_requests":
            with lock:
                return self.reply(200, json.dumps(requests))
        if path == "/_accepted":
            with lock:
                return self.reply(200, json.dumps(accepted))
        if path == "/_reset":
            with lock:
                scripts.clear()
                requests.clear()
                accepted.clear()
            return self.reply(200, "{}")
        entry = {"method": self.command, "path": path, "query": parts.query,
                 "headers": {k: v for k, v in self.headers.items()}, "body": body}
        with lock:
            requests.append(entry)
            queued = scripts.get(path) or []
            step = queued.pop(0) if queued else None
        if step is not None:
            mode = step.get("mode")
            if mode == "timeout":
                time.sleep(step.get("seconds", 5))
                return
            if mode == "close":
                self.close_connection = True
                return
            if mode == "taken-close":
                self.answer(path, parts.query, body)
                time.sleep(step.get("seconds", 4))
                self.close_connection = True
                return
            if mode == "flood":
                return self.flood(entry, step.get("bytes", 1 << 30), step.get("declare", False))
            if mode == "slow":
                status, text = self.answer(path, parts.query, body)
                time.sleep(step.get("seconds", 5))
                try:
                    return self.reply(status, text)
                except OSError:
                    return  # the client gave up waiting
            return self.reply(step.get("status", 200), step.get("body", ""), step.get("type", "application/json"))
        return self.reply(*self.answer(path, parts.query, body))

    def flood(self, entry, total, declare):
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        if declare:
            self.send_header("Content-Length", str(total))
        else:
            self.send_header("Connection", "close")
        self.end_headers()
        chunk = b"{" + b" " * 65535
        sent = 0
        try:
            while sent < total:
                part = chunk[:total - sent]
                self.wfile.write(part)
                sent += len(part)
        except OSError:
            pass  # the client stopped reading
        self.close_connection = True
        with lock:
            entry["sent"] = sent

    def answer(self, path, query, body):
        """The service's own answer: (status, body)."""
        auth = self.headers.get("Authorization", "")
        if path in ("/connect/token", "/inter/token"):
            form = parse_qs(body)
            cid = form.get("client_id", [""])[0]
            secret = form.get("client_secret", [""])[0]
            if form.get("grant_type", [""])[0] != "client_credentials" or CLIENTS.get(cid) != secret:
                return (401, json.dumps({"error": "invalid_client"}))
            if path == "/connect/token" and form.get("scope", [""])[0] != "InvoicingAPI":
                return (400, json.dumps({"error": "invalid_scope"}))
            return (200, json.dumps({"access_token": "tok-" + cid, "token_type": "Bearer", "expires_in": 3600}))
        if not auth.startswith("Bearer tok-"):
            return (401, json.dumps({"message": "Unauthorized"}))
        if path == "/tin":
            q = parse_qs(query)
            return (200, json.dumps({"tin": "IG" + q.get("idValue", [""])[0][-6:]}))
        if path in ("/inter/invoice", "/inter/consolidated", "/inter/creditnote", "/inter/selfbill"):
            doc = json.loads(body)
            u = doc_uuid()
            number = ((doc.get("documents") or [{}])[0]).get("document_number")
            if number is not None:
                with lock:
                    accepted.setdefault(number, []).append(u)
            return (200, json.dumps({"uuid": u, "status": "Submitted"}))
        if path.startswith("/inter/cancel/"):
            return (200, json.dumps({"uuid": path.rsplit("/", 1)[1], "status": "Cancelled"}))
        if path == "/inter/status":
            asked = json.loads(body)
            if "document_number" in asked:
                with lock:
                    data = [{"document_number": d, "uuid": accepted[d][0], "status": "Submitted"}
                            for d in asked["document_number"] if d in accepted]
                return (200, json.dumps({"data": data}))
            ids = asked.get("uuid", [])
            data = [{"uuid": u, "status": "Valid", "url": "https://example.invalid/" + u} for u in ids]
            return (200, json.dumps({"data": data}))
        return (404, json.dumps({"message": "Not found"}))

    do_GET = do_POST = do_PUT = handle_any


def main():
    cert, key = sys.argv[1], sys.argv[2]
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(cert, key)
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
