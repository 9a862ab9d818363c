#!/bin/sh
# Checks an assembled demo medium: every path Setup's buttons use is there,
# the Utils programs run, the simulator archive unpacks through the medium's
# own unzip tool into a folder with blanks and accents, and autorun.sh starts
# Setup or says why it cannot.
#
# usage: check_medium.sh MEDIUM-FOLDER
# Prints failures, then "N passed, N failed"; exits 1 when anything failed.

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: check_medium.sh MEDIUM-FOLDER" >&2
    exit 2
fi
medium=$(cd "$1" && pwd)

# Nothing here may open a window or wait for one.
unset DISPLAY WAYLAND_DISPLAY

passed=0
failed=0
check() { # NAME COMMAND...
    name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL $name"
    fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# --- layout -----------------------------------------------------------------
for path in "Readme.txt" "Simulador/doc/index.html" "Documentos/ZUK.pdf" "Documentos/Manual do Usuário.pdf" \
    "Simulador/bin/ZUK.zip" "autorun.sh" "autorun.inf"; do
    check "file $path" test -f "$medium/$path" -a -s "$medium/$path"
done

starts_with() { # FILE TEXT
    [ "$(head -c ${#2} "$1" 2>/dev/null)" = "$2" ]
}
runnable_script() {
    test -f "$1" && test -x "$1" && starts_with "$1" "#!"
}
for prog in "FoxitReader" "jre-6u3-windows-i586-p" "Prolog 5.6.57"; do
    check "program Utils/$prog is an executable script" runnable_script "$medium/Utils/$prog"
done
check "Setup is executable" test -f "$medium/Setup" -a -x "$medium/Setup"
check "Utils/unzip is an executable program" test -f "$medium/Utils/unzip" -a -x "$medium/Utils/unzip"
unzip_is_stripped() {
    sections=$(objdump -h "$medium/Utils/unzip" 2>/dev/null) || return 1
    ! printf '%s\n' "$sections" | grep -qE ' \.(symtab|debug_[a-z]+) '
}
check "Utils/unzip is stripped" unzip_is_stripped
# Beyond the C and C++ runtimes only zlib, which every desktop has; no Qt.
unzip_libraries() {
    needed=$(objdump -p "$medium/Utils/unzip" 2>/dev/null | awk '$1 == "NEEDED" { print $2 }') || return 1
    [ -n "$needed" ] && ! printf '%s\n' "$needed" | grep -vqE '^(libc|libm|libstdc\+\+|libgcc_s|libz)\.so\.[0-9]+$'
}
check "Utils/unzip needs only glibc, libstdc++ and zlib" unzip_libraries

# --- the Linux Setup and the Qt it brings ---------------------------------------
setup_is_stripped() {
    sections=$(objdump -h "$medium/Setup" 2>/dev/null) || return 1
    ! printf '%s\n' "$sections" | grep -qE ' \.(symtab|debug_[a-z]+) ' &&
        printf '%s\n' "$sections" | grep -q ' \.gnu_debuglink '
}
check "Setup is stripped and names its debug file" setup_is_stripped
setup_finds_lib() {
    objdump -p "$medium/Setup" 2>/dev/null | grep -qE '^ *RPATH +\$ORIGIN/lib$' &&
        grep -qx 'Prefix = lib/qt6' "$medium/qt.conf" &&
        test -f "$medium/lib/libQt6Widgets.so.6" -a -f "$medium/lib/qt6/plugins/platforms/libqxcb.so"
}
check "Setup finds the medium's Qt through its run path and qt.conf" setup_finds_lib
licence_listed() { # PATH-ON-THE-MEDIUM
    grep -qF "  $1  (pacote " "$medium/Licenças/LEIA-ME.txt"
}
desktop_setup=$(sed -n 's|^desktop_setup=\$here/||p' "$medium/autorun.sh")
desktop_setup_alone() {
    [ -n "$desktop_setup" ] && test -f "$medium/$desktop_setup" -a -x "$medium/$desktop_setup" &&
        ! objdump -p "$medium/$desktop_setup" 2>/dev/null | grep -qE '^ *(RPATH|RUNPATH) ' &&
        test ! -e "$(dirname "$medium/$desktop_setup")/qt.conf" &&
        test -z "$(find "$(dirname "$medium/$desktop_setup")" -mindepth 1 ! -name "${desktop_setup##*/}")"
}
check "the launcher for the desktop's Qt, $desktop_setup, has no run path and nothing beside it" desktop_setup_alone
# The start pack holds Setup, qt.conf and lib/ as they are on the medium, but
# for ICU's data, the launcher for the desktop's Qt and itself.
start_pack=lib/start.tar.xz
start_pack_matches() {
    unpacked=$(mktemp -d) || return 1
    xz -dc "$medium/$start_pack" | tar -xf - -C "$unpacked" || { rm -rf "$unpacked"; return 1; }
    packed=$(cd "$unpacked" && find . -type f | sort)
    expected=$(cd "$medium" && find ./Setup ./qt.conf ./lib -type f ! -path "./$start_pack" ! -path "./$desktop_setup" \
        ! -name 'libicudata.so.*' | sort)
    same=1
    [ "$packed" = "$expected" ] || same=
    for file in $packed; do
        cmp -s "$unpacked/$file" "$medium/$file" || same=
    done
    rm -rf "$unpacked"
    [ -n "$same" ]
}
check "$start_pack holds Setup, qt.conf and lib/ as they are on the medium" start_pack_matches
for path in $(cd "$medium" && find lib -type f ! -path "$desktop_setup" ! -path "$start_pack" | sort); do
    check "$path: plain file with its package and licence in Licenças/LEIA-ME.txt" licence_listed "$path"
done
check "lib/ holds no links, which a FAT stick could not keep" test -z "$(find "$medium/lib" -type l)"
# With the Windows build at hand, autorun.inf's Setup.exe stands beside Setup.
# So do the Windows programs of Utils, beside their Linux namesakes.
if [ "${ZUK_EXPECT_SETUP_EXE:-0}" = 1 ]; then
    check "Setup.exe is a Windows executable" starts_with "$medium/Setup.exe" "MZ"
    for prog in "FoxitReader" "jre-6u3-windows-i586-p" "Prolog 5.6.57" "unzip"; do
        check "Utils/$prog.exe is a Windows executable" starts_with "$medium/Utils/$prog.exe" "MZ"
    done
fi

for pdf in "ZUK.pdf" "Manual do Usuário.pdf"; do
    check "Documentos/$pdf starts with %PDF-" starts_with "$medium/Documentos/$pdf" "%PDF-"
    check "Documentos/$pdf ends with %%EOF" sh -c 'tail -c 6 "$1" | grep -q "%%EOF"' sh "$medium/Documentos/$pdf"
done

autorun_inf_ok() {
    inf=$medium/autorun.inf
    # Every line ends in CR LF, and the two keys name Setup.exe.
    [ "$(grep -c "$(printf '\r')\$" "$inf")" -eq "$(wc -l <"$inf")" ] &&
        grep -q "^open=Setup.exe$(printf '\r')\$" "$inf" &&
        grep -q "^icon=Setup.exe,0$(printf '\r')\$" "$inf" &&
        grep -q "^label=..*$(printf '\r')\$" "$inf" &&
        grep -q "^action=..*$(printf '\r')\$" "$inf"
}
check "autorun.inf: open and icon name Setup.exe, a label and an action, CR LF line ends" autorun_inf_ok

# --- the simulator archive ----------------------------------------------------
zip_top_level() { # NAME
    # zipinfo: permissions first, name last; both simulators sit at the top level.
    unzip -Z "$medium/Simulador/bin/ZUK.zip" 2>/dev/null | grep -q "^-rwx.* $1\$"
}
check "ZUK.zip holds zuk.exe at its top level with the execute bit" zip_top_level 'zuk\.exe'
check "ZUK.zip holds the native zuk beside it" zip_top_level 'zuk'
if [ "${ZUK_EXPECT_SETUP_EXE:-0}" = 1 ]; then
    zip_windows_simulator() {
        unzip -p "$medium/Simulador/bin/ZUK.zip" zuk.exe 2>/dev/null | head -c 2 | grep -q "^MZ"
    }
    check "ZUK.zip's zuk.exe is the Windows simulator" zip_windows_simulator
fi

# As Setup does it: ZUK is new, the folder chosen around it exists.
mkdir -p "$work/pasta com espaço"
target="$work/pasta com espaço/ZUK"
unpack() {
    timeout 60 "$medium/Utils/unzip" "$medium/Simulador/bin/ZUK.zip" -d "$target" >"$work/unzip.out" 2>&1
}
check "Utils/unzip unpacks ZUK.zip into a new folder" unpack
check "the unpacked zuk.exe is executable" test -f "$target/zuk.exe" -a -x "$target/zuk.exe"
check "the unpacked zuk is executable" test -f "$target/zuk" -a -x "$target/zuk"
# A second unpacking finds zuk.exe there already; unzip must overwrite it
# rather than wait for an answer that nobody can give.
check "Utils/unzip overwrites an earlier unpacking without asking" unpack

# The medium's own tool: it needs no unzip of the system's, nor anything on PATH.
unpack_without_path() {
    timeout 60 env -i "$medium/Utils/unzip" "$medium/Simulador/bin/ZUK.zip" \
        -d "$work/pasta com espaço/ZUK2" >/dev/null 2>&1 && test -x "$work/pasta com espaço/ZUK2/zuk"
}
check "Utils/unzip needs no system unzip and no PATH" unpack_without_path

# --- the other programs ---------------------------------------------------------
mkdir -p "$work/bin" "$work/empty"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$#" "\$@" >"$work/xdg-open.args"
EOF
chmod 755 "$work/bin/xdg-open"

pdf_reader_hands_over() {
    timeout 20 env PATH="$work/bin:$PATH" "$medium/Utils/FoxitReader" "$medium/Documentos/Manual do Usuário.pdf" &&
        [ "$(cat "$work/xdg-open.args")" = "$(printf '1\n%s' "$medium/Documentos/Manual do Usuário.pdf")" ]
}
check "FoxitReader hands the document to xdg-open as one argument" pdf_reader_hands_over

pdf_reader_without_xdg_open() {
    timeout 20 env PATH="$work/empty" /bin/sh "$medium/Utils/FoxitReader" "$medium/Documentos/ZUK.pdf" 2>"$work/err"
    [ $? -eq 1 ] && grep -q xdg-open "$work/err"
}
check "FoxitReader without xdg-open says so and fails" pdf_reader_without_xdg_open

installer_explains() { # NAME
    timeout 20 "$medium/Utils/$1" >"$work/out" </dev/null && grep -q "Instalação" "$work/out"
}
check "jre-6u3-windows-i586-p explains itself and ends" installer_explains "jre-6u3-windows-i586-p"
check "Prolog 5.6.57 explains itself and ends" installer_explains "Prolog 5.6.57"

# --- autorun.sh, on a copy beside a stand-in Setup ------------------------------
mkdir -p "$work/disc/Utils"
cp "$medium/autorun.sh" "$work/disc/"
cp "$medium/Utils/show-message" "$work/disc/Utils/"
printf '#!/bin/sh\necho started >"%s"\n' "$work/setup.ran" >"$work/disc/Setup"

autorun_refuses() {
    chmod 644 "$work/disc/Setup"
    timeout 20 sh "$work/disc/autorun.sh" 2>"$work/err"
    status=$?
    # The shell's own "Permission denied" is not enough: the user is told
    # what is wrong with the medium.
    [ $status -ne 0 ] && [ ! -e "$work/setup.ran" ] && grep -q "permissão de execução" "$work/err"
}
check "autorun.sh reports a Setup it cannot run" autorun_refuses

autorun_starts() {
    chmod 755 "$work/disc/Setup"
    timeout 20 sh "$work/disc/autorun.sh" && [ -e "$work/setup.ran" ]
}
check "autorun.sh starts Setup" autorun_starts

# A Setup that ends as the loader ends it, or as Setup itself does.
autorun_with_setup() { # STATUS STANDARD-ERROR
    printf '#!/bin/sh\nprintf "%%s\\n" "%s" >&2\nexit %s\n' "$2" "$1" >"$work/disc/Setup"
    chmod 755 "$work/disc/Setup"
    timeout 20 sh "$work/disc/autorun.sh" 2>"$work/err"
}
autorun_reports_a_loader_error() {
    autorun_with_setup 127 "Setup: error while loading shared libraries: libQt6Gui.so.6: file too short"
    [ $? -eq 127 ] && grep -q "Não foi possível iniciar o programa Setup" "$work/err" &&
        grep -q "código 127" "$work/err" && [ "$(grep -c "libQt6Gui.so.6: file too short" "$work/err")" -eq 2 ]
}
check "autorun.sh reports a Setup that the loader cannot start, with the loader's words" \
    autorun_reports_a_loader_error
autorun_reports_a_crash() {
    printf '#!/bin/sh\nkill -SEGV $$\n' >"$work/disc/Setup"
    timeout 20 sh "$work/disc/autorun.sh" 2>"$work/err"
    [ $? -eq 139 ] && grep -q "sinal 11 (SEGV)" "$work/err"
}
check "autorun.sh reports a Setup that dies at start" autorun_reports_a_crash
# The status that Setup ends with after its own report, as autorun.sh knows it.
reported=$(sed -n 's/^setup_reported=\([0-9][0-9]*\)$/\1/p' "$medium/autorun.sh")
autorun_leaves_setups_own_report() {
    [ -n "$reported" ] || return 1
    autorun_with_setup "$reported" "O Setup encontrou um erro"
    [ $? -eq "$reported" ] && ! grep -q "Não foi possível iniciar" "$work/err" &&
        grep -q "O Setup encontrou um erro" "$work/err"
}
check "autorun.sh leaves a failure that Setup reported itself alone, passing on what it wrote" \
    autorun_leaves_setups_own_report
autorun_reports_status_1() {
    autorun_with_setup 1 "Setup: /lib/x86_64-linux-gnu/libc.so.6: version GLIBC_2.99 not found (required by Setup)"
    [ $? -eq 1 ] && grep -q "Não foi possível iniciar o programa Setup" "$work/err" &&
        grep -q "código 1\." "$work/err" && grep -q "GLIBC_2.99 not found" "$work/err"
}
check "autorun.sh reports status 1, the loader's for a symbol version missing, with the loader's words" \
    autorun_reports_status_1
# A system whose C library is older than Setup needs, as getconf tells it.
mkdir -p "$work/old-glibc"
printf '#!/bin/sh\n[ "$1" = GNU_LIBC_VERSION ] && echo "glibc 2.31"\n' >"$work/old-glibc/getconf"
chmod 755 "$work/old-glibc/getconf"
autorun_refuses_an_old_glibc() {
    printf '#!/bin/sh\necho started >"%s"\n' "$work/setup.ran" >"$work/disc/Setup"
    chmod 755 "$work/disc/Setup"
    rm -f "$work/setup.ran"
    PATH="$work/old-glibc:$PATH" timeout 20 sh "$work/disc/autorun.sh" 2>"$work/err"
    [ $? -eq 126 ] && [ ! -e "$work/setup.ran" ] && grep -q "Este sistema tem a glibc 2.31" "$work/err" &&
        grep -q "glibc 2.35 ou mais nova" "$work/err"
}
check "autorun.sh tells a C library older than Setup needs before starting it" autorun_refuses_an_old_glibc

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
