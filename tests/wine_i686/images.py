"""Which image a running Wine process runs, read from Linux: the file that it has mapped (Wine maps a
process's image from its file), found by the file's identity, its machine read from its PE header,
and the Linux program that runs it (Wine's 32-bit or 64-bit loader, or an emulator)."""

import os

I386, AMD64 = 0x14C, 0x8664
MACHINES = {I386: "i386", AMD64: "x86_64"}


def pe_machine(path):
    """The machine field of a PE file's header."""
    with open(path, "rb") as f:
        head = f.read(4096)
    at = int.from_bytes(head[0x3C:0x40], "little")
    if head[:2] != b"MZ" or head[at:at + 4] != b"PE\0\0":
        raise AssertionError(f"{path} is not a PE file")
    return int.from_bytes(head[at + 4:at + 6], "little")


def processes_running(image):
    """{pid: Linux program} of the processes that have the file `image` mapped, whatever path
    names it in their mount namespace."""
    target = os.stat(image)
    name = os.path.basename(image).lower()
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/maps") as f:
                ranges = [line.split()[0] for line in f if line.rstrip().lower().endswith(name)]
            for mapped in ranges:
                # map_files names a range with the numbers of maps, without their leading zeros.
                start, end = (int(n, 16) for n in mapped.split("-"))
                st = os.stat(f"/proc/{entry}/map_files/{start:x}-{end:x}")
                if (st.st_dev, st.st_ino) == (target.st_dev, target.st_ino):
                    found[int(entry)] = os.readlink(f"/proc/{entry}/exe")
                    break
        except OSError:
            continue  # a process that ended meanwhile
    return found


def elf_class(path):
    with open(path, "rb") as f:
        head = f.read(5)
    return {1: 32, 2: 64}.get(head[4]) if head[:4] == b"\x7fELF" else None


def what_ran(image, emulator):
    """For each running process of `image`: "<machine> image, <how>", how being the 32-bit Wine
    loader, the emulator (a qemu-i386 at the path `emulator`) or a 64-bit program."""
    machine = MACHINES.get(pe_machine(image), hex(pe_machine(image)))
    seen = []
    for _, program in sorted(processes_running(image).items()):
        if program == str(emulator):
            how = "emulated by qemu-i386"
        elif elf_class(program) == 32:
            how = "32-bit Wine loader"
        else:
            how = "64-bit " + os.path.basename(program)
        seen.append(f"{machine} image, {how}")
    return seen
