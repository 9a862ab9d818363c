#!/usr/bin/python3
"""Signs the Windows programs of an assembled medium with the maker's
Authenticode certificate (SHA-256, with osslsigncode): Setup.exe, every .exe
in Utils/, every other program that a button starts, and the program that
each unpacking button starts inside its archive (zuk.exe inside
Simulador/bin/ZUK.zip on the Zukora medium), the archive being rebuilt
around the signed file with its other entries as they were.

usage: sign_medium.py MEDIUM-FOLDER [--program PATH]... [--archive ARCHIVE PROGRAM]...
  PATH     a program's path from the medium's root, with "/"
  ARCHIVE  an archive's path from the medium's root, with "/"
  PROGRAM  the program at the archive's top level

The certificate comes from the environment (README, "Signing the medium's
Windows programs"):
  ZUK_SIGN_PKCS12          a PKCS#12 file with the certificate and its key, or
  ZUK_SIGN_PKCS11_MODULE   a PKCS#11 module, with ZUK_SIGN_PKCS11_KEY (the
                           key's id or pkcs11: URI) and ZUK_SIGN_CERT (the
                           certificate, PEM or DER)
  ZUK_SIGN_PASSWORD        the PKCS#12 password or the token's PIN, or
  ZUK_SIGN_PASSWORD_FILE   a file holding it (one trailing line end ignored)
  ZUK_SIGN_TIMESTAMP_URL   an RFC 3161 timestamp server, optional
Empty variables count as not set. The password reaches openssl and
osslsigncode on their standard input, never on a command line.

Before anything is signed the certificate is checked: the password opens it,
it is valid now, and it is meant for code signing. The programs are signed
in a scratch folder beside the medium and moved in only when every one of
them is signed. A failure leaves every program unsigned, as the build
assembled it: a signature left from an earlier run beside programs copied
anew is taken off too, so that nothing half-signed stays on the medium.
Without a certificate, the programs go unsigned the same way and the script
says so in one line.

Exit status: 0 done, 1 signing failed (the reason on standard error),
2 bad usage or settings.
"""

import datetime
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile



class SigningError(Exception):
    pass


class SettingsError(Exception):
    pass


def setting(name):
    return os.environ.get(name, "")


# ---------------------------------------------------------------- PE files

def certificate_table(data):
    """(offset, size) of a PE file's certificate table, (0, 0) when it has none."""
    if data[:2] != b"MZ" or len(data) < 0x40:
        return 0, 0
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if pe + 26 > len(data) or data[pe:pe + 4] != b"PE\0\0":
        return 0, 0
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    entry = directories + 4 * 8  # the fifth data directory: the certificate table
    if entry + 8 > len(data):
        return 0, 0
    return struct.unpack_from("<II", data, entry)


def is_windows_program(data):
    return data[:2] == b"MZ"


def is_signed(data):
    return certificate_table(data)[1] != 0


# ---------------------------------------------------------------- tools

def tool(name):
    path = shutil.which(name)
    if not path:
        raise SettingsError(f"{name} is not installed (scripts/install-deps.sh installs it)")
    return path


def run(argv, secret=None):
    """Runs a tool with the secret, if any, on its standard input; (status, output)."""
    done = subprocess.run(argv, input=(secret or "").encode("utf-8"), stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT)
    return done.returncode, done.stdout.decode("utf-8", "replace")


def last_lines(output, count=4):
    lines = [line.strip() for line in output.splitlines() if line.strip()]
    return "; ".join(lines[-count:])


# ---------------------------------------------------------------- the key

class Key:
    """What osslsigncode needs to sign, and the certificate checked beforehand."""

    def __init__(self):
        self.pkcs12 = setting("ZUK_SIGN_PKCS12")
        self.module = setting("ZUK_SIGN_PKCS11_MODULE")
        self.key_id = setting("ZUK_SIGN_PKCS11_KEY")
        self.cert = setting("ZUK_SIGN_CERT")
        self.timestamp = setting("ZUK_SIGN_TIMESTAMP_URL")
        if self.pkcs12 and self.module:
            raise SettingsError("ZUK_SIGN_PKCS12 and ZUK_SIGN_PKCS11_MODULE are both set: give one of them")
        if self.module and not (self.key_id and self.cert):
            raise SettingsError("ZUK_SIGN_PKCS11_MODULE needs ZUK_SIGN_PKCS11_KEY (the key on the token) "
                                "and ZUK_SIGN_CERT (its certificate)")
        self.password = None

    def given(self):
        return bool(self.pkcs12 or self.module)

    def read_password(self):
        direct = os.environ.get("ZUK_SIGN_PASSWORD")
        file = setting("ZUK_SIGN_PASSWORD_FILE")
        if direct and file:
            raise SettingsError("ZUK_SIGN_PASSWORD and ZUK_SIGN_PASSWORD_FILE are both set: give one of them")
        if file:
            try:
                with open(file, encoding="utf-8") as f:
                    text = f.read()
            except OSError as error:
                raise SettingsError(f"cannot read the password file {file}: {error.strerror}")
            if text.endswith("\n"):
                text = text[:-1]
            if text.endswith("\r"):
                text = text[:-1]
            return text
        return direct or ""

    def certificate_pem(self, openssl):
        """The signing certificate as PEM text, from the PKCS#12 file or the certificate file."""
        if self.module:
            status, output = run([openssl, "x509", "-in", self.cert])
            if status != 0:
                raise SigningError(f"cannot read the certificate {self.cert}: {last_lines(output, 2)}")
            return output
        if not os.path.isfile(self.pkcs12):
            raise SigningError(f"the PKCS#12 file {self.pkcs12} does not exist")
        base = [openssl, "pkcs12", "-in", self.pkcs12, "-passin", "stdin", "-nokeys", "-clcerts"]
        status, output = run(base, self.password + "\n")
        if status != 0 and "unsupported" in output:  # older files: RC2 and 3DES, OpenSSL 3 wants them asked for
            status, output = run(base + ["-legacy"], self.password + "\n")
        if status != 0:
            if "invalid password" in output or "mac verify" in output.lower():
                raise SigningError(f"wrong password for {self.pkcs12}: it does not open the file")
            raise SigningError(f"cannot read {self.pkcs12} as PKCS#12: {last_lines(output, 2)}")
        if "BEGIN CERTIFICATE" not in output:
            raise SigningError(f"{self.pkcs12} holds no certificate for its key")
        return output

    def check(self, openssl):
        """The certificate opens, is valid now and is meant for code signing; returns its subject."""
        self.password = self.read_password()
        pem = self.certificate_pem(openssl)
        status, output = run([openssl, "x509", "-noout", "-subject", "-startdate", "-enddate",
                              "-ext", "extendedKeyUsage", "-nameopt", "oneline,-esc_msb"], pem)
        if status != 0:
            raise SigningError(f"cannot read the signing certificate: {last_lines(output, 2)}")
        fields = {}
        for line in output.splitlines():
            key, sep, value = line.partition("=")
            if sep and key in ("subject", "notBefore", "notAfter"):
                fields[key] = value.strip()
        subject = fields.get("subject", "?")
        now = datetime.datetime.now(datetime.timezone.utc)
        start = parse_openssl_time(fields.get("notBefore", ""))
        end = parse_openssl_time(fields.get("notAfter", ""))
        if end is not None and end <= now:
            raise SigningError(f"the certificate {subject} expired on {fields['notAfter']}")
        if start is not None and start > now:
            raise SigningError(f"the certificate {subject} is valid only from {fields['notBefore']}")
        if "Code Signing" not in output:
            raise SigningError(f"the certificate {subject} is not meant for code signing "
                               "(its extended key usage lacks Code Signing)")
        return subject, fields.get("notAfter", "?")

    def sign_argv(self, osslsigncode, source, target):
        argv = [osslsigncode, "sign"]
        if self.module:
            argv += ["-pkcs11module", self.module, "-certs", self.cert, "-key", self.key_id]
        else:
            argv += ["-pkcs12", self.pkcs12]
        argv += ["-readpass", "/dev/stdin", "-h", "sha256"]
        if self.timestamp:
            argv += ["-ts", self.timestamp]
        return argv + ["-in", source, "-out", target]


def parse_openssl_time(text):
    try:
        return datetime.datetime.strptime(text, "%b %d %H:%M:%S %Y %Z").replace(tzinfo=datetime.timezone.utc)
    except ValueError:
        return None


# ---------------------------------------------------------------- the medium

def medium_programs(medium, programs=()):
    """Setup.exe, Utils/*.exe and the buttons' other programs as they are on the
    medium, relative to its root."""
    found = []
    for name in sorted(os.listdir(medium)):
        if name.lower() == "setup.exe" and os.path.isfile(os.path.join(medium, name)):
            found.append(name)
    utils = os.path.join(medium, "Utils")
    if os.path.isdir(utils):
        for name in sorted(os.listdir(utils)):
            if name.lower().endswith(".exe") and os.path.isfile(os.path.join(utils, name)):
                found.append("Utils/" + name)
    for relative in programs:
        if relative.lower() not in (f.lower() for f in found) and os.path.isfile(os.path.join(medium, relative)):
            found.append(relative)
    return found


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


class Signer:
    """Makes each program's new form in the scratch folder."""

    def __init__(self, key, scratch):
        self.key = key
        self._osslsigncode = None
        self.scratch = scratch
        self.count = 0

    @property
    def osslsigncode(self):
        if self._osslsigncode is None:
            self._osslsigncode = tool("osslsigncode")
        return self._osslsigncode

    def unsigned(self, data, shown):
        """The program without an earlier signature: osslsigncode signs only a file without one."""
        if not is_signed(data):
            return data
        self.count += 1
        source = os.path.join(self.scratch, f"in-{self.count}.exe")
        target = os.path.join(self.scratch, f"out-{self.count}.exe")
        write(source, data)
        status, output = run([self.osslsigncode, "remove-signature", "-in", source, "-out", target])
        if status != 0:
            raise SigningError(f"cannot take the earlier signature off {shown}: {last_lines(output)}")
        return read(target)

    def new_form(self, data, shown):
        """The program as it goes on the medium: signed with the key, or unsigned without one."""
        data = self.unsigned(data, shown)
        if self.key is None:
            return data
        self.count += 1
        source = os.path.join(self.scratch, f"in-{self.count}.exe")
        target = os.path.join(self.scratch, f"out-{self.count}.exe")
        write(source, data)
        status, output = run(self.key.sign_argv(self.osslsigncode, source, target), self.key.password)
        if status != 0 or not os.path.isfile(target):
            raise SigningError(f"osslsigncode could not sign {shown}: {last_lines(output)}")
        return read(target)


def rebuilt_archive(archive, program, target, signer, shown):
    """The archive with its program in its new form, every other entry's name,
    date, attributes and data as they were. None when there is nothing to change."""
    with zipfile.ZipFile(archive) as old:
        infos = old.infolist()
        simulator = [i for i in infos if i.filename.lower() == program.lower()]
        if not simulator:
            return None
        data = old.read(simulator[0])
        if not is_windows_program(data):
            return None  # the Linux stand-in under the Windows name: nothing to sign
        new_data = signer.new_form(data, f"{program} in {shown}")
        if new_data == data:
            return None
        with zipfile.ZipFile(target, "w") as new:
            for info in infos:
                entry = zipfile.ZipInfo(info.filename, date_time=info.date_time)
                for field in ("compress_type", "create_system", "create_version", "extract_version",
                              "external_attr", "internal_attr", "flag_bits", "comment"):
                    setattr(entry, field, getattr(info, field))
                new.writestr(entry, new_data if info is simulator[0] else old.read(info))
    return target


def rewrite_programs(medium, programs, archives, key):
    """Gives every Windows program of the medium its new form: signed with `key`,
    or without a signature when `key` is None. All are made in a scratch folder
    beside the medium and move in only when every one is ready. Returns the
    names of the programs that changed."""
    parent = os.path.dirname(os.path.abspath(medium))
    scratch = tempfile.mkdtemp(prefix=".signing-", dir=parent)
    try:
        signer = Signer(key, os.path.join(scratch, "work"))
        ready = []  # (what the user reads, relative path on the medium, file in the scratch folder)
        for relative in medium_programs(medium, programs):
            data = read(os.path.join(medium, relative))
            if not is_windows_program(data):
                continue
            new_data = signer.new_form(data, relative)
            if new_data == data:
                continue
            staged = os.path.join(scratch, "medium", relative)
            write(staged, new_data)
            ready.append((relative, relative, staged))
        for relative, program in archives:
            archive = os.path.join(medium, relative)
            if not os.path.isfile(archive):
                continue
            staged = os.path.join(scratch, "medium", relative)
            os.makedirs(os.path.dirname(staged), exist_ok=True)
            if rebuilt_archive(archive, program, staged, signer, relative):
                ready.append((f"{program} in {relative}", relative, staged))

        # Every program is ready: only now does the medium change.
        for _, relative, staged in ready:
            destination = os.path.join(medium, relative)
            shutil.copymode(destination, staged)
            os.replace(staged, destination)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return [shown for shown, _, _ in ready]


def sign_medium(medium, programs, archives):
    key = Key()
    if not key.given():
        changed = rewrite_programs(medium, programs, archives, None)
        print("Signing: no certificate given (ZUK_SIGN_PKCS12 or ZUK_SIGN_PKCS11_MODULE), "
              + (f"earlier signatures taken off {', '.join(changed)}: " if changed else "")
              + "the medium's Windows programs go unsigned")
        return
    try:
        subject, until = key.check(tool("openssl"))
        print(f"Signing the medium's Windows programs as {subject} (certificate valid until {until}), "
              + (f"timestamped by {key.timestamp}" if key.timestamp
                 else "without a timestamp: the signatures lapse with the certificate"))
        changed = rewrite_programs(medium, programs, archives, key)
    except (SigningError, SettingsError) as error:
        # A medium built again after a signed build holds the programs copied
        # anew beside those signed then: none of them stays signed.
        try:
            rewrite_programs(medium, programs, archives, None)
        except (SigningError, SettingsError, OSError) as second:
            raise SigningError(f"{error}; the earlier signatures could not be taken off either: {second}")
        raise
    print(f"Signing: signed {', '.join(changed)}" if changed else "Signing: the medium holds no Windows program to sign")


def main():
    usage = "usage: sign_medium.py MEDIUM-FOLDER [--program PATH]... [--archive ARCHIVE PROGRAM]..."
    args = sys.argv[1:]
    if not args or not os.path.isdir(args[0]):
        print(usage, file=sys.stderr)
        return 2
    programs, archives = [], []
    rest = args[1:]
    while rest:
        if rest[0] == "--program" and len(rest) >= 2:
            programs.append(rest[1])
            rest = rest[2:]
        elif rest[0] == "--archive" and len(rest) >= 3:
            archives.append((rest[1], rest[2]))
            rest = rest[3:]
        else:
            print(usage, file=sys.stderr)
            return 2
    try:
        sign_medium(args[0], programs, archives)
    except SettingsError as error:
        print(f"Signing: {error}", file=sys.stderr)
        return 2
    except SigningError as error:
        print(f"Signing stopped, the medium's Windows programs are left unsigned: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
