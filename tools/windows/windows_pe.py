"""What the project's checks of its Windows programs agree on: the machine
numbers of the builds, and the DLLs that come with Windows itself, which a
program may import without carrying them along."""

MACHINES = {"i386": 0x14C, "amd64": 0x8664}

WINDOWS_DLLS = frozenset({
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll",
    "ntdll.dll", "ole32.dll", "oleaut32.dll", "rpcrt4.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "uxtheme.dll", "version.dll", "winmm.dll", "ws2_32.dll",
})
