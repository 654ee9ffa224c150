#!/usr/bin/python3
"""Reads a program through AT-SPI, as Orca does: starts a session bus and the
accessibility bus of its own, as a desktop session does, starts the program with
accessibility on, and checks what the tree holds: no two buttons of a window share
a name and none is empty; in Velmo, during a task the question is text and the
cards are buttons named by number and text, and a card's press action answers it;
each change is told in an event; in VEditor, «Справка» and «О программе» are
buttons and the question dialog has a name of its own.
Usage: atspi_check.py velmo|veditor PROGRAM SANDBOX (under an X server).
Exit code 77 skips (the packages are missing)."""
import atexit, os, shutil, signal, subprocess, sys, time

SKIP = 77
kind, program, sandbox = sys.argv[1], sys.argv[2], sys.argv[3]
launcher = "/usr/libexec/at-spi-bus-launcher"
if not shutil.which("dbus-daemon") or not os.path.exists(launcher):
    print("SKIP: dbus and at-spi2-core are needed (packages dbus, at-spi2-core)")
    sys.exit(SKIP)
try:
    import gi  # noqa: F401  (pyatspi needs it)
    import importlib.util
    if importlib.util.find_spec("pyatspi") is None:
        raise ImportError
except ImportError:
    print("SKIP: pyatspi is needed (package python3-pyatspi)")
    sys.exit(SKIP)

children = []

def stop_all():
    # Each was started in a session of its own: the whole group goes, the
    # accessibility bus that the launcher started included.
    while children:
        process = children.pop()
        try:
            os.killpg(process.pid, signal.SIGTERM)
            process.wait(5)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

def fail(message):
    print("FAIL:", message)
    stop_all()
    sys.exit(1)

signal.signal(signal.SIGALRM, lambda *_: fail("timed out"))
signal.alarm(90)

os.makedirs(sandbox + "/run", exist_ok=True)
os.chmod(sandbox + "/run", 0o700)
env = dict(os.environ, XDG_RUNTIME_DIR=sandbox + "/run", XDG_DATA_HOME=sandbox + "/data",
           HOME=sandbox, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
atexit.register(stop_all)
bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE, env=env, text=True,
                       start_new_session=True)
children.append(bus)
env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
os.environ.update(env)
children.append(subprocess.Popen([launcher, "--launch-immediately"], env=env, start_new_session=True))
time.sleep(0.5)
children.append(subprocess.Popen([program], env=dict(env, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
                                 start_new_session=True))

import pyatspi  # noqa: E402  (connects to the bus just started)
from gi.repository import Atspi  # noqa: E402
Atspi.set_timeout(2000, 5000)  # a press that opens a modal dialog is not waited for long

def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)

def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.childCount > 0:
                return app
        time.sleep(0.1)
    fail("the program did not appear on the accessibility bus")

def named(app, role, name):
    for node in walk(app):
        if node.getRoleName() == role and node.name == name:
            return node
    return None

def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            try:
                action.doAction(i)
            except Exception:
                pass  # a press that opens a modal dialog answers once the dialog closes
            return
    fail("no press action on " + node.name)

heard = []  # (event type, source name, detail) of the events of the board

def hear(event):
    try:
        told = event.source.description if event.type.startswith("object:property-change") else event.any_data.name
        heard.append((event.type, event.source.name, told))
    except Exception:  # a source gone already
        heard.append((event.type, "", ""))

def pump():
    from gi.repository import GLib
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass

def wait_for(test, what):
    for _ in range(100):
        pump()
        value = test()
        if value:
            return value
        time.sleep(0.1)
    fail(what)

def check_button_names(app):
    for window in [app.getChildAtIndex(i) for i in range(app.childCount)]:
        names = [node.name for node in walk(window) if node.getRoleName() in ("push button", "toggle button")
                 and node.getState().contains(pyatspi.STATE_SHOWING)]
        if any(not name.strip() for name in names):
            fail("a button without a name in %r: %r" % (window.name, names))
        doubles = sorted({name for name in names if names.count(name) > 1})
        if doubles:
            fail("buttons sharing a name in %r: %r" % (window.name, doubles))
        print("buttons of %r: %s" % (window.name, ", ".join(names)))

def board_items(app):
    board = named(app, "panel", "Игровое поле") or next((n for n in walk(app) if n.name == "Игровое поле"), None)
    if board is None:
        fail("no play area in the tree")
    return board, [board.getChildAtIndex(i) for i in range(board.childCount)]

app = find_app()
check_button_names(app)
if kind == "velmo":
    pyatspi.Registry.registerEventListener(hear, "object:property-change:accessible-description", "focus:",
                                           "object:children-changed")
    press(wait_for(lambda: named(app, "push button", "Новое задание"), "no button «Новое задание»"))
    board, items = wait_for(lambda: (lambda b: b if len(b[1]) > 2 else None)(board_items(app)), "the task showed no cards")
    print("board:", [(item.getRoleName(), item.name) for item in items])
    question = items[0]
    if question.getRoleName() not in ("label", "static") or not question.name.strip():
        fail("the question is not exposed as text: %r %r" % (question.getRoleName(), question.name))
    if items[2].name == "Показать варианты ответа":
        press(items[2])
        board, items = wait_for(lambda: (lambda b: b if ":" in b[1][2].name else None)(board_items(app)),
                                "pressing «Показать варианты ответа» showed no cards")
    cards = [item for item in items if item.getRoleName() == "push button" and ":" in item.name]
    if not cards or [card.name.split(":")[0] for card in cards] != [str(i + 1) for i in range(len(cards))]:
        fail("the cards are not named by their numbers: %r" % [card.name for card in cards])
    question_text = items[0].name
    print("question:", question_text)
    card_names = [card.name for card in cards]
    print("cards:", card_names)
    press(cards[0])
    words = wait_for(lambda: [item.name for item in board_items(app)[1] if item.name in ("Правильно!", "Ошибка")],
                     "pressing a card gave no feedback")
    print("feedback:", words[0])
    # Each change was told: the new question and the feedback word as the board's
    # description, the cards coming as children.
    # Each change was told without the pupil moving: the question, the cards and the
    # feedback word came as children of the board, and the board's description said
    # the feedback.
    told = lambda kind, what: any(h[0].startswith(kind) and h[1] == "Игровое поле" and h[2] == what for h in heard)
    wait_for(lambda: told("object:property-change:accessible-description", words[0]), "the feedback was not told")
    for what in [question_text] + [card for card in card_names] + [words[0]]:
        if not told("object:children-changed:add", what):
            fail("no event told of %r: %r" % (what, heard))
    print("events heard:", len(heard))
else:
    names = [node.name for node in walk(app) if node.getRoleName() == "push button"]
    if "Справка" not in names or "О программе" not in names:
        fail("«Справка» and «О программе» are no buttons: %r" % names)
    # The question dialog, opened as a teacher opens it: named apart from the main
    # window, every button of it named.
    press(wait_for(lambda: named(app, "push button", "Создать новый список вопросов"), "no new-list button"))
    dialog = wait_for(lambda: next((app.getChildAtIndex(i) for i in range(app.childCount)
                                    if app.getChildAtIndex(i).name == "Создание нового списка вопросов"), None),
                      "the new-list dialog did not open")
    field = next(node for node in walk(dialog) if node.getRoleName() in ("text", "entry"))
    field.queryEditableText().setTextContents("Список")
    press(wait_for(lambda: named(dialog, "push button", "Создать"), "no «Создать»"))
    press(wait_for(lambda: (lambda b: b if b and not b.getState().contains(pyatspi.STATE_SENSITIVE) is False else None)(
        named(app, "push button", "Добавить вопрос...")), "«Добавить вопрос...» stays disabled"))
    question = wait_for(lambda: next((app.getChildAtIndex(i) for i in range(app.childCount)
                                      if app.getChildAtIndex(i).name == "Редактор вопросов: вопрос"), None),
                        "the question dialog did not open under a name of its own")
    wait_for(lambda: named(question, "push button", "Сохранить"), "the question dialog shows no buttons")
    check_button_names(app)
stop_all()
print("PASS")
