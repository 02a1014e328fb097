# Shared by tools/endless-run.sh and tools/sound/play-recording.sh: a private sound server whose
# null sink is recorded, and the processes of a run ended with it. Source it with $out set to the
# run's folder; do not run it.

pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [ -f "$out/audio-runtime/pulse/pid" ]; then
        kill "$(cat "$out/audio-runtime/pulse/pid")" 2>/dev/null || true
    fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# A PulseAudio server of the run's own with a null sink at the game's own format (22050 Hz, mono,
# 16 bits, so nothing is resampled), recorded into $out/sink.raw from $recording_started on.
record_null_sink() { # sink-name
    mkdir -p "$out/audio-runtime"
    chmod 700 "$out/audio-runtime"
    export XDG_RUNTIME_DIR="$out/audio-runtime"
    pulseaudio --daemonize=yes --exit-idle-time=-1 -n --use-pid-file=yes \
        --load="module-null-sink sink_name=$1 rate=22050 channels=1 format=s16le" \
        --load="module-native-protocol-unix" >"$out/pulseaudio.log" 2>&1
    parec -d "$1.monitor" --format=s16le --rate=22050 --channels=1 >"$out/sink.raw" &
    pids+=($!)
    recording_started=$(date +%s.%N)
}
