#!/usr/bin/env bash
# Synthesises the game's sound clips with sox and writes them as small mono
# OGG files into assets/Sound/. The results are committed; run this again only
# to change a sound. Usage: tools/make_sounds.sh [OUT_DIR]
set -euo pipefail

out="${1:-$(cd "$(dirname "$0")/.." && pwd)/assets/Sound}"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

rate=22050
s() { sox -q -r "$rate" -n -c 1 -b 16 "$@"; }
ogg() { sox -q "$1" -C 3 "$out/$2.ogg"; }

# Cheerful chime: a rising major arpeggio of bell tones.
for f in 784 988 1175 1568; do
  s "$tmp/c$f.wav" synth 0.6 sine "$f" fade q 0.005 0.6 0.55 gain -6
done
sox -q -m "$tmp/c784.wav" "|sox $tmp/c988.wav -p pad 0.09" "|sox $tmp/c1175.wav -p pad 0.18" \
  "|sox $tmp/c1568.wav -p pad 0.27" "$tmp/chime.wav" norm -3
ogg "$tmp/chime.wav" CorrectOperation

# Soft buzz: two low detuned square waves, low-passed, falling a little.
s "$tmp/buzz.wav" synth 0.45 square 140-110 square 147-115 gain -10 lowpass 900 fade 0.01 0.45 0.12 norm -6
ogg "$tmp/buzz.wav" OperationFailed

# Click: a very short filtered noise tick.
s "$tmp/click.wav" synth 0.03 whitenoise gain -6 highpass 2000 fade 0 0.03 0.025 norm -4
ogg "$tmp/click.wav" UniversalBtnClick

# Moo: a low sawtooth gliding down with a vowel-like band pass and vibrato.
s "$tmp/moo.wav" synth 1.3 sawtooth 170-115 synth 1.3 sine amod 5 12 gain -8 \
  lowpass 700 bandpass 450 300h fade 0.15 1.3 0.35 norm -3
ogg "$tmp/moo.wav" CowCry

# Bleat: a nasal tone with a fast tremolo ("baa-a-a").
s "$tmp/bleat.wav" synth 0.8 sawtooth 420-380 synth 0.8 sine amod 18 70 gain -8 \
  bandpass 1100 800h fade 0.03 0.8 0.25 norm -3
ogg "$tmp/bleat.wav" SheepCall

# Keypad beep: a clean short sine.
s "$tmp/beep.wav" synth 0.12 sine 1320 fade 0.005 0.12 0.02 norm -6
ogg "$tmp/beep.wav" DoorLockButton

# Pop: a burst of noise with a fast decay and a low thump.
s "$tmp/popn.wav" synth 0.15 pinknoise fade 0 0.15 0.14 gain -4
s "$tmp/popt.wav" synth 0.15 sine 180-60 fade 0 0.15 0.13
sox -q -m "$tmp/popn.wav" "$tmp/popt.wav" "$tmp/pop.wav" norm -3
ogg "$tmp/pop.wav" BalloonExplosion

# Calm background loop, 24 s: soft pad chords (C, Am, F, G) with a gentle
# tremolo; the loop starts and ends on silence-free matching levels.
chord() {  # name seconds f1 f2 f3
  s "$tmp/$1.wav" synth "$2" sine "$3" sine "$4" sine "$5" synth "$2" sine amod 0.5 20 \
    gain -14 lowpass 1800 fade q 0.8 "$2" 0.8
}
chord ch1 6 261.63 329.63 392.00
chord ch2 6 220.00 261.63 329.63
chord ch3 6 174.61 220.00 261.63
chord ch4 6 196.00 246.94 293.66
s "$tmp/bass.wav" synth 24 sine 65.41 synth 24 sine amod 0.25 40 fade q 1 24 1 gain -20
sox -q "$tmp/ch1.wav" "$tmp/ch2.wav" "$tmp/ch3.wav" "$tmp/ch4.wav" "$tmp/pads.wav"
sox -q -m "$tmp/pads.wav" "$tmp/bass.wav" "$tmp/bgm.wav" norm -6
ogg "$tmp/bgm.wav" BGM

# Clips of the second player, named after their sound types.
cp "$out/OperationFailed.ogg" "$out/CombineFailSound.ogg"
s "$tmp/ok.wav" synth 0.25 sine 660 fade q 0.005 0.25 0.2 : synth 0.35 sine 990 fade q 0.005 0.35 0.3
sox -q "$tmp/ok.wav" "$tmp/ok2.wav" norm -4
ogg "$tmp/ok2.wav" CombineSucceedSound
cp "$out/UniversalBtnClick.ogg" "$out/UniversalButtonSound.ogg"
# Rotary: a ratchet of quick ticks.
s "$tmp/tick.wav" synth 0.02 whitenoise bandpass 3000 1000h fade 0 0.02 0.018 pad 0 0.04
sox -q "$tmp/tick.wav" "$tmp/tick.wav" "$tmp/tick.wav" "$tmp/tick.wav" "$tmp/tick.wav" "$tmp/rot.wav" norm -4
ogg "$tmp/rot.wav" RotarySound
# Coin: the classic two-step high ping.
s "$tmp/coin.wav" synth 0.08 square 988 gain -10 : synth 0.3 square 1319 gain -10 fade 0 0.3 0.25
sox -q "$tmp/coin.wav" "$tmp/coin2.wav" lowpass 5000 norm -6
ogg "$tmp/coin2.wav" GetCoinSound
# Cash: a bright triple ping.
s "$tmp/cash.wav" synth 0.1 sine 1568 : synth 0.1 sine 1976 : synth 0.4 sine 2349 fade 0 0.4 0.35
sox -q "$tmp/cash.wav" "$tmp/cash2.wav" norm -6
ogg "$tmp/cash2.wav" GetPaypalSound
# Deal: a card swish (noise swept through a band pass).
s "$tmp/deal.wav" synth 0.18 pinknoise sinc 1500-6000 fade 0.02 0.18 0.12 norm -6
ogg "$tmp/deal.wav" Deal
# Pass: a short fanfare.
s "$tmp/p1.wav" synth 0.15 triangle 523 : synth 0.15 triangle 659 : synth 0.15 triangle 784 : synth 0.5 triangle 1047 fade 0 0.5 0.4
sox -q "$tmp/p1.wav" "$tmp/pass.wav" norm -4
ogg "$tmp/pass.wav" PassGame

ls -l "$out"
