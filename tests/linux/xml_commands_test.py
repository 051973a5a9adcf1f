#!/usr/bin/env python3
"""Every choice the settings file offers draws the clock when run as
xscreensaver runs it.

The settings file is read as xscreensaver's settings read it (widgets in
document order, hgroup and vgroup only grouping them); each choice is made
into the command line the settings write for it: the <command> arg, each
select option's and boolean's arg-set or arg-unset, each string's or
number's arg with '%' replaced by the value quoted as the settings quote
it (in double quotes, with '!', '"' and '$' escaped by a backslash, when
the value holds a space, a quote, '#', '$', '&', '(', ')', '*', '%', a
control or a non-ASCII byte). The daemon then runs such a line through
/bin/sh -c "exec LINE" when it holds one of *?$&!<>[];`'\\"=, and
otherwise splits it at spaces and runs the program directly. That is the
line of the settings' own preview; the line the daemon runs as the screen
saver has been written to ~/.xscreensaver and read back first, which
drops every backslash but those of \\n, \\r and \\t: there the shell
expands '$' and loses '"' and '\\', and the stand-in checks that too.

Each line is run twice on a private Xvfb: once with a stand-in named
orlivane that records the words it gets, which must be the values the
user typed as the shell hands them on, and once with the hack, which must
warn about nothing (but a font that is not installed, once), draw the dial
on the root window, keep running and end when xscreensaver would end it
(SIGTERM). A widget added to the
settings file later is covered by itself.
   xml_commands_test.py <orlivane.xml> <the built orlivane>
"""
import ctypes
import os
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

xml_path, hack = sys.argv[1], sys.argv[2]

# Texts and fonts a user may type, and the word the program gets for each
# after the settings' quoting and the shell. Backquotes and '!' are left
# to the shell by xscreensaver: "a`true`b" reaches the program as "ab", and
# '!' keeps the backslash the settings put before it.
string_samples = [
    ("Hello World", "Hello World"),
    ("it's 5", "it's 5"),
    ('say "hi"', 'say "hi"'),
    ("#1 clock", "#1 clock"),
    ("$HOME & $$", "$HOME & $$"),
    ("100% (*)", "100% (*)"),
    ("Gr\u00fc\u00dfe \u6771\u4eac", "Gr\u00fc\u00dfe \u6771\u4eac"),
    ("a`true`b", "ab"),
    ("wow!", "wow\\!"),
    ("plain", "plain"),
]
font_samples = [
    ("DejaVu Sans Mono", "DejaVu Sans Mono"),
    ("Noto Sans CJK JP", "Noto Sans CJK JP"),
    ("It's \"Q\" #2 $x", "It's \"Q\" #2 $x"),
    ("\u6e38\u30b4\u30b7\u30c3\u30af", "\u6e38\u30b4\u30b7\u30c3\u30af"),
]


def shell_quotify(value):
    """The settings' quoting of a string or number value."""
    needs = value == ""
    out = []
    for ch in value:
        b = ch.encode()
        if ch in '!"$':
            needs = True
            out.append("\\" + ch)
        elif len(b) > 1 or ord(ch) <= 32 or ord(ch) >= 127 or ch in "'#%&()*":
            needs = True
            out.append(ch)
        else:
            out.append(ch)
    return '"' + "".join(out) + '"' if needs else value


def widgets(node):
    """The widgets in document order, groups flattened."""
    for child in node:
        if child.tag in ("hgroup", "vgroup"):
            yield from widgets(child)
        else:
            yield child


root = ET.parse(xml_path).getroot()
assert root.tag == "screensaver" and root.get("name") == "orlivane", "the settings file names the hack"
items = list(widgets(root))


def command_line(choice):
    """The line the settings write with the widgets at their defaults but
    for choice: {widget element: value}, a select's option element, a
    boolean's True or False, a string's or number's text."""
    words = ["orlivane"]
    for w in items:
        switch = None
        if w.tag == "command":
            switch = w.get("arg")
        elif w.tag == "select":
            option = choice.get(w)
            if option is not None:
                switch = option.get("arg-set")
        elif w.tag == "boolean":
            on = choice.get(w, not w.get("arg-set"))
            switch = w.get("arg-set") if on else w.get("arg-unset")
        elif w.tag in ("string", "file", "number"):
            if w in choice:
                switch = w.get("arg").replace("%", shell_quotify(choice[w]))
        if switch:
            words.append(switch)
    return " ".join(words)


def expected_words(choice):
    """The words the program must get: each switch split at its spaces, a
    string's value whole, as the shell hands it on."""
    words = []
    for w in items:
        if w.tag == "command":
            words += w.get("arg").split()
        elif w.tag == "select" and choice.get(w) is not None and choice[w].get("arg-set"):
            words += choice[w].get("arg-set").split()
        elif w.tag == "boolean":
            on = choice.get(w, not w.get("arg-set"))
            switch = w.get("arg-set") if on else w.get("arg-unset")
            if switch:
                words += switch.split()
        elif w.tag in ("string", "file", "number") and w in choice:
            typed_to_got = dict(string_samples + font_samples)
            got = typed_to_got.get(choice[w], choice[w])
            words += [got if part == "%" else part for part in w.get("arg").split()]
    return words


# One line per choice the settings offer, then all of them at once.
cases = []
for w in items:
    if w.tag == "select":
        for option in w.findall("option"):
            if option.get("arg-set"):
                cases.append(({w: option}, "%s = %s" % (w.get("id"), option.get("id"))))
    elif w.tag == "boolean":
        # Toggled from its default, which is on when it sets nothing.
        cases.append(({w: bool(w.get("arg-set"))}, "%s toggled" % w.get("id")))
    elif w.tag == "string":
        samples = font_samples if w.get("id") == "font" else string_samples
        for typed, _ in samples:
            cases.append(({w: typed}, "%s = %r" % (w.get("id"), typed)))
    elif w.tag == "number":
        for value in (w.get("low"), w.get("high")):
            cases.append(({w: value}, "%s = %s" % (w.get("id"), value)))
everything = {}
for w in items:
    if w.tag == "select":
        options = [o for o in w.findall("option") if o.get("arg-set")]
        if options:
            everything[w] = options[-1]
    elif w.tag == "boolean":
        everything[w] = bool(w.get("arg-set"))
    elif w.tag == "string":
        everything[w] = "It's \"Q\" #2 $x" if w.get("id") == "font" else "Hello World"
cases.append((everything, "every widget changed"))

kinds = {w.tag for w in items}
assert {"command", "select", "string", "boolean"} <= kinds, "the settings file lost a kind of widget: %s" % kinds
assert len(cases) >= 25, "only %d choices in the settings file" % len(cases)

work = tempfile.mkdtemp(prefix="orlivane-xml-")
stand_in_dir = os.path.join(work, "stand-in")
hack_dir = os.path.join(work, "hack")
os.makedirs(stand_in_dir)
os.makedirs(hack_dir)
words_file = os.path.join(work, "words")
with open(os.path.join(stand_in_dir, "orlivane"), "w") as f:
    f.write('#!/bin/sh\nprintf "%s\\0" "$@" > "$ORLIVANE_WORDS"\n')
os.chmod(os.path.join(stand_in_dir, "orlivane"), 0o755)
os.symlink(os.path.abspath(hack), os.path.join(hack_dir, "orlivane"))

HAIRY = set("*?$&!<>[];`'\\\"=")


def read_back(line):
    """The line as the daemon reads it back from ~/.xscreensaver: a
    backslash gives the character after it, but for \\n, \\r and \\t."""
    out, i = [], 0
    while i < len(line):
        if line[i] == "\\" and i + 1 < len(line):
            out.append({"n": "\n", "r": "\r", "t": "\t"}.get(line[i + 1], line[i + 1]))
            i += 2
        else:
            out.append(line[i])
            i += 1
    return "".join(out)


# Texts typed in the settings, and the word the program gets when the
# daemon runs the line it read back (HOME set to /home/ann).
daemon_samples = [
    ("Hello World", "Hello World"),
    ("$HOME", "/home/ann"),
    ("wow!", "wow!"),
    ('say "hi"', "say hi"),
    ("a\\b c", "ab c"),
    ("a`echo b`c", "abc"),
    ("it's 5", "it's 5"),
]


def daemon_argv(line):
    """How the daemon starts the line."""
    if any(c in HAIRY for c in line):
        return ["/bin/sh", "-c", "exec " + line]
    return [w for w in line.replace("\t", " ").split(" ") if w]


# --- a private X server -------------------------------------------------------
read_end, write_end = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset", "-br", "-screen", "0", "640x480x24"],
                        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.close(write_end)
number = b""
deadline = time.time() + 10
while not number.endswith(b"\n") and time.time() < deadline:
    chunk = os.read(read_end, 16)
    if not chunk:
        break
    number += chunk
os.close(read_end)
if not number.strip():
    xvfb.kill()
    sys.exit("FAILED: Xvfb did not start")
display = ":" + number.decode().strip()


def screen_pixels():
    """The root window as rows of (r, g, b)."""
    ppm = subprocess.run(["import", "-display", display, "-window", "root", "-depth", "8", "ppm:-"], capture_output=True).stdout
    # P6 header: magic, width, height, maximum, each after white space.
    fields, at = [], 0
    while len(fields) < 4:
        while ppm[at:at + 1].isspace():
            at += 1
        start = at
        while not ppm[at:at + 1].isspace():
            at += 1
        fields.append(ppm[start:at])
    width, height = int(fields[1]), int(fields[2])
    data = ppm[at + 1:]
    return width, height, data


def shows_dial():
    """The 640 x 480 clock: dialRadius 228 around (320, 240); the dial
    white in the band between the tick marks and the bezel (0.845 of the
    radius), the bezel's middle ring grey (0.93)."""
    import math
    try:
        width, height, data = screen_pixels()
    except (IndexError, ValueError):
        return False
    if len(data) < width * height * 3:
        return False

    def at(r, degrees):
        t = math.radians(degrees)
        x = int(320 + r * 228 * math.sin(t))
        y = int(240 - r * 228 * math.cos(t))
        i = (y * width + x) * 3
        return tuple(data[i:i + 3])

    # A hand may cross one or two of the points on the dial.
    white = sum(min(at(0.845, degrees)) >= 240 for degrees in range(0, 360, 45))
    if white < 6:
        return False
    for degrees in range(20, 360, 45):
        r, g, b = at(0.93, degrees)
        if not (40 <= r <= 200 and r == g == b):
            return False
    return True


# A connection of the test's own keeps the server from resetting between
# runs, and clears the root (black with -br) before each, so that a run
# never sees the dial of the one before.
xlib = ctypes.CDLL("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
connection = xlib.XOpenDisplay(display.encode())
if not connection:
    xvfb.kill()
    sys.exit("FAILED: cannot connect to the private Xvfb")


def black_screen():
    xlib.XClearWindow(connection, xlib.XDefaultRootWindow(connection))
    xlib.XSync(connection, 0)


failures = []
# The words of the lines the daemon reads back, through the stand-in.
text_widget = next(w for w in items if w.tag == "string" and w.get("id") == "text")
for typed, got in daemon_samples:
    line = read_back(command_line({text_widget: typed}))
    if os.path.exists(words_file):
        os.remove(words_file)
    env = dict(os.environ, PATH=stand_in_dir + os.pathsep + os.environ["PATH"], ORLIVANE_WORDS=words_file,
               HOME="/home/ann")
    subprocess.run(daemon_argv(line), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
    words = []
    if os.path.exists(words_file):
        with open(words_file, "rb") as f:
            words = [w.decode() for w in f.read().split(b"\0")[:-1]]
    want = expected_words({}) + [got if part == "%" else part for part in text_widget.get("arg").split()]
    if words != want:
        failures.append("read back, %r: %s\n    the program got %r, not %r" % (typed, line, words, want))
    else:
        print("ok: read back, %r: %s" % (typed, line))

# No settings file of the user running the test.
environment = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=os.path.join(work, "no-config"))
environment.pop("XSCREENSAVER_WINDOW", None)


def font_warning(choice):
    """The one warning a font that is not installed gives: an installed
    family is one that fc-list knows by that very name."""
    for w in items:
        if w.tag == "string" and w.get("id") == "font" and w in choice:
            family = dict(font_samples).get(choice[w], choice[w])
            installed = subprocess.run(["fc-list", "--format", "%{family}\n"], capture_output=True, text=True).stdout
            if any(family.lower() in (f.strip().lower() for f in line.split(",")) for line in installed.splitlines()):
                return ""
            drawn = subprocess.run(["fc-match", "-f", "%{family[0]}", family], capture_output=True, text=True).stdout
            return "orlivane: the font '%s' is not installed; the clock draws with '%s' instead" % (family, drawn)
    return ""

try:
    for choice, name in cases:
        line = command_line(choice)
        argv = daemon_argv(line)
        # The words the program gets.
        if os.path.exists(words_file):
            os.remove(words_file)
        env = dict(environment, PATH=stand_in_dir + os.pathsep + os.environ["PATH"], ORLIVANE_WORDS=words_file)
        subprocess.run(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
        got = []
        if os.path.exists(words_file):
            with open(words_file, "rb") as f:
                got = [w.decode() for w in f.read().split(b"\0")[:-1]]
        want = expected_words(choice)
        if got != want:
            failures.append("%s: %s\n    the program got %r, not %r" % (name, line, got, want))
            continue

        # The hack itself.
        black_screen()
        err_path = os.path.join(work, "err")
        with open(err_path, "wb") as err:
            env = dict(environment, PATH=hack_dir + os.pathsep + os.environ["PATH"])
            process = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=err)
        drawn = False
        deadline = time.time() + 8
        while time.time() < deadline and process.poll() is None:
            if shows_dial():
                drawn = True
                break
            time.sleep(0.2)
        time.sleep(0.3)
        still_running = process.poll() is None
        process.send_signal(signal.SIGTERM)
        try:
            code = process.wait(timeout=2)
            ended = True
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            ended = False
        with open(err_path, "rb") as f:
            warnings = f.read().decode(errors="replace").strip()
        problems = []
        if not drawn:
            problems.append("the root window shows no dial")
        if not still_running:
            problems.append("it ended by itself with exit code %s" % process.returncode)
        if not ended:
            problems.append("it did not end within 2 s of SIGTERM")
        elif still_running and code != -signal.SIGTERM:
            problems.append("SIGTERM ended it with exit code %s" % code)
        if warnings != font_warning(choice):
            problems.append("it warned: %r, not %r" % (warnings, font_warning(choice)))
        if problems:
            failures.append("%s: %s\n    %s" % (name, line, "; ".join(problems)))
        else:
            print("ok: %s: %s" % (name, line))
finally:
    xvfb.terminate()
    xvfb.wait()
    subprocess.run(["rm", "-rf", work])

if failures:
    print("FAILED:\n" + "\n".join(failures))
    sys.exit(1)
print("%d command lines of the settings file, each run as xscreensaver runs it, drew the clock" % len(cases))
