#!/usr/bin/python3
"""A small SMTP server for the e-mail tests, on the loopback address.

Every message it accepts is saved as NNN.eml in --dir. With --user and
--password it requires that login (AUTH PLAIN/LOGIN without TLS: it only
listens on 127.0.0.1). Recipients given with --reject are refused with 550.
It prints "READY <port>" once it listens and stops when its standard input
closes (the test that started it ends).
"""

import argparse
import os
import socket
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


class Sink:
    def __init__(self, folder, rejects):
        self.folder = folder
        self.rejects = {r.lower() for r in rejects}
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.rejects:
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        path = os.path.join(self.folder, "%03d.eml" % self.count)
        with open(path + ".part", "wb") as f:
            f.write(b"X-Envelope-From: " + envelope.mail_from.encode() + b"\r\n")
            f.write(b"X-Envelope-To: " + ", ".join(envelope.rcpt_tos).encode() + b"\r\n")
            f.write(envelope.original_content)
        os.rename(path + ".part", path)
        return "250 Message accepted for delivery"


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--dir", required=True)
    p.add_argument("--user")
    p.add_argument("--password")
    p.add_argument("--reject", action="append", default=[])
    a = p.parse_args()

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (auth_data.login or b"").decode() == a.user and (auth_data.password or b"").decode() == a.password
        return AuthResult(success=ok, handled=False)

    kwargs = {}
    if a.user:
        kwargs = dict(authenticator=authenticate, auth_required=True, auth_require_tls=False)
    port = free_port()
    c = Controller(Sink(a.dir, a.reject), hostname="127.0.0.1", port=port, **kwargs)
    c.start()
    print("READY %d" % port, flush=True)
    try:
        sys.stdin.read()
    finally:
        c.stop()


if __name__ == "__main__":
    main()
