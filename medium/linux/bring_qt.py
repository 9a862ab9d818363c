#!/usr/bin/python3
"""Puts the Linux Setup on the medium with the Qt it runs on.

- Setup, stripped: its debug data stays in the build (DEBUG_FOLDER/Setup.debug,
  which the stripped program names through its .gnu_debuglink);
- the same launcher built for the desktop's own Qt, stripped the same way, at
  PLACE in lib/ (DESKTOP_SETUP, when given; its debug data in
  DEBUG_FOLDER/Setup-desktop-qt.debug);
- lib/: every library that Setup and the chosen Qt plugins load, as found on
  the build machine, except those of exclude-libraries.txt; each a plain file
  under its soname (no links: a copy on a FAT stick keeps them), found by
  Setup's run path $ORIGIN/lib;
- lib/qt6/plugins/: the plugins of qt-plugins.txt; lib/qt6/translations/:
  Qt's Portuguese translations; qt.conf beside Setup names that folder;
- lib/start.tar.xz, the start pack: Setup, qt.conf and lib/ again in one
  file, compressed, but for what START_PACK_LEAVES names, which stays on the
  medium only. From a disc, autorun.sh unpacks it into a folder of the
  user's and runs Setup from there: the start then reads one file of 8.5 MB in
  one pass, not the 20 MB in some 300 pieces all over the disc that loading
  the medium's lib/ reads (docs/cold-start.md);
- Licenças/: the Debian copyright file of every package that something in
  lib/ comes from, and LEIA-ME.txt, which says what comes from where, in which
  version, and where that version's source is.

It owns those paths on the medium and makes them anew on every run.

usage: bring_qt.py SETUP MEDIUM DEBUG_FOLDER QT_PLUGINS QT_TRANSLATIONS [DESKTOP_SETUP PLACE]
"""

import fnmatch
import hashlib
import lzma
import os
import re
import shutil
import stat
import subprocess
import sys
import tarfile

HERE = os.path.dirname(os.path.abspath(__file__))
LIB = "lib"
LICENCES = "Licenças"
TRANSLATIONS = ("qtbase_pt*.qm",)
SOURCES_AT = "https://snapshot.debian.org/package/{source}/{version}/"
# Debian's copyright files name the common licences (GPL, LGPL, Apache...) by
# their place on a Debian system instead of quoting them; the medium carries
# those texts too, for systems that have no such folder.
COMMON_LICENCES = "/usr/share/common-licenses"
START_PACK = os.path.join(LIB, "start.tar.xz")
# ICU's data library, 31 MB, of which the start reads 0.2 MB: packed, it
# would cost more than it saves. It stays on the medium, and the unpacked
# lib/ links to it there. The launcher for the desktop's Qt has no place in
# the pack either.
START_PACK_LEAVES = ("libicudata.so.*",)
# x86 code compresses by a tenth more with the filter for its branches.
START_PACK_FILTERS = [{"id": lzma.FILTER_X86}, {"id": lzma.FILTER_LZMA2, "preset": 9}]
COMMON_REFERENCE = re.compile(rb"/usr/share/common-licenses/([A-Za-z0-9+_-]+(?:\.[0-9]+)*)")


def fail(message):
    sys.exit(f"bring_qt.py: {message}")


def read_list(name):
    """(first word, rest) of each line of a list in this folder, comments and blank lines left out."""
    entries = []
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                word, _, why = line.partition(" ")
                entries.append((word, why.strip()))
    return entries


def needed(path):
    """The DT_NEEDED sonames of an ELF file."""
    out = subprocess.run(["objdump", "-p", path], check=True, capture_output=True, text=True).stdout
    return [line.split()[1] for line in out.splitlines() if line.split()[:1] == ["NEEDED"]]


def system_libraries():
    """soname -> path, as the loader of this (x86-64) machine finds them."""
    found = {}
    out = subprocess.run(["/sbin/ldconfig", "-p"], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines()[1:]:
        name, _, rest = line.strip().partition(" (")
        kind, _, path = rest.partition(") => ")
        if "x86-64" in kind and name not in found:
            found[name] = path
    return found


def package_of(path):
    """(binary package, its version, source package, source version) that installed path."""
    done = subprocess.run(["dpkg", "-S", path], capture_output=True, text=True)
    if done.returncode != 0:
        fail(f"no Debian package holds {path}")
    # "libicu72:amd64: /usr/lib/x86_64-linux-gnu/libicuuc.so.72.1"
    package = done.stdout.splitlines()[0].split(": ")[0].split(", ")[0]
    fields = subprocess.run(["dpkg-query", "-W", "-f=${Package}\t${Version}\t${source:Package}\t${source:Version}",
                             package], check=True, capture_output=True, text=True).stdout.split("\t")
    return tuple(fields)


def copy_file(source, target, mode=0o644):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copyfile(source, target)
    os.chmod(target, mode)


def strip_setup(setup, medium, debug_folder, place="Setup", debug_name="Setup.debug"):
    os.makedirs(debug_folder, exist_ok=True)
    debug = os.path.join(debug_folder, debug_name)
    target = os.path.join(medium, place)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    subprocess.run(["objcopy", "--only-keep-debug", setup, debug], check=True)
    subprocess.run(["objcopy", "--strip-all", f"--add-gnu-debuglink={debug}", setup, target], check=True)
    os.chmod(target, 0o755)


def bring_libraries(roots, lib_folder):
    """Copies what roots need, library by library; returns {medium path: build machine path}."""
    excluded = [pattern for pattern, _ in read_list("exclude-libraries.txt")]
    system = system_libraries()
    brought = {}
    pending = [name for root in roots for name in needed(root)]
    while pending:
        name = pending.pop()
        if name in brought or any(fnmatch.fnmatchcase(name, pattern) for pattern in excluded):
            continue
        if name not in system:
            fail(f"{name} is needed but not found on this machine")
        source = os.path.realpath(system[name])
        brought[name] = source
        copy_file(source, os.path.join(lib_folder, name))
        pending += needed(source)
    return {os.path.join(LIB, name): source for name, source in brought.items()}


def write_start_pack(medium, left_out):
    """lib/start.tar.xz: Setup, qt.conf and lib/ but for left_out (paths in the medium), in name order with the same owner and times for every build, so the same files give the same pack."""
    pack = os.path.join(medium, START_PACK)
    members = ["Setup", "qt.conf"]
    for folder, folders, files in os.walk(os.path.join(medium, LIB)):
        folders.sort()
        relative = os.path.relpath(folder, medium)
        members.append(relative)
        members += [os.path.join(relative, name) for name in sorted(files)]
    members = [m for m in members if not any(m == o or m.startswith(o + "/") for o in left_out)]
    with lzma.open(pack + ".part", "wb", format=lzma.FORMAT_XZ, check=lzma.CHECK_CRC64,
                   filters=START_PACK_FILTERS) as out, \
            tarfile.open(fileobj=out, mode="w", format=tarfile.USTAR_FORMAT) as tar:
        for member in members:
            info = tar.gettarinfo(os.path.join(medium, member), member)
            if not (info.isfile() or info.isdir()):
                fail(f"{member}: only plain files and folders go into the start pack")
            info.uid = info.gid = 0
            info.uname = info.gname = ""
            info.mtime = 0
            info.mode = stat.S_IMODE(info.mode) & 0o755
            if info.isfile():
                with open(os.path.join(medium, member), "rb") as f:
                    tar.addfile(info, f)
            else:
                tar.addfile(info)
    os.replace(pack + ".part", pack)


def write_licences(shipped, folder):
    """One copyright text per source package, and the index that ties files to packages."""
    os.makedirs(folder)
    by_source = {}
    for on_medium, source in sorted(shipped.items()):
        package, version, source_package, source_version = package_of(source)
        entry = by_source.setdefault((source_package, source_version), {"files": [], "texts": {}})
        entry["files"].append((on_medium, package.split(":")[0], version))
        with open(f"/usr/share/doc/{package.split(':')[0]}/copyright", "rb") as f:
            text = f.read()
        entry["texts"].setdefault(hashlib.sha256(text).hexdigest(), (package.split(":")[0], text))

    lines = [
        "Bibliotecas que esta mídia traz para o Setup do Linux",
        "",
        "O Setup do Linux usa o Qt 6 e as bibliotecas abaixo, que vêm nesta mídia, na pasta lib,",
        "tal como o Debian as distribui. Cada uma é um arquivo à parte, que pode ser trocado por",
        "outra versão compatível. Os textos das licenças estão nesta pasta, um por pacote-fonte",
        "do Debian. O código-fonte de cada versão está no arquivo do Debian, no endereço indicado,",
        "e, num Debian, também com: apt-get source PACOTE=VERSÃO",
        "",
        f"O arquivo {START_PACK} traz o Setup, o qt.conf e a pasta lib outra vez, compactados",
        "num só arquivo, para que o Setup inicie depressa de um disco; quem trocar uma biblioteca",
        f"da pasta lib apague também o {START_PACK}, e o Setup passa a usar a pasta lib.",
        "",
    ]
    for (source_package, source_version), entry in sorted(by_source.items()):
        names = []
        for digest, (package, text) in entry["texts"].items():
            name = f"{source_package}.txt" if not names else f"{source_package} ({package}).txt"
            with open(os.path.join(folder, name), "wb") as f:
                f.write(text)
            names.append(name)
        lines.append(f"{source_package} {source_version}")
        lines.append(f"  licença: {', '.join(names)}")
        lines.append(f"  código-fonte: {SOURCES_AT.format(source=source_package, version=source_version)}")
        for on_medium, package, version in entry["files"]:
            lines.append(f"  {on_medium}  (pacote {package} {version})")
        lines.append("")
    common, aliases = set(), set()
    for entry in by_source.values():
        for _, text in entry["texts"].values():
            for name in (found.decode() for found in COMMON_REFERENCE.findall(text)):
                path = os.path.realpath(os.path.join(COMMON_LICENCES, name))
                if not os.path.isfile(path):
                    fail(f"a copyright file names {COMMON_LICENCES}/{name}, which is not there")
                common.add(path)
                if os.path.basename(path) != name:
                    aliases.add(f"{name} é {os.path.basename(path)}")
    for path in sorted(common):
        copy_file(path, os.path.join(folder, "common-licenses", os.path.basename(path)))
    lines.append(f"Os arquivos acima se referem às licenças comuns pelo caminho {COMMON_LICENCES}/NOME;")
    lines.append("os textos delas estão na pasta common-licenses, com os mesmos nomes:")
    lines.append(f"  {', '.join(os.path.basename(path) for path in sorted(common))}")
    if aliases:
        lines.append(f"  ({'; '.join(sorted(aliases))})")
    lines.append("")
    with open(os.path.join(folder, "LEIA-ME.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    if len(sys.argv) not in (6, 8):
        sys.exit(__doc__)
    setup, medium, debug_folder, plugins, translations = sys.argv[1:6]
    desktop_setup, desktop_place = sys.argv[6:8] if len(sys.argv) == 8 else (None, None)
    if desktop_place is not None and not desktop_place.startswith(LIB + "/"):
        fail(f"the launcher for the desktop's Qt must lie in {LIB}/, not at {desktop_place}")
    for owned in (LIB, LICENCES, "qt.conf", "Setup"):
        path = os.path.join(medium, owned)
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path)
        elif os.path.lexists(path):
            os.remove(path)

    os.makedirs(medium, exist_ok=True)
    strip_setup(setup, medium, debug_folder)

    qt_folder = os.path.join(medium, LIB, "qt6")
    shipped = {}
    roots = [setup]
    for plugin, _ in read_list("qt-plugins.txt"):
        source = os.path.realpath(os.path.join(plugins, plugin))
        if not os.path.isfile(source):
            fail(f"the Qt plugin {plugin} is not in {plugins}")
        copy_file(source, os.path.join(qt_folder, "plugins", plugin))
        shipped[os.path.join(LIB, "qt6", "plugins", plugin)] = source
        roots.append(source)
    shipped.update(bring_libraries(roots, os.path.join(medium, LIB)))

    found = 0
    for pattern in TRANSLATIONS:
        for name in sorted(fnmatch.filter(os.listdir(translations), pattern)):
            source = os.path.realpath(os.path.join(translations, name))
            copy_file(source, os.path.join(qt_folder, "translations", name))
            shipped[os.path.join(LIB, "qt6", "translations", name)] = source
            found += 1
    if not found:
        fail(f"no Portuguese translation of Qt in {translations} (package qt6-translations-l10n)")

    copy_file(os.path.join(HERE, "qt.conf"), os.path.join(medium, "qt.conf"))
    if desktop_setup is not None:
        strip_setup(desktop_setup, medium, debug_folder, desktop_place, "Setup-desktop-qt.debug")
    left_out = [os.path.join(LIB, name) for name in os.listdir(os.path.join(medium, LIB))
                if any(fnmatch.fnmatch(name, pattern) for pattern in START_PACK_LEAVES)]
    if desktop_place is not None:
        left_out.append(os.path.dirname(desktop_place))
    write_start_pack(medium, left_out)
    write_licences(shipped, os.path.join(medium, LICENCES))


if __name__ == "__main__":
    main()
