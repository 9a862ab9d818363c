#!/usr/bin/python3
"""Signing the demo medium's Windows programs with a throwaway certificate,
as the build does (medium/sign_medium.py on the assembled medium, with the
settings in the environment), and medium-check's report on the result.

Every case works on a copy of the demo medium as the build assembled it
(build/linux/medium) with its Windows programs unsigned.

Usage: check_signing.py MEDIUM_CHECK DEMO_MEDIUM SIGN_SCRIPT MAKE_IMAGE TestCase
"""

import json
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest
import zipfile

import pefile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

import signing_keys  # noqa: E402

MEDIUM_CHECK = DEMO_MEDIUM = SIGN_SCRIPT = MAKE_IMAGE = None

ARCHIVE = "Simulador/bin/ZUK.zip"
PROGRAMS = ["Setup.exe", "Utils/FoxitReader.exe", "Utils/jre-6u3-windows-i586-p.exe", "Utils/Prolog 5.6.57.exe",
            "Utils/unzip.exe"]
# As medium-check names them.
SHOWN = [p.replace("/", "\\") for p in PROGRAMS] + ["Simulador\\bin\\ZUK.zip: zuk.exe"]


def certificate_table(data):
    pe = pefile.PE(data=data, fast_load=True)
    entry = pe.OPTIONAL_HEADER.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_SECURITY"]]
    return pe, entry


def resources(data):
    """Every resource as ((type, name, language) -> bytes): the version resource, the manifest, the rest."""
    pe = pefile.PE(data=data, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    found = {}
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for name in kind.directory.entries:
            for lang in name.directory.entries:
                key = (kind.id or str(kind.name), name.id or str(name.name), lang.id)
                found[key] = pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
    return found


def zip_entries(path):
    with zipfile.ZipFile(path) as archive:
        return [(i.filename, i.date_time, i.external_attr, i.compress_type, archive.read(i)) for i in archive.infolist()]


def simulator_of(medium):
    with zipfile.ZipFile(os.path.join(medium, ARCHIVE)) as archive:
        return archive.read("zuk.exe")


def read(path):
    with open(path, "rb") as f:
        return f.read()


# The demo medium's unpacking button and the program it starts from its
# archive, as the build hands them to the script.
DEMO_ARCHIVE = ["--archive", "Simulador/bin/ZUK.zip", "zuk.exe"]


def sign(medium, env):
    return subprocess.run(["/usr/bin/python3", SIGN_SCRIPT, medium, *DEMO_ARCHIVE], env=env, capture_output=True, text=True,
                          timeout=300)


def check(*args):
    done = subprocess.run([MEDIUM_CHECK, *args], capture_output=True, timeout=300)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def check_json(*args):
    status, out, err = check("--json", *args)
    return status, json.loads(out) if out else None, err


def new_folder(parent, name):
    path = os.path.join(parent, name)
    os.makedirs(path)
    return path


def copy_medium(into):
    medium = os.path.join(into, "Mídia assinada")
    shutil.copytree(DEMO_MEDIUM, medium, symlinks=True)
    return medium


def signature_row(report):
    return next(row for row in report["rows"] if row["id"] == "assinaturas")


class Fixture(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="zuk-signing-")
        cls.keys = signing_keys.Keys(new_folder(cls.tmp, "keys"))
        cls.code_p12 = cls.keys.pkcs12("code")
        demo = [os.path.join(DEMO_MEDIUM, p) for p in PROGRAMS]
        missing = [p for p in demo if not os.path.isfile(p)]
        if missing:
            raise unittest.SkipTest(f"the demo medium has no Windows programs ({missing[0]}): build with ZUK_WIN32_DIR")
        if any(certificate_table(read(p))[1].Size for p in demo):
            raise AssertionError("the demo medium's programs are already signed: the build was configured to sign")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)


class SignedMedium(Fixture):
    """The medium signed once with a code-signing certificate, examined from every side."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.medium = copy_medium(cls.tmp)
        # Every openssl and osslsigncode the signing runs writes its command line here first.
        cls.argv_log = os.path.join(cls.tmp, "argv.log")
        wrappers = os.path.join(cls.tmp, "wrappers")
        os.mkdir(wrappers)
        for tool in ("openssl", "osslsigncode"):
            path = os.path.join(wrappers, tool)
            with open(path, "w") as f:
                f.write(f'#!/bin/sh\nprintf "%s\\n" "$0 $*" >> "{cls.argv_log}"\nexec {shutil.which(tool)} "$@"\n')
            os.chmod(path, 0o755)
        env = cls.keys.environment(cls.code_p12)
        env["PATH"] = wrappers + os.pathsep + env["PATH"]
        cls.signing = sign(cls.medium, env)

    def test_the_build_signs_every_program(self):
        self.assertEqual(self.signing.returncode, 0, self.signing.stderr)
        self.assertIn(signing_keys.SIGNER, self.signing.stdout)
        self.assertIn("without a timestamp: the signatures lapse with the certificate", self.signing.stdout)
        for name in PROGRAMS + ["zuk.exe"]:
            self.assertIn(name, self.signing.stdout)
        self.assertEqual([n for n in os.listdir(self.tmp) if n.startswith(".signing-")], [], "scratch folder left")

    def test_osslsigncode_verifies_each_program_with_the_root(self):
        extracted = os.path.join(self.tmp, "zuk.exe")
        with open(extracted, "wb") as f:
            f.write(simulator_of(self.medium))
        for path in [os.path.join(self.medium, p) for p in PROGRAMS] + [extracted]:
            with self.subTest(program=os.path.basename(path)):
                done = subprocess.run(["osslsigncode", "verify", "-CAfile", self.keys.root, "-in", path],
                                      capture_output=True, text=True, timeout=60)
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                self.assertIn("Signature verification: ok", done.stdout)
                self.assertIn("Message digest algorithm  : SHA256", done.stdout)

    def test_signing_changes_nothing_but_the_signature(self):
        pairs = [(read(os.path.join(DEMO_MEDIUM, p)), read(os.path.join(self.medium, p)), p) for p in PROGRAMS]
        pairs.append((simulator_of(DEMO_MEDIUM), simulator_of(self.medium), "zuk.exe"))
        for unsigned, signed, name in pairs:
            with self.subTest(program=name):
                pe, table = certificate_table(signed)
                self.assertGreater(table.Size, 0)
                # The certificate table is added at the end, 8-byte aligned, and is all that grew.
                self.assertEqual(table.VirtualAddress, len(unsigned) + (-len(unsigned) % 8))
                self.assertEqual(len(signed), table.VirtualAddress + table.Size)
                self.assertEqual(signed[len(unsigned):table.VirtualAddress], b"\0" * (-len(unsigned) % 8))
                # Within the old length only the header's checksum and the table's entry differ.
                checksum = pe.OPTIONAL_HEADER.get_field_absolute_offset("CheckSum")
                entry = table.get_file_offset()
                changed = [i for i in range(len(unsigned)) if unsigned[i] != signed[i]]
                self.assertTrue(set(changed) <= set(range(checksum, checksum + 4)) | set(range(entry, entry + 8)),
                                changed[:16])
                # Said the way a reader of the programs would: the same resources.
                self.assertEqual(resources(signed), resources(unsigned))
                kinds = {key[0] for key in resources(unsigned)}
                if name == "Setup.exe":
                    self.assertTrue({pefile.RESOURCE_TYPE["RT_VERSION"], pefile.RESOURCE_TYPE["RT_MANIFEST"]} <= kinds)

    def test_archive_keeps_its_other_entries(self):
        before = zip_entries(os.path.join(DEMO_MEDIUM, ARCHIVE))
        after = zip_entries(os.path.join(self.medium, ARCHIVE))
        self.assertEqual([e[0] for e in after], [e[0] for e in before])
        for old, new in zip(before, after):
            with self.subTest(entry=old[0]):
                self.assertEqual(new[1:4], old[1:4], "date, attributes, compression")
                if old[0] != "zuk.exe":
                    self.assertEqual(new[4], old[4])
        self.assertTrue(stat.S_IMODE(after[0][2] >> 16) & 0o111, "zuk.exe runnable")

    def test_no_password_on_a_command_line(self):
        with open(self.argv_log, encoding="utf-8") as f:
            lines = f.read().splitlines()
        self.assertTrue(any("osslsigncode sign" in line for line in lines), lines)
        self.assertTrue(any("openssl pkcs12" in line for line in lines), lines)
        for line in lines:
            self.assertNotIn(signing_keys.PASSWORD, line)
            self.assertNotIn(" -pass ", line + " ")

    def test_medium_check_names_the_signer(self):
        for args in [(), ("--trusted-root", self.keys.root)]:
            with self.subTest(args=args):
                status, report, err = check_json(*args, self.medium)
                self.assertEqual(status, 0, err)
                self.assertEqual(report["signing"], "todos")
                self.assertEqual([s["path"] for s in report["signatures"]], SHOWN)
                for s in report["signatures"]:
                    self.assertEqual((s["state"], s["signer"], s["digest"], s["matches"]),
                                     ("signed", signing_keys.SIGNER, "SHA256", True), s["path"])
                    self.assertEqual((s["chainChecked"], s["chainOk"]), (bool(args), bool(args)), s["path"])
        status, text, _ = check(self.medium)
        self.assertEqual(status, 0)
        self.assertRegex(text, rf" programa +Setup\.exe +assinado por {signing_keys.SIGNER}, SHA256, "
                               "assinatura confere, sem carimbo de tempo\n")
        self.assertIn("todos os programas Windows estão assinados", text)

    def test_disc_image_of_the_signed_medium(self):
        image = os.path.join(self.tmp, "assinada.iso")
        subprocess.run(["sh", MAKE_IMAGE, self.medium, image], check=True, timeout=300)
        status, report, err = check_json("--trusted-root", self.keys.root, image)
        self.assertEqual(status, 0, err)
        self.assertEqual(report["signing"], "todos")
        self.assertTrue(all(s["chainOk"] for s in report["signatures"]))


class Timestamped(Fixture):
    """Signed with a timestamp server's address: every signature carries the server's countersignature."""

    def test_every_signature_is_timestamped(self):
        medium = copy_medium(new_folder(self.tmp, "stamped"))
        with self.keys.timestamp_server() as url:
            done = sign(medium, self.keys.environment(self.code_p12, ZUK_SIGN_TIMESTAMP_URL=url))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn(f"timestamped by {url}", done.stdout)
        extracted = os.path.join(self.tmp, "zuk.exe")
        with open(extracted, "wb") as f:
            f.write(simulator_of(medium))
        for path in [os.path.join(medium, p) for p in PROGRAMS] + [extracted]:
            with self.subTest(program=os.path.basename(path)):
                verified = subprocess.run(["osslsigncode", "verify", "-CAfile", self.keys.root, "-TSA-CAfile",
                                           self.keys.root, "-in", path], capture_output=True, text=True, timeout=60)
                self.assertEqual(verified.returncode, 0, verified.stdout)
                self.assertIn("Timestamp Server Signature verification: ok", verified.stdout)
        status, report, err = check_json(medium)
        self.assertEqual(status, 0, err)
        self.assertTrue(all(s["timestamp"] for s in report["signatures"]), report["signatures"])


class TokenKey(Fixture):
    """The key on a PKCS#11 token (SoftHSM), the certificate in a file, the PIN as the password."""

    def test_signs_with_the_token_and_refuses_a_wrong_pin(self):
        env = self.keys.token("code", "4321")
        wrong = dict(env)
        wrong_pin = os.path.join(self.tmp, "wrong-pin.txt")
        with open(wrong_pin, "w") as f:
            f.write("1111")
        wrong["ZUK_SIGN_PASSWORD_FILE"] = wrong_pin
        medium = copy_medium(new_folder(self.tmp, "token-wrong"))
        done = sign(medium, wrong)
        self.assertEqual(done.returncode, 1, done.stdout)
        self.assertIn("osslsigncode could not sign Setup.exe", done.stderr)
        for path in PROGRAMS + [ARCHIVE]:
            self.assertEqual(read(os.path.join(medium, path)), read(os.path.join(DEMO_MEDIUM, path)), path)

        medium = copy_medium(new_folder(self.tmp, "token"))
        done = sign(medium, env)
        self.assertEqual(done.returncode, 0, done.stderr)
        status, report, err = check_json("--trusted-root", self.keys.root, medium)
        self.assertEqual(status, 0, err)
        self.assertEqual([(s["path"], s["signer"], s["chainOk"]) for s in report["signatures"]],
                         [(shown, signing_keys.SIGNER, True) for shown in SHOWN])


class ChangedAfterSigning(Fixture):
    """A signed medium spoiled afterwards, one way per case, on a fresh copy each."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.signed = copy_medium(new_folder(cls.tmp, "signed"))
        done = sign(cls.signed, cls.keys.environment(cls.code_p12))
        if done.returncode != 0:
            raise AssertionError(done.stderr)

    def spoiled(self, name):
        medium = os.path.join(self.tmp, name)
        shutil.copytree(self.signed, medium, symlinks=True)
        return medium

    def test_a_changed_program_fails_and_is_named(self):
        def code_byte(data):
            at = pefile.PE(data=bytes(data), fast_load=True).sections[0].PointerToRawData + 64
            data[at] ^= 0xFF
            return data

        def signature_byte(data):
            data[-500] ^= 0xFF  # inside the signature's own data
            return data

        spoilings = [
            ("a byte of its code", code_byte, "foi alterado depois de assinado (a assinatura não confere)"),
            ("a byte of the signature", signature_byte,
             "foi alterado depois de assinado (a assinatura está danificada: o osslsigncode não a lê)"),
            ("its end cut off", lambda data: data[:-100],
             "foi alterado depois de assinado (a assinatura está danificada: não está no fim do arquivo)"),
        ]
        for how, spoil, problem in spoilings:
            medium = self.spoiled(how)
            program = os.path.join(medium, "Utils", "unzip.exe")
            data = spoil(bytearray(read(program)))
            with open(program, "wb") as f:
                f.write(data)
            for args in [(), ("--trusted-root", self.keys.root)]:
                with self.subTest(how=how, args=args):
                    status, report, _ = check_json(*args, medium)
                    self.assertEqual(status, 1)
                    self.assertFalse(report["ok"])
                    problems = signature_row(report)["windows"]["problems"]
                    self.assertEqual(problems, ["Utils\\unzip.exe " + problem])
                    other_rows = [r["id"] for r in report["rows"] if not (r["windows"]["ok"] and r["linux"]["ok"])]
                    self.assertEqual(other_rows, ["assinaturas"])
            with self.subTest(how=how, report="text"):
                status, text, _ = check(medium)
                self.assertIn("Utils\\unzip.exe " + problem, text)
                self.assertIn("1 problema encontrado.", text)

    def test_a_program_osslsigncode_cannot_read_is_not_examined(self):
        medium = self.spoiled("not-pe")
        with open(os.path.join(medium, "Utils", "unzip.exe"), "wb") as f:
            f.write(b"MZ" + b"\0" * 126)  # a Windows program's first bytes, no PE header behind them
        status, report, _ = check_json("--trusted-root", self.keys.root, medium)
        self.assertEqual(status, 1)
        self.assertEqual([(s["state"], s["reason"]) for s in report["signatures"] if s["path"] == "Utils\\unzip.exe"],
                         [("unreadable", "o osslsigncode não o lê como programa PE")])
        self.assertEqual(signature_row(report)["windows"]["problems"],
                         ["Utils\\unzip.exe: a assinatura não pôde ser examinada (o osslsigncode não o lê como programa PE)"])

    def test_a_changed_simulator_in_the_archive_fails(self):
        medium = self.spoiled("simulator")
        archive = os.path.join(medium, ARCHIVE)
        entries = zip_entries(archive)
        os.remove(archive)
        with zipfile.ZipFile(archive, "w") as out:
            for name, date_time, attr, method, data in entries:
                info = zipfile.ZipInfo(name, date_time=date_time)
                info.external_attr, info.compress_type, info.create_system = attr, method, 3
                if name == "zuk.exe":
                    data = data[:100] + bytes([data[100] ^ 0xFF]) + data[101:]  # a header byte
                out.writestr(info, data)
        status, report, _ = check_json(medium)
        self.assertEqual(status, 1)
        self.assertEqual(signature_row(report)["windows"]["problems"],
                         ["Simulador\\bin\\ZUK.zip: zuk.exe foi alterado depois de assinado (a assinatura não confere)"])

    def test_a_mixed_medium_is_told_as_such(self):
        medium = self.spoiled("mixed")
        shutil.copyfile(os.path.join(DEMO_MEDIUM, "Utils", "FoxitReader.exe"),
                        os.path.join(medium, "Utils", "FoxitReader.exe"))
        status, report, _ = check_json(medium)
        self.assertEqual(status, 0, "others' signed programs beside unsigned ones are no failure")
        self.assertEqual(report["signing"], "misto")
        states = {s["path"]: s["state"] for s in report["signatures"]}
        self.assertEqual(states.pop("Utils\\FoxitReader.exe"), "unsigned")
        self.assertEqual(set(states.values()), {"signed"})
        self.assertIn("assinatura mista: há programas Windows assinados e outros sem assinatura",
                      signature_row(report)["windows"]["notes"])
        # With the maker's root, every program must carry a signature that leads to it.
        status, report, _ = check_json("--trusted-root", self.keys.root, medium)
        self.assertEqual(status, 1)
        self.assertEqual(signature_row(report)["windows"]["problems"], ["Utils\\FoxitReader.exe não está assinado"])

    def test_another_root_refuses_the_chain(self):
        other = signing_keys.Keys(new_folder(self.tmp, "other-root"))
        status, report, _ = check_json("--trusted-root", other.root, self.signed)
        self.assertEqual(status, 1)
        problems = signature_row(report)["windows"]["problems"]
        self.assertEqual(len(problems), len(SHOWN))
        for problem, shown in zip(problems, SHOWN):
            self.assertTrue(problem.startswith(shown + ": a cadeia da assinatura não leva à raiz confiável"), problem)
            # OpenSSL's reason, read from what either osslsigncode release prints.
            self.assertIn("self-signed certificate in certificate chain", problem)

    def test_unsigned_demo_medium(self):
        status, report, err = check_json(DEMO_MEDIUM)
        self.assertEqual(status, 0, err)
        self.assertEqual(report["signing"], "nenhum")
        self.assertEqual({s["state"] for s in report["signatures"]}, {"unsigned"})


class RefusedCertificates(Fixture):
    """Each certificate or setting that must stop the signing, with its reason,
    leaves every file of the medium as it was."""

    def test_refusals(self):
        server_p12 = self.keys.pkcs12("server", use="server")
        expired_p12 = self.keys.pkcs12("expired", expired=True)
        wrong_password = os.path.join(self.tmp, "wrong.txt")
        with open(wrong_password, "w") as f:
            f.write("não é esta\n")
        cases = [
            ("wrong password", self.keys.environment(self.code_p12, ZUK_SIGN_PASSWORD_FILE=wrong_password),
             1, "wrong password for"),
            ("no code signing", self.keys.environment(server_p12), 1,
             "is not meant for code signing (its extended key usage lacks Code Signing)"),
            ("expired", self.keys.environment(expired_p12), 1, "expired on Jan  2 00:00:00 2020 GMT"),
            # A timestamp server that does not answer: the first program fails to sign, after the checks.
            ("timestamp server away", self.keys.environment(self.code_p12, ZUK_SIGN_TIMESTAMP_URL="http://127.0.0.1:9/"),
             1, "osslsigncode could not sign"),
            ("no such file", self.keys.environment(os.path.join(self.tmp, "nada.p12")), 1, "does not exist"),
            ("two passwords", self.keys.environment(self.code_p12, ZUK_SIGN_PASSWORD="x"), 2, "both set"),
        ]
        for name, env, status, reason in cases:
            with self.subTest(case=name):
                work = tempfile.mkdtemp(dir=self.tmp)
                medium = copy_medium(work)
                before = {p: read(os.path.join(medium, p)) for p in PROGRAMS + [ARCHIVE]}
                done = sign(medium, env)
                self.assertEqual(done.returncode, status, done.stdout + done.stderr)
                self.assertIn(reason, done.stderr)
                self.assertEqual(len(done.stderr.strip().splitlines()), 1, done.stderr)
                for path, data in before.items():
                    self.assertEqual(read(os.path.join(medium, path)), data, f"{path} changed")
                self.assertEqual(os.listdir(work), ["Mídia assinada"], "scratch folder left")
                shutil.rmtree(work)

    def test_a_stop_on_a_medium_built_again_leaves_nothing_signed(self):
        """The build copies a changed Setup.exe anew beside the programs it signed
        before; when signing then stops, no program stays signed."""
        medium = copy_medium(tempfile.mkdtemp(dir=self.tmp))
        self.assertEqual(sign(medium, self.keys.environment(self.code_p12)).returncode, 0)
        shutil.copyfile(os.path.join(DEMO_MEDIUM, "Setup.exe"), os.path.join(medium, "Setup.exe"))
        wrong_password = os.path.join(self.tmp, "wrong-again.txt")
        with open(wrong_password, "w") as f:
            f.write("outra\n")
        done = sign(medium, self.keys.environment(self.code_p12, ZUK_SIGN_PASSWORD_FILE=wrong_password))
        self.assertEqual(done.returncode, 1, done.stdout)
        self.assertIn("Signing stopped, the medium's Windows programs are left unsigned: wrong password", done.stderr)
        for path in PROGRAMS:
            self.assertEqual(read(os.path.join(medium, path)), read(os.path.join(DEMO_MEDIUM, path)), path)
        self.assertEqual(zip_entries(os.path.join(medium, ARCHIVE)), zip_entries(os.path.join(DEMO_MEDIUM, ARCHIVE)))

    def test_without_a_certificate_one_line_and_earlier_signatures_go(self):
        medium = copy_medium(tempfile.mkdtemp(dir=self.tmp))
        env = {k: v for k, v in os.environ.items() if not k.startswith("ZUK_SIGN_")}
        done = sign(medium, env)
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        self.assertEqual(done.stdout.splitlines(), [
            "Signing: no certificate given (ZUK_SIGN_PKCS12 or ZUK_SIGN_PKCS11_MODULE), "
            "the medium's Windows programs go unsigned"])
        # A medium signed before and built again without the certificate ends up as built.
        self.assertEqual(sign(medium, self.keys.environment(self.code_p12)).returncode, 0)
        done = sign(medium, env)
        self.assertEqual(done.returncode, 0, done.stderr)
        for path in PROGRAMS:
            self.assertEqual(read(os.path.join(medium, path)), read(os.path.join(DEMO_MEDIUM, path)), path)
        self.assertEqual(zip_entries(os.path.join(medium, ARCHIVE)), zip_entries(os.path.join(DEMO_MEDIUM, ARCHIVE)))


if __name__ == "__main__":
    MEDIUM_CHECK, DEMO_MEDIUM, SIGN_SCRIPT, MAKE_IMAGE = sys.argv[1:5]
    unittest.main(argv=[sys.argv[0], *sys.argv[5:]], verbosity=2)
