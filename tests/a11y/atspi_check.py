#!/usr/bin/python3
"""Drives the real program through AT-SPI, as a screen reader or a speech-control tool would.

Finds the Heapwright window on the AT-SPI desktop, picks "16K" in the size box and presses
the buttons through their AT-SPI actions, and after each step reads the statistics text and
the allocation list's entries and checks them against each other and against the blocks the
step must leave. Run inside run-with-atspi.sh under run-in-xvfb.sh:
    atspi_check.py PROGRAM
Exits 0 when every check holds, 1 on the first that does not, 77 when AT-SPI's Python
bindings are missing.
"""
import re
import subprocess
import sys
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("python3-pyatspi is not installed", file=sys.stderr)
    sys.exit(77)

HEAP_SIZE = 16 * 1024
REGION_HEADER = 28
BLOCK_HEADER = 12
WAIT_SECONDS = 10  # a bound for each step, never a pause: every wait ends as soon as it can


class CheckFailed(Exception):
    pass


def wait_for(what, probe):
    """Polls probe() until it gives something true; fails with `what` after the bound."""
    deadline = time.monotonic() + WAIT_SECONDS
    last = None
    while time.monotonic() < deadline:
        # Events arrive through the main loop: let them in between the polls.
        while GLib.MainContext.default().iteration(False):
            pass
        try:
            last = probe()
            if last:
                return last
        except Exception as error:  # the tree may change under a read; try again
            last = error
        time.sleep(0.05)
    raise CheckFailed(f"{what} (last seen: {last!r})")


def fresh(accessible):
    """Children and texts as the program has them now, not as AT-SPI cached them."""
    clear = getattr(accessible, "clear_cache", None)
    if clear:
        clear()
    return accessible


def find(root, role, name):
    return pyatspi.findDescendant(root, lambda a: a is not None and a.getRole() == role and a.name == name)


def actions(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return {}
    return {action.getName(i): i for i in range(action.nActions)}


def do_action(accessible, name):
    index = wait_for(f"{accessible.name!r} offers {name!r}", lambda: actions(fresh(accessible)).get(name, -1) + 1) - 1
    accessible.queryAction().doAction(index)


def rows(table):
    """The cells of a table's rows, through its table interface (its children include the
    header cells)."""
    cells = fresh(table).queryTable()
    return [cells.getAccessibleAt(row, 0) for row in range(cells.nRows)]


def list_entries(allocation_list):
    """(address, size, requested, state) of every entry, from the names AT-SPI gives."""
    entries = []
    for child in rows(allocation_list):
        fields = child.name.split()
        if len(fields) != 4:
            raise CheckFailed(f"unexpected entry text {child.name!r}")
        entries.append((fields[0], int(fields[1]), int(fields[2]), fields[3]))
    return entries


def statistics(text):
    body = fresh(text).queryText()
    content = body.getText(0, body.characterCount)
    numbers = [int(n) for n in re.findall(r"-?\d+", content)]
    return content, numbers


def expected_statistics(entries):
    allocated = [e for e in entries if e[2] != 0]
    free = [e for e in entries if e[2] == 0]
    allocated_bytes = sum(e[2] for e in allocated)
    allocated_size = sum(e[1] for e in allocated)
    free_bytes = sum(e[1] for e in free)
    return [len(allocated), allocated_bytes, allocated_size, len(free), free_bytes,
            len(entries), allocated_bytes + free_bytes, allocated_size + free_bytes,
            HEAP_SIZE - free_bytes - allocated_size, allocated_size - allocated_bytes]


def check_step(step, window, blocks):
    """The list shows exactly `blocks` as (size, requested), and the statistics agree."""
    allocation_list = find(window, pyatspi.ROLE_TABLE, "Allocation list")
    stats_text = find(window, pyatspi.ROLE_TEXT, "Heap statistics")

    def listed():
        entries = list_entries(allocation_list)
        # Wrapped, so that an empty list is a result too.
        return (entries,) if [(e[1], e[2]) for e in entries] == blocks else None

    (entries,) = wait_for(f"{step}: the allocation list shows {blocks}", listed)
    for address, size, requested, state in entries:
        if state != ("Allocated" if requested else "Free") or not re.fullmatch(r"[0-9A-F]{16}", address):
            raise CheckFailed(f"{step}: entry {address} {size} {requested} {state}")
    if not blocks:
        wait_for(f"{step}: the statistics text is emptied", lambda: statistics(stats_text)[0] == "")
        print(f"ok {step}: no blocks, no statistics")
        return
    want = expected_statistics(entries)
    content, _ = wait_for(f"{step}: the statistics read {want}",
                          lambda: (lambda s: s if s[1] == want else None)(statistics(stats_text)))
    if want[8] != REGION_HEADER + BLOCK_HEADER * len(entries):
        raise CheckFailed(f"{step}: overhead {want[8]} is not the headers' bytes")
    print(f"ok {step}: {blocks}; statistics {want}")


class FocusListener:
    """The object that AT-SPI last said has the focus."""

    def __init__(self):
        self.focused = None
        pyatspi.Registry.registerEventListener(self.on_focus, "focus:")

    def on_focus(self, event):
        self.focused = (event.source.getRole(), event.source.name) if event.source else None


def check_focus_follows_entry(window, listener):
    """Clicking the selected entry takes a reader's focus to it, not only to the list."""
    allocation_list = find(window, pyatspi.ROLE_TABLE, "Allocation list")
    selected = [cell for cell in rows(allocation_list) if cell.getState().contains(pyatspi.STATE_SELECTED)]
    if len(selected) != 1:
        raise CheckFailed(f"selected entries {[cell.name for cell in selected]}")
    # A table offers no focus action: the reader clicks the entry, as its mouse routing does.
    box = selected[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2, "b1c")
    selected = [selected[0].name]
    want = (pyatspi.ROLE_TABLE_CELL, selected[0])
    wait_for(f"the focus is reported on the entry {selected[0]!r}", lambda: listener.focused == want)
    print(f"ok the focus is on {selected[0]!r}")


def find_window(program):
    def window():
        for app in pyatspi.Registry.getDesktop(0):
            if app is None:
                continue
            for top in app:
                if top is not None and top.name == "Heapwright":
                    return top
        if program.poll() is not None:
            raise SystemExit(f"the program ended with {program.returncode} before its window appeared")
        return None
    return wait_for("the Heapwright window on the AT-SPI desktop", window)


def run(program):
    listener = FocusListener()
    window = find_window(program)
    size_box = find(window, pyatspi.ROLE_COMBO_BOX, "Heap size")
    if size_box is None:
        raise CheckFailed("no combo box named 'Heap size'")
    create = find(window, pyatspi.ROLE_PUSH_BUTTON, "CreateMyHeap")
    if "Press" in actions(create):
        raise CheckFailed("CreateMyHeap can be pressed before a size is chosen")

    sixteen = find(size_box, pyatspi.ROLE_LIST_ITEM, "16K")
    do_action(sixteen, "Toggle")
    # Qt names a closed combo box on Linux by its current entry; its label is a relation.
    wait_for("the size box shows 16K", lambda: fresh(size_box).name == "16K")
    labels = [target.name for relation in size_box.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
    if labels != ["Heap size"]:
        raise CheckFailed(f"the size box is labelled by {labels}")
    print("ok the size box is at 16K, labelled 'Heap size'")

    first = HEAP_SIZE - REGION_HEADER - BLOCK_HEADER
    steps = [
        ("CreateMyHeap", [(first, 0)]),
        ("1K", [(1024, 1024), (first - 1024 - BLOCK_HEADER, 0)]),
        ("4K", [(1024, 1024), (4096, 4096), (first - 1024 - 4096 - 2 * BLOCK_HEADER, 0)]),
        # Free takes the selected block: the one just allocated.
        ("Free", [(1024, 1024), (4096, 0), (first - 1024 - 4096 - 2 * BLOCK_HEADER, 0)]),
        ("CoalesceMyHeap", [(1024, 1024), (first - 1024 - BLOCK_HEADER, 0)]),
        ("FreeMyHeap", []),
    ]
    for button, blocks in steps:
        do_action(find(window, pyatspi.ROLE_PUSH_BUTTON, button), "Press")
        check_step(button, window, blocks)
        if button == "4K":
            check_focus_follows_entry(window, listener)


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    program = subprocess.Popen([sys.argv[1]])
    try:
        run(program)
    except CheckFailed as failure:
        print(f"FAIL {failure}", file=sys.stderr)
        return 1
    finally:
        program.terminate()
        try:
            program.wait(timeout=5)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
