"""Writes the console launcher: a copy of the GUI launcher whose PE header names the
console subsystem instead. The launcher reads that field at run time to know which it
is, so the copy must differ in that field alone (and in the header checksum, where the
linker wrote one).

    console_launcher.py <tovir.exe> <tovirc.exe>
"""
import os
import struct
import sys

GUI, CONSOLE = 2, 3


def pe_checksum(data, checksum_at):
    """The checksum of the PE format: the file's 16-bit words summed with their carries
    folded in, the checksum field itself left out, plus the file's length."""
    total = 0
    padded = data + b"\0" * (len(data) % 2)
    for (word,) in struct.iter_unpack("<H", padded):
        total += word
    for at in (checksum_at, checksum_at + 2):
        total -= struct.unpack_from("<H", data, at)[0]
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return total + len(data)


def console_copy(data):
    if data[:2] != b"MZ":
        raise ValueError("no DOS header")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0" or struct.unpack_from("<H", data, pe + 24)[0] not in (0x10B, 0x20B):
        raise ValueError("no PE32 or PE32+ headers")
    subsystem_at, checksum_at = pe + 24 + 68, pe + 24 + 64
    if struct.unpack_from("<H", data, subsystem_at)[0] != GUI:
        raise ValueError("not a GUI program")
    copy = bytearray(data)
    struct.pack_into("<H", copy, subsystem_at, CONSOLE)
    if struct.unpack_from("<I", data, checksum_at)[0]:
        struct.pack_into("<I", copy, checksum_at, pe_checksum(bytes(copy), checksum_at))
    return bytes(copy)


def main(source, target):
    with open(source, "rb") as file:
        data = file.read()
    try:
        copy = console_copy(data)
    except ValueError as error:
        sys.exit(f"{source}: {error}")
    # Whole or not at all: a build stopped halfway leaves no half-written launcher.
    partial = target + ".part"
    with open(partial, "wb") as file:
        file.write(copy)
    os.chmod(partial, os.stat(source).st_mode & 0o777)
    os.replace(partial, target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
