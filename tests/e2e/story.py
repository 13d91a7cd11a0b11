#!/usr/bin/env python3
"""Heapwright used as a person uses it, through the X server only.

Installs the build into a staging folder with `cmake --install`, starts the installed program
in the current X display (run-in-xvfb.sh gives one with a window manager) and drives it with
xdotool: clicks on the controls where they lie, the size box and the menus with the keyboard,
file dialogs by typing a path. The story: record, make a heap, allocate with several buttons,
free from the list and from the map's popup menu, coalesce, save the script, clear it, load it
back with a capture line added on disk, play it, save the log; then every button not used yet:
Clear Log, Record and Size, 16K, 32K, 64K and 1K*1, Capture, FreeMyHeap, and save the log and the
script again; exit. Then the files themselves are checked: the log's messages in order, the
script's bytes, the captures as images.

  story.py --build BUILD_DIR --geometry CONTROL_GEOMETRY_PROGRAM --artifacts DIR [--program PATH]

With --program the story drives that program (for example the one a package installed into
/usr/bin) instead of a staged install of the build.
"""

import argparse
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import time

RUN_SECONDS = 90  # the whole story, install included
HEAP_SIZE = 65536
HEAP_SIZE_INDEX = 6  # 1K, 2K, 4K, 8K, 16K, 32K, 64K in the size box
BLOCK_HEADER = 12
FIRST_DATA = 28 + BLOCK_HEADER  # region header, then the first block's header

# Map colours as the window draws them.
HEAP_AREA = "#80FF80"
ALLOCATED = "#FFC0C0"
FREE = "#C0C0FF"
FREE_SELECTED = "#8080FF"

# Object names of the main window's controls.
CREATE, FREE_HEAP, COALESCE = "createHeapButton", "freeHeapButton", "coalesceButton"
FREE_BUTTON, RECORD, MAP = "freeBlockButton", "recordBox", "memoryMap"
CLEAR_LOG, SMALL_ALLOC, SIZE, CAPTURE = "clearLogButton", "smallAllocButton", "sizeButton", "captureButton"
ALLOC_BUTTONS = {1024 << i: f"alloc{1 << i}KButton" for i in range(7)}
EDGE = 2  # the 3-D border kept between the panes


class Failure(Exception):
    pass


deadline = time.monotonic() + RUN_SECONDS
current_step = "starting"


def remaining():
    left = deadline - time.monotonic()
    if left <= 0:
        raise Failure(f"the story took longer than {RUN_SECONDS} s")
    return left


def step(what):
    global current_step
    current_step = what
    print(f"-- {what}", flush=True)


def run(*command, timeout=10, env=None):
    """Runs a command to its end and returns its standard output; a failure is a Failure."""
    try:
        done = subprocess.run(command, capture_output=True, text=True, env=env,
                              timeout=min(timeout, remaining()))
    except subprocess.TimeoutExpired:
        raise Failure(f"{command[0]} did not finish in time: {' '.join(command)}") from None
    except OSError as error:
        raise Failure(f"{command[0]} could not be run: {error}") from None
    if done.returncode != 0:
        raise Failure(f"{' '.join(command)} ended with {done.returncode}: {done.stderr.strip()}")
    return done.stdout


def wait_until(what, probe, timeout=10.0, interval=0.02):
    """Polls probe() until it returns something true and returns that; fails after timeout."""
    end = time.monotonic() + min(timeout, remaining())
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() >= end:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(interval)


class Program:
    """The running program and what the X server knows of its windows."""

    def __init__(self, binary, geometry_program, artifacts, scratch):
        self.artifacts = artifacts
        self.scratch = scratch
        self.layout = self._read_layout(geometry_program)
        # Its output goes to a file, where it can neither block the program nor get lost.
        self.output_path = os.path.join(scratch, "program-output.txt")
        with open(self.output_path, "wb") as output:
            self.process = subprocess.Popen([binary], stdout=output, stderr=subprocess.STDOUT)
        try:
            self._wait_for_main_window()
        except BaseException:
            self.end()
            raise

    def _wait_for_main_window(self):
        self.window = self.find_window(r"^Heapwright$", "the main window")
        # The manager has taken the window over once it has given it frame extents; clicks
        # before that may land while it is still placing the window.
        wait_until("the window manager to frame the window", self.frame_extents)
        run("xdotool", "windowactivate", "--sync", self.window)
        # The positions hold only if the program lays its window out as the helper did.
        expected = tuple(self.layout["window"])
        if self.size() != expected:
            raise Failure(f"the window is {self.size()}, the control layout was made for {expected}")

    @staticmethod
    def _read_layout(geometry_program):
        layout = {"controls": {}}
        for line in run(geometry_program).splitlines():
            fields = line.split()
            if fields[0] == "control":
                layout["controls"][fields[1]] = [int(v) for v in fields[2:]]
            else:
                layout[fields[0]] = [int(v) for v in fields[1:]]
        return layout

    def alive(self):
        return self.process.poll() is None

    def _search(self, name):
        """The program's visible X windows whose name matches; search finds none as a failure."""
        done = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid),
                               "--name", name], capture_output=True, text=True, timeout=remaining())
        return done.stdout.split()

    def windows(self):
        """The program's visible X windows."""
        return set(self._search(""))

    def find_window(self, name, what, timeout=15.0):
        def probe():
            if not self.alive():
                raise Failure(f"the program ended (status {self.process.returncode}) while waiting for {what}: "
                              f"{self.output()}")
            found = self._search(name)
            return found[0] if found else None
        return wait_until(what, probe, timeout)

    def wait_window_gone(self, window, what):
        wait_until(what, lambda: window not in self.windows())

    def output(self):
        with open(self.output_path, errors="replace") as output:
            return output.read().strip()

    def frame_extents(self):
        text = run("xprop", "-id", self.window, "_NET_FRAME_EXTENTS")
        found = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", text)
        return tuple(int(v) for v in found.groups()) if found else None

    def size(self):
        text = run("xwininfo", "-id", self.window)
        return (int(re.search(r"^\s*Width: (\d+)", text, re.M).group(1)),
                int(re.search(r"^\s*Height: (\d+)", text, re.M).group(1)))

    def outer_size(self):
        left, right, top, bottom = self.frame_extents()
        width, height = self.size()
        return width + left + right, height + top + bottom

    # Input, as a person gives it.

    def click(self, x, y, button=1):
        run("xdotool", "mousemove", "--window", self.window, "--sync", str(x), str(y), "click", str(button))

    def click_control(self, control):
        x, y, width, height = self.layout["controls"][control]
        self.click(x + width // 2, y + height // 2)

    def keys(self, *keys):
        run("xdotool", "key", "--delay", "30", *keys)

    def type_text(self, text):
        run("xdotool", "type", "--delay", "5", text, timeout=30)

    def menu(self, popup_key, item_keys):
        """Opens a menu of the menu bar by its mnemonic and chooses an item with the keyboard;
        returns the menu's windows."""
        # Keys go to the window that has the focus; after a dialog the manager gives it back later.
        wait_until("the main window to have the keyboard focus",
                   lambda: run("xdotool", "getwindowfocus").strip() == self.window)
        before = self.windows()
        self.keys(f"alt+{popup_key}")
        try:
            opened = wait_until(f"the menu of Alt+{popup_key} to open", lambda: self.windows() - before, timeout=5.0)
        except Failure:
            # Right after a dialog closes, the window manager and the toolkit may still be handing
            # the focus back when the first press arrives, and it is lost; a person presses again.
            # A window that never takes the keys fails below.
            print(f"the menu of Alt+{popup_key} did not open at the first press; pressing again", file=sys.stderr)
            self.screenshot(f"e2e-menu-{popup_key}-first-press.png")
            self.keys(f"alt+{popup_key}")
            opened = wait_until(f"the menu of Alt+{popup_key} to open", lambda: self.windows() - before)
        self.keys(*item_keys)
        return opened

    def file_dialog(self, title, path):
        """Answers the file dialog that the last action opened by typing the path into its name box."""
        dialog = self.find_window(title, f"the file dialog '{title}'")
        run("xdotool", "windowactivate", "--sync", dialog)
        # Select whatever the name box holds, so the typed path replaces it.
        self.keys("ctrl+a")
        self.type_text(path)
        self.keys("Return")
        self.wait_window_gone(dialog, f"the file dialog '{title}' to close")

    # What the window shows.

    def screenshot(self, name):
        path = os.path.join(self.artifacts, name)
        run("import", "-window", self.window, path)
        return path

    def map_rect(self):
        """The memory map pane in window pixels: its left edge is the layout table's, its height half
        the client height less the borders, and it reaches the right and bottom edges of the
        client area, above the legend and the status bar."""
        width, height = self.size()
        menubar = self.layout["menubar"][0]
        below = self.layout["below"][0]
        client_height = height - menubar - below
        half = (client_height - 4 * EDGE) // 2
        left = self.layout["controls"][MAP][0]
        return left, height - below - half, width - left, half

    def map_pixels(self, image, colour):
        """Pixels of the given colour inside the map pane of a window image, in reading order."""
        left, top, width, height = self.map_rect()
        text = run("convert", image, "-crop", f"{width}x{height}+{left}+{top}", "+repage", "txt:-")
        found = []
        for line in text.splitlines():
            match = re.match(r"(\d+),(\d+):.*(#[0-9A-F]{6})", line)
            if match and match.group(3) == colour:
                found.append((int(match.group(1)) + left, int(match.group(2)) + top))
        return sorted(found, key=lambda p: (p[1], p[0]))

    def wait_map_shows_maybe(self, colour):
        """The map's pixels of the colour in a picture taken now; none when it does not show it."""
        shot = os.path.join(self.scratch, "probe.png")
        run("import", "-window", self.window, shot)
        return self.map_pixels(shot, colour)

    def wait_map_shows(self, colour, what):
        """Waits until the map has been painted with the colour (a block state or the heap area)."""
        shot = os.path.join(self.scratch, "probe.png")
        def probe():
            run("import", "-window", self.window, shot)
            return self.map_pixels(shot, colour)
        return wait_until(what, probe)

    def report(self):
        """What the program shows at a failure: its windows by name, and a picture of the screen."""
        print(f"the program's output: {self.output()!r}", file=sys.stderr)
        if not self.alive():
            print(f"the program has ended with status {self.process.returncode}", file=sys.stderr)
            return
        for window in sorted(self.windows()):
            done = subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True, timeout=5)
            print(f"window {window}: {done.stdout.strip()!r}", file=sys.stderr)
        path = os.path.join(self.artifacts, "e2e-failure.png")
        subprocess.run(["import", "-window", "root", path], capture_output=True, timeout=10)
        print(f"the screen at the failure: {path}", file=sys.stderr)

    def end(self):
        if self.alive():
            self.process.kill()
        self.process.wait(timeout=10)


def install(build, stage):
    step(f"installing into {stage}")
    shutil.rmtree(stage, ignore_errors=True)
    env = dict(os.environ, DESTDIR=stage)
    run("cmake", "--install", build, "--prefix", "/usr", env=env, timeout=60)
    binary = os.path.join(stage, "usr", "bin", "heapwright")
    if not os.access(binary, os.X_OK):
        raise Failure(f"the install gave no program at {binary}")
    return binary


def last_heap(path):
    """The address of the heap that the log file names as created last."""
    with open(path, "rb") as file:
        found = re.findall(rb"Created heap size \d+, @ ([0-9A-F]{16})", file.read())
    if not found:
        raise Failure(f"{path} names no created heap")
    return int(found[-1], 16)


def masked_log(path, heap=None):
    """The log's lines with the sequence number kept and the thread id and time taken out;
    addresses become offsets from the heap created last before them (at first `heap`)."""
    with open(path, "rb") as file:
        data = file.read()
    if not data.endswith(b"\r\n"):
        raise Failure(f"{path} does not end in CR LF")
    lines = data[:-2].split(b"\r\n")
    result = []
    for raw in lines:
        line = raw.decode("ascii")
        match = re.fullmatch(r"(\d{3,})\|      [0-9a-f]{8} \d\d:\d\d:\d\d  (.*)", line)
        if not match:
            raise Failure(f"log line in an unexpected form: {line!r}")
        text = match.group(2)
        created = re.fullmatch(r"Created heap size \d+, @ ([0-9A-F]{16})", text)
        if created:
            heap = int(created.group(1), 16)

        def offset(address):
            value = int(address.group(0), 16)
            return "HEAP" if value == heap else f"HEAP+{value - heap}"
        result.append(f"{match.group(1)}| {re.sub(r'[0-9A-F]{16}', offset, text)}")
    return result


def operations_log(first_sequence):
    """What the heap operations of the story log, from the given sequence number on."""
    # Each block's data follows the previous block's data and the next header.
    a1 = FIRST_DATA
    a2 = a1 + 4096 + BLOCK_HEADER
    a3 = a2 + 1024 + BLOCK_HEADER
    a4 = a3 + 8192 + BLOCK_HEADER
    texts = [
        f"Created heap size {HEAP_SIZE}, @ HEAP",
        f"Allocated 4096 @ HEAP+{a1}",
        f"Allocated 1024 @ HEAP+{a2}",
        f"Allocated 8192 @ HEAP+{a3}",
        f"Allocated 2048 @ HEAP+{a4}",
        f"Freed 1024 @ HEAP+{a2}",
        f"Freed 4096 @ HEAP+{a1}",
        "Coalesced heap",
    ]
    return [f"{first_sequence + i:03d}| {text}" for i, text in enumerate(texts)]


def bmp_header(path):
    """The capture's headers as the file states them; a Failure when they do not describe the
    file: a 54-byte header, 32 bits per pixel, rows top first, nothing after the pixels."""
    with open(path, "rb") as file:
        data = file.read()
    if len(data) < 54 or data[:2] != b"BM":
        raise Failure(f"{path} is not a BMP file ({len(data)} bytes)")
    file_size, offset, info_size, width, height, planes, bits, compression, image_size = \
        struct.unpack_from("<I4xIIiiHHII", data, 2)
    header = {"file size": file_size, "width": width, "height": height, "bits": bits, "image size": image_size}
    if (len(data), offset, info_size, planes, bits, compression) != (file_size, 54, 40, 1, 32, 0) \
            or height >= 0 or image_size != width * 4 * -height or file_size != 54 + image_size:
        raise Failure(f"{path} of {len(data)} bytes has the headers {header}")
    return header


def pixel(image, x, y):
    """The colour of one pixel of an image file, as #RRGGBB."""
    text = run("convert", image, "-alpha", "off", "-crop", f"1x1+{x}+{y}", "+repage", "txt:-")
    return re.search(r"#([0-9A-F]{6})", text).group(0)


def compare_lines(what, expected, actual):
    if expected != actual:
        rows = [f"  {'expected':<72} actual"]
        for i in range(max(len(expected), len(actual))):
            e = expected[i] if i < len(expected) else "(none)"
            a = actual[i] if i < len(actual) else "(none)"
            rows.append(f"{'  ' if e == a else '! '}{e:<72} {a}")
        raise Failure(f"{what} differs:\n" + "\n".join(rows))


def story(args):
    artifacts = args.artifacts
    os.makedirs(artifacts, exist_ok=True)
    work = os.path.join(args.build, "e2e-work")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    script_path = os.path.join(work, "story.script")
    capture_path = os.path.join(work, "played.bmp")
    log_path = os.path.join(work, "story.log")
    button_capture_path = os.path.join(work, "button.bmp")
    buttons_log_path = os.path.join(work, "buttons.log")
    buttons_script_path = os.path.join(work, "buttons.script")

    binary = args.program or install(args.build, os.path.join(args.build, "e2e-stage"))
    step("starting the installed program")
    program = Program(binary, args.geometry, artifacts, work)
    try:
        step("ticking Record")
        program.click_control(RECORD)

        step("picking 64K in the size box with the keyboard and creating the heap")
        # The box starts with nothing selected: the first Down picks 1K.
        program.keys("alt+h", *["Down"] * (HEAP_SIZE_INDEX + 1))
        program.click_control(CREATE)
        program.wait_map_shows(HEAP_AREA, "the map to show the new heap")
        program.screenshot("e2e-1-heap-made.png")

        step("allocating 4K, 1K, 8K and 2K with their buttons")
        for size in (4096, 1024, 8192, 2048):
            program.click_control(ALLOC_BUTTONS[size])

        step("freeing the 1K block from the list: its row, then Free")
        rows_left, rows_top, row_height = program.layout["listrows"]
        program.click(rows_left + 20, rows_top + row_height + row_height // 2)
        program.click_control(FREE_BUTTON)
        program.wait_map_shows(FREE_SELECTED, "the map to show the freed block selected")

        step("freeing the first allocated block from the map's popup menu")
        first = program.wait_map_shows(ALLOCATED, "the map to show allocated blocks")[0]
        before = program.windows()
        program.click(first[0], first[1], button=3)
        wait_until("the map's popup menu", lambda: program.windows() - before)
        program.keys("f")
        # The 4K block at the start of the heap becomes free and selected.
        wait_until("the map to show the block freed from the popup menu as free and selected",
                   lambda: first in program.wait_map_shows(FREE_SELECTED, "a selected free block"))
        program.screenshot("e2e-2-after-frees.png")

        step("coalescing")
        program.click_control(COALESCE)

        step("saving the script")
        program.menu("s", ["s"])
        program.file_dialog(r"^Save As", script_path)
        expected_script = b"create 65536\r\nalloc 4096\r\nalloc 1024\r\nalloc 8192\r\nalloc 2048\r\nfree 1\r\nfree 0\r\ncoalesce\r\n"
        wait_until("the script file", lambda: os.path.exists(script_path) and os.path.getsize(script_path) > 0)
        with open(script_path, "rb") as file:
            saved = file.read()
        if saved != expected_script:
            raise Failure(f"the saved script is {saved!r}, expected {expected_script!r}")

        step("clearing the script; Play is greyed then, so choosing it leaves the menu open")
        program.menu("s", ["c"])
        # Had the script stayed, it would play now and its operations would show in the log.
        opened = program.menu("s", ["p"])
        program.keys("Escape")
        wait_until("the Script menu to close", lambda: not program.windows() & opened)

        step("adding a capture line to the script file on disk")
        with open(script_path, "ab") as file:
            file.write(f'capture "{capture_path}"\r\n'.encode("ascii"))

        step("loading the script")
        program.menu("s", ["l"])
        program.file_dialog(r"^Open", script_path)

        step("playing the script")
        program.menu("s", ["p"])
        wait_until("the capture file", lambda: os.path.exists(capture_path) and os.path.getsize(capture_path) > 54,
                   timeout=20)
        outer = program.outer_size()
        frame_left, _, frame_top, _ = program.frame_extents()
        map_left, map_top, map_width, map_height = program.map_rect()
        played_shot = program.screenshot("e2e-3-after-playing.png")

        step("saving the log")
        program.menu("f", ["Return"])
        program.file_dialog(r"^Save Log File As", log_path)
        wait_until("the log file", lambda: os.path.exists(log_path) and os.path.getsize(log_path) > 0)

        step("clearing the log with Clear Log")
        # The second log shows that it went: it begins with what follows.
        program.click_control(CLEAR_LOG)

        step("ticking Record again (loading unticked it) and recording the window's size with Size")
        program.click_control(RECORD)
        program.click_control(SIZE)
        size_outer = program.outer_size()

        step("allocating 16K, 32K, 64K (which does not fit any more) and 1K*1 with their buttons")
        for control in (ALLOC_BUTTONS[16384], ALLOC_BUTTONS[32768], ALLOC_BUTTONS[65536], SMALL_ALLOC):
            program.click_control(control)
        program.screenshot("e2e-4-after-every-button.png")

        step("capturing the window with Capture")
        program.click_control(CAPTURE)
        program.file_dialog(r"^Save As", button_capture_path)
        wait_until("the Capture button's file", lambda: os.path.exists(button_capture_path)
                   and os.path.getsize(button_capture_path) > 54)

        step("releasing the heap with FreeMyHeap")
        program.click_control(FREE_HEAP)
        # Without a heap the map shows only its background: the heap area has gone.
        wait_until("the map to show no heap", lambda: not program.wait_map_shows_maybe(HEAP_AREA))

        step("saving the log and the script once more")
        program.menu("f", ["Return"])
        program.file_dialog(r"^Save Log File As", buttons_log_path)
        wait_until("the second log file", lambda: os.path.exists(buttons_log_path) and os.path.getsize(buttons_log_path) > 0)
        program.menu("s", ["s"])
        program.file_dialog(r"^Save As", buttons_script_path)
        wait_until("the second script file",
                   lambda: os.path.exists(buttons_script_path) and os.path.getsize(buttons_script_path) > 0)

        step("ending the program with File, Exit")
        program.menu("f", ["x"])
        status = program.process.wait(timeout=remaining())
        if status != 0:
            raise Failure(f"the program ended with status {status}")
    except Failure:
        print(f"the story failed while {current_step}; what the program showed then:", file=sys.stderr)
        program.report()
        raise
    finally:
        program.end()

    step("checking the log file")
    actual = masked_log(log_path)
    expected = operations_log(0)
    expected += [f'008| Saving script file "{script_path}"', "009| Loading script file",
                 "010| Heap has been freed, storage returned to operating system"]
    expected += operations_log(11)
    expected += [f'019| Wrote capture file "{capture_path}"']
    compare_lines("the saved log", expected, actual)

    step("checking what the remaining buttons did, by the second log and script")
    # The heap was made by the played script, before the log was cleared.
    actual = [line.split("| ", 1)[1] for line in masked_log(buttons_log_path, last_heap(log_path))]
    rest = FIRST_DATA + 4096 + 1024 + 8192 + 2048 + 4 * BLOCK_HEADER  # the free rest after the played script
    # 1K*1 fills the free block of the first two and what 16K and 32K left of the rest, short of
    # 1024 blocks.
    patterns = [re.escape(f"Allocated 16384 @ HEAP+{rest}"),
                re.escape(f"Allocated 32768 @ HEAP+{rest + 16384 + BLOCK_HEADER}"),
                re.escape("Failed to allocate block of size 65536"),
                r"Allocation of small quantity 1 worked, \d+ allocations",
                r"Allocation of small quantity 1 failed, \d+ allocations remaining",
                re.escape(f'Wrote capture file "{button_capture_path}"'),
                re.escape("Heap has been freed, storage returned to operating system")]
    matched = [patterns[i] if i < len(patterns) and re.fullmatch(patterns[i], text) else text
               for i, text in enumerate(actual)]
    compare_lines("the log after Clear Log", patterns, matched)
    with open(buttons_script_path, "rb") as file:
        script = file.read()
    added = (f"size {size_outer[0]}, {size_outer[1]}\r\nalloc 16384\r\nalloc 32768\r\nalloc 65536\r\n"
             f'alloc1k 1\r\ncapture "{button_capture_path}"\r\ndestroy\r\n').encode("ascii")
    loaded = expected_script + f'capture "{capture_path}"\r\n'.encode("ascii")
    if script != loaded + added:
        raise Failure(f"the second script is {script!r}, expected {loaded + added!r}")
    button_header = bmp_header(button_capture_path)
    if (button_header["width"], -button_header["height"]) != size_outer:
        raise Failure(f"the Capture button's file is {button_header}, the window's outer size {size_outer}")

    step("checking the capture")
    header = bmp_header(capture_path)
    size = run("identify", "-format", "%w %h", capture_path).split()
    if (int(size[0]), int(size[1])) != outer:
        raise Failure(f"the capture is {size[0]}x{size[1]} (its header: {header}), "
                      f"the window's outer size {outer[0]}x{outer[1]}")
    # The played heap: block 0 (the 4K and 1K blocks freed and merged) fills the first row of the
    # map, free like the rest of
    # the heap ends in its last row (rows of 10 pixels inside the map's one-pixel frame). The
    # points lie clear of the labels and the outlines.
    row0 = (map_left + map_width * 3 // 4, map_top + 6)
    last_rows = (map_height - 2) // 10
    last = (map_left + map_width - 6, map_top + 1 + last_rows * 10 - 5)
    for what, (x, y), colour in (("block 0", row0, FREE), ("the free rest", last, FREE)):
        for image, dx, dy in ((played_shot, 0, 0), (capture_path, frame_left, frame_top)):
            seen = pixel(image, x + dx, y + dy)
            if seen != colour:
                raise Failure(f"{image} shows {what} at ({x + dx}, {y + dy}) as {seen}, expected {colour}")
    # The capture holds the window as the screen showed it: its map is the screenshot's map.
    crop = f"{map_width}x{map_height}+{map_left}+{map_top}"
    framed = f"{map_width}x{map_height}+{map_left + frame_left}+{map_top + frame_top}"
    screen_map, captured_map = os.path.join(work, "screen-map.png"), os.path.join(work, "captured-map.png")
    run("convert", played_shot, "-alpha", "off", "-crop", crop, "+repage", screen_map)
    run("convert", capture_path, "-alpha", "off", "-crop", framed, "+repage", captured_map)
    done = subprocess.run(["compare", "-metric", "AE", screen_map, captured_map, "null:"],
                          capture_output=True, text=True, timeout=remaining())
    if done.returncode != 0:
        raise Failure(f"the capture's map differs from the screen's in {done.stderr.strip()} pixels")
    print("all checks passed")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--geometry", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--program", help="an installed program to drive instead of a staged install")
    args = parser.parse_args()
    # Paths are typed into file dialogs and written into the script: absolute, so that neither
    # depends on the folder a dialog starts in.
    args.build, args.artifacts = os.path.abspath(args.build), os.path.abspath(args.artifacts)
    # Stopped from outside (a test timeout), it still ends the program it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAIL: stopped from outside while " + current_step))
    try:
        story(args)
    except Failure as failure:
        print(f"FAIL while {current_step}: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
