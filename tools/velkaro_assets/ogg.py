"""Ogg Vorbis through Debian's oggenc (vorbis-tools).

The encoder gives the same bytes for the same samples once the stream's
serial number is fixed (it is random otherwise), so the serial comes from the
file name."""

import subprocess
import zlib

# Mono at 22 kHz: about 5 kB a second of music, against 44 kB as WAV.
QUALITY = "2"


def encode(wav_data, name):
    serial = zlib.crc32(name.encode("utf-8")) & 0x7FFFFFFF
    return subprocess.run(
        ["oggenc", "--quiet", f"--serial={serial}", f"--quality={QUALITY}", "--output=-", "-"],
        input=wav_data, stdout=subprocess.PIPE, check=True).stdout
