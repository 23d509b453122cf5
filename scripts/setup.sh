# Shared by play.sh and test.sh: installs the Debian packages that are missing
# and configures and builds the game in build/. Sourced, not run.

# The package lists are updated once a run, however many scripts of ours ask
# (the mark is exported to the scripts they start); the lock wait lets two
# installs queue.
apt_get() {
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 "$@" </dev/null
}
update_package_lists() {
    [ -n "${SLIDIX_APT_UPDATED:-}" ] && return 0
    apt_get update -q
    export SLIDIX_APT_UPDATED=1
}

# need_packages PACKAGE...: installs those not yet installed.
need_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    update_package_lists
    apt_get install -y -q --no-install-recommends "${missing[@]}"
}

# need_architecture ARCH: dpkg installs packages of the Debian architecture
# ARCH (arm64, armhf) beside the machine's own, as PACKAGE:ARCH; the package
# lists are updated again to list them.
need_architecture() {
    local sudo=""
    [ "$1" = "$(dpkg --print-architecture)" ] && return 0
    # Read whole first: grep -q would close the pipe early, and pipefail take it for a no.
    case " $(dpkg --print-foreign-architectures | tr '\n' ' ') " in *" $1 "*) return 0 ;; esac
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Adding the $1 architecture to dpkg"
    $sudo dpkg --add-architecture "$1"
    unset SLIDIX_APT_UPDATED
}

# need_source_lists: deb-src entries beside the deb entries of Debian's own
# archive, for apt-get source (the Windows build takes its libraries' sources
# from there), when there are none yet: the deb822 stanzas of
# /etc/apt/sources.list.d/*.sources (Debian 12's own form) copied as deb-src
# into slidix-deb-src.sources, and the deb lines of a classic sources.list as
# deb-src lines into slidix-deb-src.list. Called before the first update of a
# run, so that one update fetches both; later, it updates again itself.
need_source_lists() {
    local sudo="" file
    if grep -qsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list \
        /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; then
        return 0
    fi
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Adding deb-src entries for Debian's archive to /etc/apt/sources.list.d/"
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types: deb(\n|$)/ && /(^|\n)URIs:[^\n]*debian/ && !/(^|\n)Enabled: no/ {
                 sub(/(^|\n)Types: deb\n/, "\nTypes: deb-src\n"); sub(/^\n/, ""); print }' "$file"
    done | $sudo tee /etc/apt/sources.list.d/slidix-deb-src.sources >/dev/null
    if [ -e /etc/apt/sources.list ]; then
        sed -n 's/^[[:space:]]*deb\([[:space:]].*debian.*\)$/deb-src\1/p' /etc/apt/sources.list |
            $sudo tee /etc/apt/sources.list.d/slidix-deb-src.list >/dev/null
    fi
    # Lists updated before the new entries are stale.
    unset SLIDIX_APT_UPDATED
}

build_packages=(g++ make cmake pkg-config dpkg-dev libsdl1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev libx11-dev)

# build_game DIR [CMAKE-ARGUMENTS...]: configures and builds in DIR.
build_game() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}

# What a release is made of depends on its commit alone: its time is the
# commit's (SOURCE_DATE_EPOCH, which CPack and the zips below read), or the
# present outside a clone (the sources of a release, unpacked).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    if [ -e "$root/.git" ] && command -v git >/dev/null; then
        SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
    else
        SOURCE_DATE_EPOCH=$(date +%s)
    fi
    export SOURCE_DATE_EPOCH
fi

# make_zip ZIP PARENT NAME: packs the folder PARENT/NAME into ZIP, the same
# bytes for the same files: names sorted, no folder entries, every time
# SOURCE_DATE_EPOCH's (in UTC), the modes u=rwX,go=rX, no owners.
make_zip() {
    local zip=$1 parent=$2 name=$3
    rm -f "$zip"
    chmod -R u=rwX,go=rX "$parent/$name"
    find "$parent/$name" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
    (cd "$parent" && find "$name" -type f | LC_ALL=C sort | TZ=UTC zip -q -X -D -@ "$zip")
}
