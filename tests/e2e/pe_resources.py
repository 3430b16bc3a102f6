"""Reads the resources of a Windows executable straight from its .rsrc section.

Only what the resource test needs: the machine type, every resource by type and id,
and the version resource parsed into its fixed version and its string table.
"""
import struct
from dataclasses import dataclass, field

RT_VERSION = 16
RT_MANIFEST = 24
RESOURCE_DIRECTORY_INDEX = 2


@dataclass
class PeImage:
    machine: int
    resources: dict = field(default_factory=dict)  # (type id, name id) -> [data of each language]


def read_pe(path):
    data = open(path, "rb").read()
    if data[:2] != b"MZ":
        raise ValueError(f"{path}: no MZ header")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError(f"{path}: no PE signature")
    machine, section_count, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    rsrc_rva, _ = struct.unpack_from("<II", data, directories + 8 * RESOURCE_DIRECTORY_INDEX)
    sections = [struct.unpack_from("<8sIIII", data, optional + optional_size + 40 * i)
                for i in range(section_count)]

    def offset(rva):
        for _, virtual_size, address, raw_size, raw_pointer in sections:
            if address <= rva < address + max(virtual_size, raw_size):
                return raw_pointer + rva - address
        raise ValueError(f"{path}: RVA {rva:#x} is in no section")

    image = PeImage(machine)
    if rsrc_rva:
        _walk(data, offset(rsrc_rva), offset, image.resources)
    return image


def _entries(data, base, directory):
    named, ids = struct.unpack_from("<HH", data, base + directory + 12)
    for i in range(named + ids):
        name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
        yield name, target


def _walk(data, base, offset, resources):
    # Three levels: type, name, language. Named (string) types or names are kept by their
    # raw entry value; ours are all numeric.
    for type_id, type_dir in _entries(data, base, 0):
        for name_id, name_dir in _entries(data, base, type_dir & 0x7FFFFFFF):
            for _, leaf in _entries(data, base, name_dir & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", data, base + (leaf & 0x7FFFFFFF))
                resources.setdefault((type_id, name_id), []).append(data[offset(rva):offset(rva) + size])


@dataclass
class VersionInfo:
    file_version: tuple
    product_version: tuple
    strings: dict


def _align4(position):
    return (position + 3) & ~3


def _node(blob, start):
    """One VS_VERSIONINFO-style node: (key, value bytes or text, children, end)."""
    length, value_length, value_type = struct.unpack_from("<HHH", blob, start)
    key_end = start + 6
    while blob[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = blob[start + 6:key_end].decode("utf-16-le")
    value_start = _align4(key_end + 2)
    if value_type == 1:  # text: the length counts UTF-16 units, terminator included
        value = blob[value_start:value_start + 2 * value_length].decode("utf-16-le").rstrip("\0")
        value_end = value_start + 2 * value_length
    else:
        value = blob[value_start:value_start + value_length]
        value_end = value_start + value_length
    children, child, end = [], _align4(value_end), start + length
    while child < end:
        node = _node(blob, child)
        children.append(node)
        child = _align4(node[3])
    return key, value, children, end


def parse_version(blob):
    key, fixed, children, _ = _node(blob, 0)
    if key != "VS_VERSION_INFO":
        raise ValueError(f"version resource key {key!r}")
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIIIII", fixed, 0)
    if signature != 0xFEEF04BD:
        raise ValueError("no VS_FIXEDFILEINFO signature")
    strings = {}
    for child_key, _, tables, _ in children:
        if child_key == "StringFileInfo":
            for _, _, entries, _ in tables:
                strings.update({name: value for name, value, _, _ in entries})
    return VersionInfo(_version(file_ms, file_ls), _version(product_ms, product_ls), strings)


def _version(most, least):
    return most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF
