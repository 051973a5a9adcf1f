#!/usr/bin/env python3
"""Writes the hand-made seed inputs of the fuzz targets into
tests/fuzz/corpus/<target>/seed-*. Inputs that libFuzzer found, and inputs
that once broke an invariant (crash-*), live next to them and are kept as
they are; this script only rewrites its own seed-* files. It also writes
the costliest inputs of up to 4 KiB it knows for each target into
tests/fuzz/speed/<target>/, which scripts/fuzz --speed starts from."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "seed-" + name), "wb") as f:
        f.write(data)


# command_line: the command lines of the protocol, their edge cases, bytes
# that mean something to the tokenizer in odd places, and long ones.
command_lines = [
    b'"C:\\x\\saver.scr" /p 1234', b"saver.scr /c:5678", b"saver.scr /s", b"saver.scr", b"saver.scr -a 99",
    b"saver.scr   /p   1234  ", b"saver.scr /c 5678", b"saver.scr //c:5", b"saver.scr / c", b"/s",
    b'saver.scr "/c:12"', b'saver.scr "a b" c', b'x "a"b c', b'saver.scr "" /p 5', b'"C:\\x\\saver.scr /p 3',
    b"", b"   ", b"saver.scr /p:1234", b"saver.scr /P 42", b"saver.scr /a:77", b"saver.scr /a",
    b"saver.scr /preview 42", b"saver.scr /c:-12", b"saver.scr /c:99999999999", b"saver.scr /c:0x1F",
    b'x "', b'x ""', b'"', b'""', b'x "a', b"x\r\n/p\r\n7", b"x /p\n7", b"a\nb\nc", b"\n\n\n", b"\r\r\n",
    b"\r", b"\n", b"x\r", b"x\n", b"saver.scr /p 12\x0034", b"\x00/p 5", b"saver.scr /a 0 9",
    b"saver.scr \t/p 5", b'"a b" "c d" "e f', b"s - / -- //",
    b"saver.scr /c:4294967295", b"saver.scr /c:18446744073709551615", b"saver.scr /p 18446744073709551616",
    b"saver.scr /p --12", b"saver.scr /c:0", b"saver.scr /a:-0 4294967293", b"x /c:--7",
]
for i, line in enumerate(command_lines):
    write("command_line", "%02d" % i, line)
# byte_string: programs of (op, a, b, operands...). Ops: 0 make n bytes,
# 1 empty, 2 copy, 3 self-assignment, 4 append, 5 substring, 6 trimLeft,
# 7 trimRight, 8 lines, 9 a run (two bytes of length, filler).
def make(reg, text):
    return bytes([0, reg, 0, len(text)]) + text


programs = {
    "runs": bytes([9, 0, 0, 0xFF, 0xFF, ord(" "), 9, 1, 0, 0x10, 0, ord("\n"), 4, 0, 1, 6, 0, 0, 7, 1, 0,
                   8, 1, 0, 5, 5, 2, 0, 1, 0xFF]),
    "self-append": make(0, b"ab\r\ncd") + bytes([4, 0, 0, 4, 0, 0, 8, 0, 0, 3, 8, 0, 0, 4, 3, 0, 0]),
    "substrings": make(0, b"hello world") + bytes([5, 1, 0, 0, 0, 5, 1, 0, 2, 6, 5, 2, 0, 1, 2,
                                                   5, 3, 0, 9, 1, 2, 3, 4, 9, 0x7F, 0xFF, 0xFF, 0xFF]),
    "trims": make(0, b"   a   ") + bytes([2, 1, 0, 6, 0, 0, 7, 1, 0, 6, 1, 0]) + make(2, b"   ")
    + bytes([6, 2, 0, 7, 2, 0]),
    "lines": make(0, b"a\r\nb\nc\r\r\n\n") + bytes([8, 0, 0, 0, 8, 0, 0, 3, 8, 0, 0, 4, 8, 0, 0, 5, 8, 0, 0, 6]),
    "copies": make(0, b"x") + bytes([2, 1, 0, 2, 2, 1, 1, 0, 0, 2, 3, 0, 3, 3, 0]),
}
for name, program in programs.items():
    write("byte_string", name, program)


# long_text: mode (even: a command line, odd: operations), k (the run is
# limit - 64 + k bytes), filler, zero (odd: a zero that many halves from
# the end), then the rest.
long_texts = {
    "line-at-limit": bytes([0, 64, ord("x"), 0]) + b" /p 5",       # the switch falls off
    "line-below-limit": bytes([0, 60, ord("\r"), 0]) + b"s /c:9",   # CR LF between tokens passes the limit
    "line-above-limit": bytes([0, 65, ord("\n"), 0]) + b"s /a 1 2",
    "line-zero-at-end": bytes([0, 64, ord("-"), 3]) + b" /p 77",
    "ops-exactly-limit": bytes([1, 60, ord("a"), 0]) + b"bcde",     # limit - 4 + 4
    "ops-one-over": bytes([1, 61, ord("a"), 0]) + b"bcde",          # limit - 3 + 4: refused
    "ops-spaces-cut": bytes([1, 70, ord(" "), 0]) + b"  x\r\ny  ",
    "ops-zero-near-end": bytes([1, 64, ord("q"), 21]) + b"0123456789",
}
for name, data in long_texts.items():
    write("long_text", name, data)

# settings_load: flags (1 user key, 2 installer's key, 4 lying seam), then
# for each value: present, type, size, how and bytes. See the target.
def value(type_pick, size_pick, payload=None, fill=None, type_number=0):
    """type_pick 0 SZ, 1 DWORD, 2 EXPAND_SZ ..., 7 any type_number; size_pick
    < 112 picks an edge, a tuple gives the size; payload gives the bytes,
    fill a pattern."""
    out = bytes([1, type_pick])
    if type_pick == 7:
        out += struct.pack(">I", type_number)
    if isinstance(size_pick, tuple):
        out += bytes([112 + (size_pick[0] >> 8), size_pick[0] & 0xFF])
        size = size_pick[0]
    else:
        out += bytes([size_pick])
        size = [0, 1, 2, 3, 4, 5, 8, 517, 518, 519, 520, 521, 522, 524][size_pick % 14]
    if payload is not None:
        out += bytes([0]) + payload[:size].ljust(size, b"\x00")
    else:
        how, low = fill
        out += bytes([how, low])
    return out


absent = bytes([0])
def text(s):
    return s.encode("utf-16-le")


seeds = {
    "no-keys": bytes([0]) + absent * 6,
    "defaults-only": bytes([3]) + absent * 5 + value(0, (6,), text("C:\\x")),
    "all-values": bytes([3]) + value(1, 4, b"\x33\x22\x11\x00") + value(1, 4, b"\x00\x00\x00\x00")
    + value(1, 4, b"\x09\x00\x00\x00") + value(0, (10,), text("Tahoma")) + value(0, (0,), b"")
    + value(0, (2,), text("C")),
    "wrong-types": bytes([3]) + value(0, 4, b"1\x00\x00\x00") + value(2, 4, b"\x01\x00\x00\x00")
    + value(3, 4, b"\x01\x00\x00\x00") + value(2, (8,), text("Aria")) + value(4, (4,), text("xy"))
    + value(2, (2,), text("C")),
    "short-and-long-dwords": bytes([1]) + value(1, 1, b"\x7f") + value(1, 3, b"\x01\x02\x03")
    + value(1, 5, b"\x01\x02\x03\x04\x05") + absent * 3,
    "texts-at-the-edges": bytes([3]) + absent * 3 + value(0, 10, fill=(1, 0x41)) + value(0, 9, fill=(3, 0x42))
    + value(0, 11, fill=(1, 0x43)),
    "unterminated-520": bytes([1]) + absent * 3 + value(0, 10, fill=(5, 0x61)) + value(0, 7, fill=(5, 0x62))
    + absent,
    "odd-sizes": bytes([3]) + absent * 3 + value(0, 3, b"a\x00b") + value(0, (519,), text("z" * 259) + b"!")
    + value(0, (521,), text("p" * 260) + b"!"),
    "lying-seam": bytes([7]) + value(1, (8,), b"\x01\x02\x03\x04\x05\x06\x07\x08") + absent * 2
    + value(0, (700,), fill=(1, 0x44)) + value(0, 12, fill=(3, 0x45)) + value(0, (600,), fill=(1, 0x46)),
    "empty-texts": bytes([3]) + absent * 3 + value(0, 0, b"") + value(0, 2, b"\x00\x00") + value(0, 0, b""),
    "odd-type-numbers": bytes([3]) + value(7, 4, b"\x01\x00\x00\x00", type_number=0x104)
    + value(7, 4, b"\x01\x00\x00\x00", type_number=0xFFFFFFFF) + absent * 2
    + value(7, (4,), text("ab"), type_number=0x10001) + absent,
}
for name, data in seeds.items():
    write("settings_load", name, data)

# hack_options: byte 0 says whether XSCREENSAVER_WINDOW is set (its value
# is then the first word); the words follow, separated by NUL bytes.
def hack_line(words, window=None):
    head = bytes([1]) + window + b"\0" if window is not None else bytes([0])
    return head + b"\0".join(words)


hack_lines = [
    hack_line([b"--root"], b"0x2a00007"),
    hack_line([b"--root", b"--markers-color", b"D4A017", b"--seconds", b"off", b"--logo", b"date", b"--text",
               b"Hello World", b"--font", b"DejaVu Sans", b"--fps"], b"0x2a00007"),
    hack_line([b"--root", b"--window-id", b"0x3c0000a"], b"0x2a00007"),
    hack_line([b"-markers-color", b"#c8c8c8", b"-markers-color", b"rgb:f/80/fff", b"-markers-color", b"light grey"]),
    hack_line([b"-markers-color", b"LightGoldenrodYellow", b"-markers-color", b"rgb:12345/0/0", b"-markers-color"]),
    hack_line([b"-text", "Gr\u00fc\u00dfe \u6771\u4eac \U0001F550".encode(), b"-text", b"A" * 19 + "\U0001F550".encode()]),
    hack_line([b"-text", b"Zeit \xc3\x28\xed\xa0\x80\xf4\x90\x80\x80", b"-font", b"\xff" * 300]),
    hack_line([b"-geometry", b"640x480-0+10", b"-geometry", b"=1x1", b"-geometry", b"0x0", b"-geometry", b"+5-5"]),
    hack_line([b"-visual", b"TrueColor", b"-visual", b"0x21", b"-visual", b"best", b"-visual", b"GL"]),
    hack_line([b"-fps", b"-no-fps", b"-install", b"-noinstall", b"-sync", b"-mono", b"-pair", b"-delay", b"-5"]),
    hack_line([b"-display", b":0", b"-window", b"-fullscreen", b"-seconds", b"FullBack", b"-logo"]),
    hack_line([b"-bogus", b"7", b"extra", b"-", b"--", b"-help", b"-version"]),
    hack_line([b"-window-id", b"12ab", b"-seconds", b"bad"]),
    hack_line([b"/p", b"1234"]),
    hack_line([b"/c:5678"]),
    hack_line([b"-seconds", b"x\n\x1b[31m" * 20]),
]
for i, line in enumerate(hack_lines):
    write("hack_options", "%02d" % i, line)

# The costliest inputs of the 4 KiB that the fuzzing runs allow: many
# tokens and lines, long runs trimmed, copied and scanned, texts at the
# limit with long rests, every value at 1,100 bytes.
def write_speed(target, name, data):
    assert len(data) <= 4096, name
    folder = os.path.join(here, "speed", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


write_speed("command_line", "tokens", (b"x.scr /p " + b"a " * 2044)[:4096])
write_speed("command_line", "lines", (b"x.scr \"" + b"1\r\n" * 1360)[:4096])
write_speed("command_line", "quotes", (b"x.scr " + b'"a" ' * 1022)[:4096])
# byte_string: a run of 64 KiB of CRs, self-appended, then line reads; a
# text of CR LF pairs grown and read line by line; a run of spaces copied,
# trimmed and cut.
write_speed("byte_string", "run-self-append",
            (bytes([9, 0, 0, 0xFF, 0xFF, ord("\r")]) + bytes([4, 0, 0]) * 8 + bytes([8, 0, 0, 7]) * 1000)[:4096])
write_speed("byte_string", "crlf-lines",
            (bytes([0, 1, 1, 255]) + b"\r\n" * 127 + b"x" + bytes([4, 1, 1]) * 9
             + bytes([8, 1, 1, 9, 0, 0, 1, 0]) * 500)[:4096])
write_speed("byte_string", "copies-trims",
            (bytes([9, 2, 2, 0xFF, 0xFF, 32]) + bytes([2, 3, 2, 6, 3, 3, 7, 2, 2, 5, 0, 2, 2, 4]) * 300)[:4096])
write_speed("long_text", "line", (bytes([0, 255, ord("x"), 1]) + b"a b\r\n" * 800)[:4096])
write_speed("long_text", "ops", (bytes([1, 255, ord("y"), 3]) + b" " * 2000 + b"\r\nz" * 600)[:4096])
write_speed("settings_load", "big-values",
            bytes([7]) + b"".join(value(0, (1100,), b"\x41\x00" * 550) if i % 2 == 0 else
                                  value(0, (1100,), fill=(1, 0x41)) for i in range(6)))

# hack_options: a command line of words to the limit, each of them costly:
# colour names with spaces, texts that are cut, unknown options warned about.
write_speed("hack_options", "many-words",
            (bytes([1]) + b"0x2a00007\0" +
             b"\0".join([b"-markers-color", b"light goldenrod yellow", b"-text", "Gr\u00fc\u00dfe \u20ac".encode() * 4,
                         b"-bogus", b"x" * 40, b"-geometry", b"640x480-0+10"] * 60))[:4096])
