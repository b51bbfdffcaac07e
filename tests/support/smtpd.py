#!/usr/bin/python3
"""SMTP server for the tests, on a free port of 127.0.0.1.
  smtpd.py MAILDIR [--tls none|starttls|implicit] [--auth USER:PASS] [--cert C --key K]
Prints "READY <port>" once listening. Each message goes to MAILDIR/NNNN.eml: X-Peer-* lines
(envelope, TLS, authenticated user), then the data exactly as received, transparency undone.
Ends on SIGTERM."""
import argparse, asyncio, itertools, logging, os, signal, socket, ssl, warnings
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

ap = argparse.ArgumentParser()
ap.add_argument("maildir")
ap.add_argument("--tls", default="none", choices=["none", "starttls", "implicit"])
ap.add_argument("--auth"); ap.add_argument("--cert"); ap.add_argument("--key")
a = ap.parse_args()
warnings.filterwarnings("ignore")  # AUTH without TLS is what the plain mode is for
logging.getLogger("mail.log").setLevel(logging.ERROR)
os.makedirs(a.maildir, exist_ok=True)
counter = itertools.count(1)


class Handler:
    async def handle_DATA(self, server, session, envelope):
        n = next(counter)
        auth = session.authenticated and getattr(session, "auth_data", None)
        user = auth.login.decode() if isinstance(auth, LoginPassword) else ""
        tls = "yes" if server.transport.get_extra_info("ssl_object") else "no"
        hdr = (f"X-Peer-Mail-From: {envelope.mail_from}\r\nX-Peer-Rcpt-To: {', '.join(envelope.rcpt_tos)}\r\n"
               f"X-Peer-TLS: {tls}\r\nX-Peer-Auth-User: {user}\r\n").encode()
        path = os.path.join(a.maildir, f"{n:04d}.eml")
        with open(path + ".tmp", "wb") as f:
            f.write(hdr + envelope.original_content)
        os.rename(path + ".tmp", path)  # whole files only: readers list *.eml
        return "250 OK queued as %04d" % n


def authenticator(server, session, envelope, mechanism, auth_data):
    u, p = a.auth.split(":", 1)
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == u.encode() and auth_data.password == p.encode()
    return AuthResult(success=ok, handled=False, auth_data=auth_data)


ctx = None
if a.tls != "none":
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(a.cert, a.key)

kw = dict(hostname="localhost")
if a.tls == "starttls":
    kw.update(tls_context=ctx, require_starttls=True)
if a.auth:
    # With TLS from the first byte the server's own STARTTLS check does not see the encryption.
    kw.update(authenticator=authenticator, auth_required=True, auth_require_tls=(a.tls == "starttls"))

# Binding port 0 here leaves no window in which another process could take the port.
sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
sock.bind(("127.0.0.1", 0))
sock.listen(16)
loop = asyncio.new_event_loop()
asyncio.set_event_loop(loop)
server = loop.run_until_complete(loop.create_server(
    lambda: SMTP(Handler(), loop=loop, **kw), sock=sock, ssl=ctx if a.tls == "implicit" else None))
loop.add_signal_handler(signal.SIGTERM, loop.stop)
loop.add_signal_handler(signal.SIGINT, loop.stop)
print("READY", sock.getsockname()[1], flush=True)
loop.run_forever()
server.close()
