"""Throwaway signing keys made with openssl for the tests: a root of its
own, and certificates issued by it for code signing, for another use, or
already expired, each with its key in a PKCS#12 file under a password that
sits in a file; and an RFC 3161 timestamp server on this machine whose
answers `openssl ts` signs with a certificate from the same root."""

import contextlib
import http.server
import os
import subprocess
import tempfile
import threading

PASSWORD = "senha de teste: çã 123"
SIGNER = "Editora Exemplo de Mídias"

# What each kind of certificate is issued with.
EXTENSIONS = {
    "code": "extendedKeyUsage=codeSigning",
    "server": "extendedKeyUsage=serverAuth",
    "timestamp": "extendedKeyUsage=critical,timeStamping",
}

SOFTHSM_MODULE = "/usr/lib/softhsm/libsofthsm2.so"

TSA_CONFIG = """[tsa]
default_tsa = test
[test]
serial = tsa-serial
signer_cert = tsa.pem
signer_key = tsa.key
certs = ca.pem
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_alg = sha256
"""


def openssl(*args, cwd):
    done = subprocess.run(["openssl", *args], cwd=cwd, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"openssl {' '.join(args)}: {done.stderr}")


class Keys:
    """Made in `folder`: ca.pem (the root), password.txt, and PKCS#12 files on demand."""

    def __init__(self, folder):
        self.folder = folder
        self.root = os.path.join(folder, "ca.pem")
        self.password_file = os.path.join(folder, "password.txt")
        with open(self.password_file, "w", encoding="utf-8") as f:
            f.write(PASSWORD + "\n")
        openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
                "-subj", "/CN=Raiz de Teste Descartável", "-utf8", "-days", "2",
                "-addext", "basicConstraints=critical,CA:TRUE",
                "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=folder)

    def certificate(self, name, use):
        """A certificate for `use` issued by the root, valid for a day: name.pem and name.key."""
        ext = os.path.join(self.folder, f"{name}.ext")
        with open(ext, "w") as f:
            f.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n" + EXTENSIONS[use] + "\n")
        openssl("req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", f"{name}.key", "-out", f"{name}.csr",
                "-subj", f"/CN={name}", cwd=self.folder)
        openssl("x509", "-req", "-in", f"{name}.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                "-days", "1", "-extfile", ext, "-out", f"{name}.pem", cwd=self.folder)

    @contextlib.contextmanager
    def timestamp_server(self):
        """Yields the address of an RFC 3161 server answering on this machine."""
        self.certificate("tsa", "timestamp")
        with open(os.path.join(self.folder, "tsa.cnf"), "w") as f:
            f.write(TSA_CONFIG)
        with open(os.path.join(self.folder, "tsa-serial"), "w") as f:
            f.write("01\n")
        folder = self.folder

        class Answer(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                query = self.rfile.read(int(self.headers["Content-Length"]))
                with tempfile.NamedTemporaryFile(dir=folder, suffix=".tsq") as q:
                    q.write(query)
                    q.flush()
                    reply = subprocess.run(["openssl", "ts", "-reply", "-config", "tsa.cnf", "-queryfile", q.name,
                                            "-out", "/dev/stdout"], cwd=folder, capture_output=True).stdout
                self.send_response(200 if reply else 500)
                self.send_header("Content-Type", "application/timestamp-reply")
                self.send_header("Content-Length", str(len(reply)))
                self.end_headers()
                self.wfile.write(reply)

            def log_message(self, *args):
                pass

        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Answer)
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            yield f"http://127.0.0.1:{server.server_address[1]}/"
        finally:
            server.shutdown()
            server.server_close()

    def pkcs12(self, name, use="code", expired=False):
        """A PKCS#12 file with a certificate for `use`, issued by the root, valid
        for a day from now or, `expired`, for a day that has passed."""
        ext = os.path.join(self.folder, f"{name}.ext")
        with open(ext, "w") as f:
            f.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n" + EXTENSIONS[use] + "\n")
        openssl("req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", f"{name}.key", "-out", f"{name}.csr",
                "-subj", f"/CN={SIGNER}/O=Exemplo", "-utf8", cwd=self.folder)
        if expired:
            # "openssl ca" is the one that takes explicit dates.
            for sub in ("db", "new"):
                os.makedirs(os.path.join(self.folder, sub), exist_ok=True)
            open(os.path.join(self.folder, "db", "index.txt"), "w").close()
            with open(os.path.join(self.folder, "ca.cnf"), "w") as f:
                f.write("[ca]\ndefault_ca=test\n[test]\ndatabase=db/index.txt\nnew_certs_dir=new\n"
                        "serial=db/serial\ndefault_md=sha256\npolicy=any\nunique_subject=no\n"
                        "[any]\ncommonName=supplied\norganizationName=optional\n")
            with open(os.path.join(self.folder, "db", "serial"), "w") as f:
                f.write("1000\n")
            openssl("ca", "-batch", "-config", "ca.cnf", "-cert", "ca.pem", "-keyfile", "ca.key", "-utf8",
                    "-startdate", "20200101000000Z", "-enddate", "20200102000000Z", "-extfile", ext,
                    "-in", f"{name}.csr", "-out", f"{name}.pem", cwd=self.folder)
        else:
            openssl("x509", "-req", "-in", f"{name}.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                    "-days", "1", "-extfile", ext, "-out", f"{name}.pem", cwd=self.folder)
        openssl("pkcs12", "-export", "-in", f"{name}.pem", "-inkey", f"{name}.key", "-certfile", "ca.pem",
                "-out", f"{name}.p12", "-passout", f"file:{self.password_file}", cwd=self.folder)
        return os.path.join(self.folder, f"{name}.p12")

    def token(self, name, pin):
        """A SoftHSM token holding the key of the certificate `name` (made by pkcs12()):
        the environment that signs with it through PKCS#11, its PIN as the password."""
        store = os.path.join(self.folder, "tokens")
        os.makedirs(store)
        config = os.path.join(self.folder, "softhsm2.conf")
        with open(config, "w") as f:
            f.write(f"directories.tokendir = {store}\nobjectstore.backend = file\nlog.level = ERROR\n")
        env = {k: v for k, v in os.environ.items() if not k.startswith("ZUK_SIGN_")}
        env["SOFTHSM2_CONF"] = config
        openssl("pkcs8", "-topk8", "-nocrypt", "-in", f"{name}.key", "-out", f"{name}.p8", cwd=self.folder)
        for args in (["--init-token", "--free", "--label", "zuk", "--pin", pin, "--so-pin", "12345678"],
                     ["--import", f"{name}.p8", "--token", "zuk", "--label", name, "--id", "01", "--pin", pin]):
            subprocess.run(["softhsm2-util", *args], cwd=self.folder, env=env, check=True, capture_output=True)
        pin_file = os.path.join(self.folder, "pin.txt")
        with open(pin_file, "w") as f:
            f.write(pin)
        env.update({"ZUK_SIGN_PKCS11_MODULE": SOFTHSM_MODULE,
                    "ZUK_SIGN_PKCS11_KEY": f"pkcs11:token=zuk;object={name};type=private",
                    "ZUK_SIGN_CERT": os.path.join(self.folder, f"{name}.pem"),
                    "ZUK_SIGN_PASSWORD_FILE": pin_file})
        return env

    def environment(self, p12, **more):
        """The build's signing settings for a PKCS#12 file and the password file."""
        env = {k: v for k, v in os.environ.items() if not k.startswith("ZUK_SIGN_")}
        env.update({"ZUK_SIGN_PKCS12": p12, "ZUK_SIGN_PASSWORD_FILE": self.password_file}, **more)
        return env
