#!/usr/bin/env bash
# The Debian package: built by CPack from the build directory given, then its file list and its
# dependencies read back with dpkg-deb.
set -euo pipefail
build=$1
out=$(mktemp -d /tmp/zevrindo-package-XXXXXX)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/zevrindo_*.deb)
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
fail=0
for f in ./usr/bin/Zevrindo ./usr/bin/pmdesktop ./usr/bin/pmsample ./usr/bin/pmxrc ./usr/lib/libpmx.so \
         ./usr/lib/pmx/zevrindo.so ./usr/include/pmx/os2.h ./usr/lib/cmake/pmx/pmxConfig.cmake \
         ./usr/share/man/man1/Zevrindo.1 ./usr/bin/zevrindo-session ./usr/share/xsessions/zevrindo.desktop; do
  grep -qxF "$f" <<<"$files" || { echo "missing from the package: $f"; fail=1; }
done
if grep -E '^\./(tmp|work|root|home)/|/build/' <<<"$files"; then echo "files from the build machine in the package"; fail=1; fi
depends=$(dpkg-deb -f "$deb" Depends)
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for d in libc6 libstdc++6 libxcb1 libxcb-xinput0 libfreetype6 libfontconfig1 libpng16-16 fonts-dejavu-core xfonts-base; do
  grep -qxF "$d" <<<"$names" || { echo "not a dependency: $d (Depends: $depends)"; fail=1; }
done
[ "$(dpkg-deb -f "$deb" Package)" = zevrindo ] || { echo "wrong package name"; fail=1; }
exit $fail
