#!/usr/bin/env bash
# Builds the Debian package build/package/zent_VERSION_ARCH.deb from the release build:
# the installed tree (cmake --install, stripped), the manual pages and changelog compressed,
# the copyright file, the maintainer scripts, the dependencies computed by dpkg-shlibdeps.
# Prints the package's path on its last line.
#
# ZENT_BUILD (default build/release), ZENT_PACKAGE_DIR (default build/package) and
# ZENT_JOBS (default: the processor count) say where and how fast.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZENT_BUILD:-build/release}
out=$(realpath -m "${ZENT_PACKAGE_DIR:-build/package}")
jobs=${ZENT_JOBS:-$(nproc)}
debian=packaging/debian

if [ ! -f "$build/CMakeCache.txt" ]; then cmake --preset release >/dev/null; fi
cmake --build "$build" -j "$jobs" --target zent_package_contents

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# dpkg-shlibdeps and dpkg-gencontrol expect a source tree: debian/control, the package's
# tree in debian/zent.
mkdir -p "$work/debian"
cp "$debian/control" "$debian/changelog" "$work/debian/"
stage=$work/debian/zent
DESTDIR=$stage cmake --install "$build" --prefix /usr --strip >/dev/null

# The package's version is the project's.
version=$(dpkg-parsechangelog -l "$debian/changelog" -S Version)
project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
if [ "$version" != "$project_version" ]; then
    echo "package.sh: $debian/changelog says $version, the project $project_version" >&2
    exit 1
fi

doc=$stage/usr/share/doc/zent
install -d "$doc"
install -m 0644 "$debian/copyright" "$doc/copyright"
gzip -9n -c "$debian/changelog" >"$doc/changelog.gz"
find "$stage/usr/share/man" -type f -name '*.[0-9]' -exec gzip -9n {} +

# Libraries are not programs; data is not executable; everyone reads everything.
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage"/usr/bin/*

install -d "$stage/DEBIAN"
install -m 0755 "$debian/postinst" "$debian/prerm" "$debian/postrm" "$stage/DEBIAN/"
install -m 0644 "$debian/conffiles" "$stage/DEBIAN/"

(
    cd "$work"
    dpkg-shlibdeps -Tdebian/zent.substvars -ldebian/zent/usr/lib/zent \
        debian/zent/usr/bin/* debian/zent/usr/lib/zent/*.so
    dpkg-gencontrol -pzent -Tdebian/zent.substvars -Pdebian/zent -fdebian/files
)
(
    cd "$stage"
    find . -path ./DEBIAN -prune -o -path ./etc -prune -o -type f -printf '%P\0' \
        | LC_ALL=C sort -z | xargs -0 md5sum >DEBIAN/md5sums
)
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
mkdir -p "$out"
package=$out/zent_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$package" >/dev/null
echo "$package"
