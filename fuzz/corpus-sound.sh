#!/usr/bin/env bash
# Writes the sound target's seeds: short tones as WAV in the encodings SDL reads (sox) and as Ogg
# Vorbis (oggenc), mono, stereo and chained. The files are kept in fuzz/corpus/SoundDecodeFuzz/.
set -euo pipefail
out=$(dirname "$0")/corpus/SoundDecodeFuzz
mkdir -p "$out"
cd "$out"
tone() { sox -n -r "$1" -c "$2" "${@:4}" "$3" synth 0.02 sine 440; }
tone 8000 1 tone_s16_mono.wav -b 16
tone 11025 2 tone_u8_stereo.wav -b 8 -e unsigned-integer
tone 8000 1 tone_f32.wav -b 32 -e floating-point
tone 8000 1 tone_s24.wav -b 24
tone 8000 1 tone_s32.wav -b 32
tone 8000 1 tone_mulaw.wav -e mu-law
tone 8000 1 tone_alaw.wav -e a-law
tone 8000 1 tone_ima_adpcm.wav -e ima-adpcm
tone 8000 2 tone_ms_adpcm.wav -e ms-adpcm
tone 8000 3 tone_3ch_extensible.wav -b 16
raw=$(mktemp)
trap 'rm -f "$raw"' EXIT
sox -n -r 8000 -c 1 -b 16 -t raw "$raw" synth 0.2 sine 440
oggenc -Q -r -B 16 -C 1 -R 8000 -q -1 "$raw" -o tone_mono.ogg
sox -n -r 8000 -c 2 -b 16 -t raw "$raw" synth 0.1 sine 440
oggenc -Q -r -B 16 -C 2 -R 8000 -q -1 "$raw" -o tone_stereo.ogg
cat tone_mono.ogg tone_mono.ogg > chained_same.ogg
cat tone_mono.ogg tone_stereo.ogg > chained_mixed.ogg
