# Shared by scripts/play and scripts/test: installs what the build needs on Debian 12, then
# configures and builds incrementally, the game alone to play or everything to test. Source it; do
# not run it.
set -euo pipefail

ORVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ORVANE_BUILD="${ORVANE_BUILD:-$ORVANE_ROOT/build}"
ORVANE_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev qt6-svg-dev qt6-wayland
    libxcb1-dev)

orvane_install_packages() {
    local missing=()
    for package in "${ORVANE_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Orvane needs these Debian packages. Run this, then try again:" >&2
        echo "  sudo apt-get install --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]} ..."
    apt-get update -qq
    # Without what they merely recommend: KWin's would bring the whole of a desktop.
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

orvane_configure() { # VARIABLE=value ...
    cmake -S "$ORVANE_ROOT" -B "$ORVANE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "${@/#/-D}"
}

# The game, arcade.dat and the voice clips, and nothing else. A build folder made here leaves the
# tests and benchmarks out, so configuring needs no Google Benchmark; one that scripts/test made
# keeps them, unbuilt.
orvane_build_game() {
    [ -f "$ORVANE_BUILD/build.ninja" ] || orvane_configure BUILD_TESTING=OFF ORVANE_BENCH=OFF
    cmake --build "$ORVANE_BUILD" -j2 --target orvane orvane_levels_data orvane_sound
}

# Everything: the game, the tests and the benchmarks, turned on if the folder was made to play.
orvane_build_all() {
    local setting
    for setting in BUILD_TESTING ORVANE_BENCH; do
        if ! grep -qx "$setting:BOOL=ON" "$ORVANE_BUILD/CMakeCache.txt" 2>/dev/null; then
            orvane_configure BUILD_TESTING=ON ORVANE_BENCH=ON
            break
        fi
    done
    cmake --build "$ORVANE_BUILD" -j2
}

# Starts a PulseAudio server of our own with a null sink, for as long as the calling script runs,
# and tells the tests its name in ORVANE_AUDIO_SINK. Without a server the audio test is skipped.
orvane_start_audio_server() {
    export XDG_RUNTIME_DIR="$ORVANE_BUILD/audio-runtime"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    pulseaudio --kill >/dev/null 2>&1 || true
    if pulseaudio --daemonize=yes --exit-idle-time=-1 -n \
        --load="module-null-sink sink_name=orvane_null" \
        --load="module-native-protocol-unix" >/dev/null 2>&1; then
        trap 'pulseaudio --kill >/dev/null 2>&1 || true' EXIT
        export ORVANE_AUDIO_SINK=orvane_null
    else
        echo "No audio server could be started: the audio test is skipped." >&2
    fi
}
