#!/usr/bin/python3
"""A one-user FTP server on 127.0.0.1 for the uploader's tests.

Reads the password from the first line of its input (so that it shows in no
process listing) and ends when its input ends. Prints "PORT <n>" once it listens on the port the system picked, then one
line per event: "CONNECT", "COMMAND <name>" (never an argument), "LOGIN
<user>", "DISCONNECT". With --tls-folder it makes a self-signed certificate
for 127.0.0.1 there (cert.pem, key.pem) and demands TLS on the control
connection before USER. With --reply-delay-ms N every reply reaches the
client N ms late, as over a slow line (for the benchmarks): each reply waits
on the server's event loop, so that other connections go on meanwhile. With
--stop-at "STOR 3" the server stops itself (SIGSTOP) when the third STOR
arrives, before answering it: a server that hangs, its connections open.
"""
import argparse
import datetime
import ipaddress
import logging
import os
import signal
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def report(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def exit_when_parent_goes():
    # The test holds our input open; its end means the test has gone, even
    # when it could not stop us itself.
    sys.stdin.buffer.read()
    os._exit(0)


def make_certificate(folder):
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    key = ec.generate_private_key(ec.SECP256R1())
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "127.0.0.1")])
    now = datetime.datetime.now(datetime.timezone.utc)
    certificate = (
        x509.CertificateBuilder()
        .subject_name(name)
        .issuer_name(name)
        .public_key(key.public_key())
        .serial_number(x509.random_serial_number())
        .not_valid_before(now - datetime.timedelta(days=1))
        .not_valid_after(now + datetime.timedelta(days=1))
        .add_extension(
            x509.SubjectAlternativeName([x509.IPAddress(ipaddress.ip_address("127.0.0.1"))]),
            critical=False)
        .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
        .sign(key, hashes.SHA256())
    )
    cert_path = os.path.join(folder, "cert.pem")
    key_path = os.path.join(folder, "key.pem")
    with open(cert_path, "wb") as out:
        out.write(certificate.public_bytes(serialization.Encoding.PEM))
    with open(key_path, "wb") as out:
        out.write(key.private_bytes(serialization.Encoding.PEM,
                                    serialization.PrivateFormat.PKCS8,
                                    serialization.NoEncryption()))
    return cert_path, key_path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--user", required=True)
    parser.add_argument("--home", required=True)
    parser.add_argument("--tls-folder")
    parser.add_argument("--reply-delay-ms", type=int, default=0)
    parser.add_argument("--stop-at", default="")
    args = parser.parse_args()
    stop_command, _, stop_count = args.stop_at.partition(" ")
    seen = {}
    password = sys.stdin.buffer.readline().decode("utf-8").rstrip("\n")

    logging.basicConfig(level=logging.WARNING, stream=sys.stderr)
    base = TLS_FTPHandler if args.tls_folder else FTPHandler

    class Handler(base):
        auth_failed_timeout = 0

        def on_connect(self):
            report("CONNECT")

        def on_disconnect(self):
            report("DISCONNECT")

        def on_login(self, username):
            report("LOGIN " + username)

        def pre_process_command(self, line, cmd, arg):
            report("COMMAND " + cmd)
            seen[cmd] = seen.get(cmd, 0) + 1
            if cmd == stop_command and seen[cmd] == int(stop_count or 1):
                os.kill(os.getpid(), signal.SIGSTOP)
            super().pre_process_command(line, cmd, arg)

    if args.reply_delay_ms > 0:
        delay = args.reply_delay_ms / 1000

        quick = Handler

        class SlowHandler(quick):
            # Every reply's last line goes through respond(), those ending a
            # data transfer too; the client waits for that line, so one wait
            # a reply is the line's delay. Closing waits as long, so that a
            # reply held back before it still goes out first.
            def respond(self, resp, *rest, **options):
                def send():
                    if not self._closed:
                        quick.respond(self, resp, *rest, **options)
                self.ioloop.call_later(delay, send)

            def close_when_done(self):
                # By then the reply went out (it was held back as long); a
                # client that did not wait for it has gone, and waiting for
                # it to read would keep the session open for ever.
                def close():
                    if not self._closed:
                        quick.close(self)
                self.ioloop.call_later(delay, close)

        Handler = SlowHandler

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, password, args.home, perm="elradfmwMT")
    Handler.authorizer = authorizer
    if args.tls_folder:
        Handler.certfile, Handler.keyfile = make_certificate(args.tls_folder)
        Handler.tls_control_required = True

    threading.Thread(target=exit_when_parent_goes, daemon=True).start()
    server = FTPServer(("127.0.0.1", 0), Handler)
    report("PORT %d" % server.address[1])
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
