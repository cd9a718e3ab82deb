#!/usr/bin/python3
# The real program driven once through the accessibility bus, as a screen
# reader drives it: it finds the controls by role and name, acts through
# their actions and listens to the events the program sends. (The settings
# behind the password are left to the QtTest tests.)
#
#   a11y_bus.py PROGRAM SOURCE_DIR
#
# Run as it is, it starts itself again under xvfb-run and a private D-Bus
# session (the accessibility bus is started by the session on demand). It
# exits 77 (skipped) with the reason where no display or bus can be had.
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
INNER = "KX_A11Y_INNER"


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(SKIP)


def outer():
    for tool in ("xvfb-run", "dbus-run-session"):
        if not shutil.which(tool):
            skip(tool + " is not installed")
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        skip("the accessibility bus launcher (at-spi2-core) is not installed")
    env = dict(os.environ, **{INNER: "1"})
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    env.pop("QT_QPA_PLATFORM", None)  # a real X display for the bridge
    cmd = ["xvfb-run", "-a", "dbus-run-session", "--", sys.executable] + sys.argv
    sys.exit(subprocess.run(cmd, env=env).returncode)


if not os.environ.get(INNER):
    outer()

try:
    import pyatspi
    from gi.repository import GLib
except ImportError as e:
    skip("python3-pyatspi is not usable: %s" % e)

program, source = sys.argv[1], sys.argv[2]
failures = []
events = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def pump(seconds):
    ctx = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while ctx.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(pred, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        pump(0.1)
        try:
            found = pred()
        except Exception:
            found = None
        if found:
            return found
    return None


def on_event(e):
    try:
        parent = e.source.parent
        events.append((e.type, e.source.getRoleName(), e.source.name, e.detail1,
                       parent.getRoleName() if parent else "", parent.name if parent else ""))
    except Exception:
        pass


def find(node, pred):
    try:
        if pred(node):
            return node
        for child in node:
            if child is not None:
                hit = find(child, pred)
                if hit:
                    return hit
    except Exception:
        pass
    return None


def by(role, name=None):
    return lambda o: o.getRoleName() == role and (name is None or o.name == name)


def states(o):
    return set(o.getState().getStates())


def act(o, name):
    a = o.queryAction()
    for i in range(a.nActions):
        if a.getName(i) == name:
            return a.doAction(i)
    raise AssertionError("%s %r has no action %s" % (o.getRoleName(), o.name, name))


# Key codes of the X server's standard keyboard.
ESCAPE, F2, F10, SHIFT = 9, 68, 76, 50


def key(code, shift=False):
    if shift:
        pyatspi.Registry.generateKeyboardEvent(SHIFT, None, pyatspi.KEY_PRESS)
    pyatspi.Registry.generateKeyboardEvent(code, None, pyatspi.KEY_PRESSRELEASE)
    if shift:
        pyatspi.Registry.generateKeyboardEvent(SHIFT, None, pyatspi.KEY_RELEASE)


def focus_event(role, parent_role=None, parent_name=None):
    for (etype, r, name, d1, prole, pname) in events:
        if etype.startswith("object:state-changed:focused") and d1 == 1 and r == role and \
                (parent_role is None or prole == parent_role) and \
                (parent_name is None or pname == parent_name):
            return name
    return None


# The program in a folder of its own, in English, with a small project.
root = tempfile.mkdtemp(prefix="kx-a11y-")
app_dir = os.path.join(root, "app")
os.makedirs(os.path.join(app_dir, "Language"))
exe = os.path.join(app_dir, os.path.basename(program))
shutil.copy(program, exe)
shutil.copy(os.path.join(source, "Language", "English.dll"), os.path.join(app_dir, "Language"))
with open(exe + ".ini", "w") as f:
    f.write("[App]\nLANG=1033\n")
project = os.path.join(root, "shop.gsmprj")
shutil.copy(os.path.join(source, "tests", "data", "preview-project.gsmprj"), project)

try:
    pyatspi.Registry.getDesktop(0).childCount
except Exception as e:
    skip("no accessibility bus: %s" % e)
for t in ("object:state-changed:focused", "object:state-changed:checked",
          "object:state-changed:showing"):
    pyatspi.Registry.registerEventListener(on_event, t)

env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_DATA_HOME=root + "/data",
           XDG_CONFIG_HOME=root + "/config")
proc = subprocess.Popen([exe, project], env=env, cwd=root)
try:
    app = wait_for(lambda: find(pyatspi.Registry.getDesktop(0),
                                lambda o: o.getRoleName() == "application" and
                                o.name.startswith("KX_GSM") and o.childCount > 0), 30)
    if not app:
        # The bus answered (the desktop was read above): a program that
        # never shows on it is a failure, not a missing bus.
        print("FAIL the program never showed on the accessibility bus (exit status %s)"
              % proc.poll())
        sys.exit(1)
    window = wait_for(lambda: find(app, lambda o: o.getRoleName() == "dialog"))
    check(window is not None and "shop.gsmprj" in window.name,
          "the window's name is its title, naming the project: %r" % (window and window.name))

    # The tree: a message's tick box through Toggle, told as a state change.
    tree = wait_for(lambda: find(app, by("tree", "Project")))
    check(tree is not None, "the project tree is on the bus")
    row = wait_for(lambda: find(tree, by("table cell", "不发送")))
    check(row is not None, "the unticked message is a row of the tree")
    if row:
        check(pyatspi.STATE_CHECKED not in states(row), "the row starts unticked")
        events.clear()
        act(row, "Toggle")
        check(wait_for(lambda: pyatspi.STATE_CHECKED in states(row)) is not None,
              "Toggle ticks the row's box")
        check(wait_for(lambda: any(e[0] == "object:state-changed:checked" and e[2].startswith("不发送") and
                                   e[3] == 1 for e in events), 5),
              "the tick is told to the bus")
        act(row, "Toggle")
        check(wait_for(lambda: pyatspi.STATE_CHECKED not in states(row)) is not None,
              "Toggle again clears it")

    # The tree's menu from the keyboard: Shift+F10 on a row highlights the
    # menu's first entry, which is told with the menu it belongs to.
    card = find(tree, by("table cell", "门店"))
    if card:
        act(card, "SetFocus")
        wait_for(lambda: pyatspi.STATE_FOCUSED in states(card))
        events.clear()
        key(F10, shift=True)
        name = wait_for(lambda: focus_event("menu item", "popup menu", "Project"))
        check(name == "Add card", "Shift+F10 opens the tree's menu at its first entry: %r" % name)
        key(ESCAPE)
        wait_for(lambda: pyatspi.STATE_FOCUSED in states(card), 5)

        # The in-place rename box: a named text field, within the tree.
        events.clear()
        key(F2)
        name = wait_for(lambda: focus_event("text"))
        check(name == "Card name", "F2 opens a rename box named for what it sets: %r" % name)
        editor = find(tree, by("text", "Card name"))
        check(editor is not None, "the rename box is a child of the tree")
        key(ESCAPE)
        pump(0.5)

    # The project and language menus, opened through their buttons' action.
    for button, first in (("Project", "New"), ("Language", "English")):
        events.clear()
        act(find(app, by("push button", button)), "Press")
        name = wait_for(lambda: focus_event("menu item", "popup menu", button))
        check(name is not None and name.startswith(first),
              "the %s menu tells its highlighted first entry: %r" % (button, name))
        key(ESCAPE)
        pump(0.5)

    # A drop-down list's entry chosen through its Toggle action.
    combo = find(app, lambda o: o.getRoleName() == "combo box" and o.name == "Serial mode")
    check(combo is not None, "the send mode list is on the bus")
    if combo:
        entry = find(combo, by("list item", "DTU mode"))
        act(entry, "Toggle")
        check(wait_for(lambda: combo.name == "DTU mode") is not None,
              "choosing an entry through the bus sets the list: %r" % combo.name)
finally:
    proc.terminate()
    try:
        proc.wait(20)
    except subprocess.TimeoutExpired:
        proc.kill()
    shutil.rmtree(root, ignore_errors=True)

print("%d failed" % len(failures))
sys.exit(1 if failures else 0)
