# Shared by play.sh and test.sh: installs the Debian packages that are missing
# and configures and builds the game in build/. Sourced, not run.

# need_packages PACKAGE...: installs those not yet installed. The package lists
# are updated once a run, however many scripts of ours ask (the mark is
# exported to the scripts they start); the lock wait lets two installs queue.
need_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    if [ -z "${SLIDIX_APT_UPDATED:-}" ]; then
        $sudo apt-get -o DPkg::Lock::Timeout=600 update -q
        export SLIDIX_APT_UPDATED=1
    fi
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}" </dev/null
}

build_packages=(g++ make cmake pkg-config libsdl1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev libx11-dev)

# build_game DIR [CMAKE-ARGUMENTS...]: configures and builds in DIR.
build_game() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
