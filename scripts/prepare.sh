# Sourced by the other scripts: installs what the build needs and configures and builds a build directory.
# Everything here talks on standard error, so that standard output stays the program's own.

set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Parallel jobs: the whole machine in CI, a share of it on a developer's machine, or ZORBEL_JOBS.
if [[ -n ${ZORBEL_JOBS:-} ]]; then
    JOBS=$ZORBEL_JOBS
elif [[ ${CI:-} == true ]]; then
    JOBS=$(nproc)
else
    JOBS=3
fi

# Compiler caches hit across checkouts in other directories, such as the fresh clone that CI builds.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ROOT}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

say() { echo "$(basename "$0"): $*" >&2; }

# install_packages GROUP...: installs the packages of these groups of scripts/packages.txt that are missing.
install_packages() {
    local group wanted=() missing=() package
    for group in "$@"; do
        read -ra packages <<<"$(sed -n "s/^$group: *//p" "$ROOT/scripts/packages.txt")"
        wanted+=("${packages[@]}")
    done
    for package in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    say "installing ${missing[*]}"
    local sudo=()
    [[ $(id -u) == 0 ]] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q >&2
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null >&2
}

# configure DIRECTORY -DNAME=VALUE...: configures the build directory, again only when one of these values differs
# from its cache. Values that are not named stay as they were.
configure() {
    local dir=$ROOT/$1 option stale=
    shift
    local options=("$@")
    command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    [[ -f $dir/build.ninja && -f $dir/CMakeCache.txt ]] || stale=yes
    for option in "${options[@]}"; do
        local name=${option#-D} value=${option#*=}
        name=${name%%=*}
        name=${name%%:*}
        grep -qxF -- "$value" <(sed -n "s/^$name:[A-Z]*=//p" "$dir/CMakeCache.txt" 2>/dev/null) || stale=yes
    done
    if [[ -n $stale ]]; then
        say "configuring $dir"
        cmake -S "$ROOT" -B "$dir" -G Ninja "${options[@]}" >&2
    fi
}

# build DIRECTORY [TARGET...]: brings the targets (all by default) up to date.
build() {
    local dir=$ROOT/$1
    shift
    ninja -C "$dir" -j "$JOBS" "$@" >&2
}

# unpack_packages DIRECTORY PACKAGE...: downloads these Debian packages (without installing them) and unpacks each into
# DIRECTORY, once: the servers and pages that tests and the benchmark use from the build directory.
unpack_packages() {
    local dir=$1 package
    shift
    mkdir -p "$dir/debs"
    for package in "$@"; do
        [[ -e $dir/.unpacked-$package ]] && continue
        compgen -G "$dir/debs/${package}_*.deb" >/dev/null || (cd "$dir/debs" && apt-get download -q "$package" >&2) ||
            # The package lists of a fresh machine may be missing or old.
            { [[ $(id -u) == 0 ]] && apt-get update -q >&2 &&
                (cd "$dir/debs" && apt-get download -q "$package" >&2); } ||
            { say "could not download $package"; return 1; }
        dpkg -x "$(compgen -G "$dir/debs/${package}_*.deb" | head -1)" "$dir" && touch "$dir/.unpacked-$package"
    done
}
