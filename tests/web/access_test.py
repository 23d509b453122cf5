#!/usr/bin/python3
# Plays the page as a screen reader hears it, in each browser engine, through
# the Linux accessibility bus (AT-SPI), with real key presses and clicks.
#
# Usage: /usr/bin/python3 access_test.py TOOLS [ENGINE...]
#   TOOLS: the desktop build's tests folder (slide_board and plan_win, run natively)
#   ENGINE: chromium, firefox, webkit (default: all three, in that order)
#
# On an Xvfb display, a session bus and the accessibility bus of its own, each
# engine shows a real window (Chromium with its renderer's accessibility forced,
# Firefox with GNOME's, WebKitGTK's MiniBrowser as it is), the keys typed by
# xdotool. The published page (build-web/) and the test page (build-web-test/,
# whose draws are chosen here) are served on 127.0.0.1 by this program. What is
# "heard" is what the page's live region sends on the bus: each announcement
# is an element added to it. In each engine:
#   - the focused object is the canvas, named "Slidix", in the application role,
#     with its description;
#   - a game on the published page: every arrow key is heard, the board that
#     follows is the last board slid by the game's own rule (slide_board) with
#     the new tiles heard, the score heard is the board's, the table equals the
#     board after every turn, a slide that moves nothing is heard as such, and
#     the reading keys say the board, a row and the score;
#   - a lost game (every draw 0) is heard with its final score; a click goes on
#     to the last wait, where the reading keys are heard and do not end it, and
#     a key does, heard with the new game's key;
#   - a won game (plan_win's draws and keys), every turn checked as above.
# In Chromium and Firefox the published game is played with the screen reader
# Orca running: it must pass the arrow keys to the game (focus mode) and speak
# each turn's announcement, read from its debug file and from what reached the
# synthesiser of a speech server of this test's own (speech-dispatcher on a
# private socket, whose only module writes what it is given to a file, with no
# sound device), so that the machine's speech server and synthesisers, if any,
# play no part. Everything runs with its home and XDG folders in this test's
# folder; at the end every process is stopped by its id, and none may be left
# with that home. Prints one line per check, Orca's speech for three turns, and
# "N passed, N failed"; exits 1 on any failure, 77 if the bus cannot be had.
import collections
import functools
import http.server
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import warnings

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
tools = sys.argv[1]
engine_names = sys.argv[2:] or ['chromium', 'firefox', 'webkit']
mini_browser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser'
keys = ['Up', 'Down', 'Right', 'Left']

passed = failed = 0
engine = ''


def check(description, ok, detail=''):
    global passed, failed
    if ok:
        passed += 1
        print(f'ok: [{engine}] {description}', flush=True)
    else:
        failed += 1
        print(f'FAIL: [{engine}] {description}' + (f': {detail}' if detail else ''), flush=True)
    return ok


# --- The session: X, the session bus, the accessibility bus -----------------

started = []  # processes to end at exit, last first
temporary = tempfile.mkdtemp(prefix='slidix-access-')


def start(command, **options):
    process = subprocess.Popen(command, start_new_session=True, **options)
    started.append(process)
    return process


def stop_all():
    for process in reversed(started):
        if process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGTERM)
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
    started.clear()


def left_behind():
    """The processes still running with this test's home: what the test started,
    or what those started in turn (a speech server spawned by a client, a
    service started by a bus), as (id, command)."""
    mine = b'\0HOME=' + home.encode() + b'\0'
    found = []
    for entry in os.listdir('/proc'):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f'/proc/{entry}/environ', 'rb') as environ:
                if mine not in b'\0' + environ.read():
                    continue
            with open(f'/proc/{entry}/cmdline', 'rb') as cmdline:
                found.append((int(entry), cmdline.read().replace(b'\0', b' ').decode(errors='replace').strip()))
        except OSError:
            continue  # gone meanwhile, or not ours to read
    return found


def end_all():
    stop_all()
    # Whatever is left is stopped by its id too, so that nothing outlives the test.
    for pid, _ in left_behind():
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    shutil.rmtree(temporary, ignore_errors=True)


# Ended from outside (a time limit), it still ends what it started.
signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(1))


# The test's home and XDG folders: nothing it starts writes to the real home
# (speech-dispatcher's socket and logs, dconf's settings, the browsers' caches)
# or finds a server of the real session there.
home = os.path.join(temporary, 'home')
for variable, folder in [('HOME', home), ('XDG_RUNTIME_DIR', os.path.join(temporary, 'run')),
                         ('XDG_CONFIG_HOME', os.path.join(home, '.config')),
                         ('XDG_CACHE_HOME', os.path.join(home, '.cache')),
                         ('XDG_DATA_HOME', os.path.join(home, '.local', 'share')),
                         ('XDG_STATE_HOME', os.path.join(home, '.local', 'state'))]:
    os.makedirs(folder, mode=0o700, exist_ok=True)
    os.environ[variable] = folder
for variable in ['XDG_SESSION_TYPE', 'XDG_CURRENT_DESKTOP', 'SPEECHD_ADDRESS', 'WAYLAND_DISPLAY']:
    os.environ.pop(variable, None)


class SpeechServer:
    """speech-dispatcher on a socket of this test, for Orca: its one module (the
    generic module) appends each piece of text that it is given to a file, and
    plays nothing (the null sound device). Clients find it through
    SPEECHD_ADDRESS; with it running none spawns the machine's."""

    def __init__(self):
        folder = os.path.join(temporary, 'speech')
        os.makedirs(os.path.join(folder, 'modules'))
        self.file = os.path.join(folder, 'spoken.txt')
        socket = os.path.join(os.environ['XDG_RUNTIME_DIR'], 'speech.sock')
        with open(os.path.join(folder, 'speechd.conf'), 'w') as conf:
            conf.write('AudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
                       'AddModule "written" "sd_generic" "written.conf"\nDefaultModule "written"\n'
                       'DefaultLanguage "en"\n')
        with open(os.path.join(folder, 'modules', 'written.conf'), 'w') as conf:
            conf.write(f'GenericExecuteSynth "printf \'%s\\\\n\' \\\'$DATA\\\' >> {self.file}"\n'
                       'GenericLanguage "en" "en" "utf-8"\nAddVoice "en" "MALE1" "en"\n')
        self.process = start(['speech-dispatcher', '-s', '-t', '0', '-C', folder, '-c', 'unix_socket', '-S', socket,
                              '-L', folder], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.ready = wait_until(lambda: os.path.exists(socket) or self.process.poll() is not None, 30) and \
            self.process.poll() is None
        os.environ['SPEECHD_ADDRESS'] = f'unix_socket:{socket}'

    def spoken(self):
        """All that reached the synthesiser, as one text (the server hands it on
        sentence by sentence)."""
        try:
            with open(self.file, encoding='utf-8', errors='replace') as spoken:
                return ' '.join(spoken.read().split())
        except FileNotFoundError:
            return ''


def wait_until(test, seconds):
    end = time.time() + seconds
    while not test():
        if time.time() > end:
            return False
        time.sleep(0.05)
    return True


speech = None  # the test's speech server, where there is speech-dispatcher


def start_session():
    # Xvfb picks a free display itself and writes its number on a pipe.
    reader, writer = os.pipe()
    start(['Xvfb', '-displayfd', str(writer), '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
          pass_fds=[writer], stderr=subprocess.DEVNULL)
    os.close(writer)
    number = b''
    while not number.endswith(b'\n'):
        byte = os.read(reader, 1)
        if not byte:
            raise RuntimeError('Xvfb did not start')
        number += byte
    os.close(reader)
    os.environ['DISPLAY'] = ':' + number.decode().strip()
    bus = start(['dbus-daemon', '--session', '--nofork', '--print-address=1'], stdout=subprocess.PIPE,
                stderr=subprocess.DEVNULL, text=True)
    os.environ['DBUS_SESSION_BUS_ADDRESS'] = bus.stdout.readline().strip()
    # Orca's speech server (Orca needs speech-dispatcher, and so has it).
    global speech
    if shutil.which('speech-dispatcher'):
        speech = SpeechServer()
    start(['/usr/libexec/at-spi-bus-launcher', '--launch-immediately'], stderr=subprocess.DEVNULL)
    deadline = time.time() + 30
    while True:
        enabled = subprocess.run(['gdbus', 'call', '--session', '--dest', 'org.a11y.Bus', '--object-path', '/org/a11y/bus',
                                  '--method', 'org.freedesktop.DBus.Properties.Set', 'org.a11y.Status', 'IsEnabled',
                                  '<true>'], capture_output=True)
        if enabled.returncode == 0:
            return
        if time.time() > deadline:
            raise RuntimeError('the accessibility bus did not start: ' + enabled.stderr.decode())
        time.sleep(0.1)


# The Atspi bindings' interface getters are marked deprecated, and are what works.
warnings.filterwarnings('ignore', category=DeprecationWarning)

try:
    start_session()
    import gi
    gi.require_version('Atspi', '2.0')
    from gi.repository import Atspi, GLib
    Atspi.init()
except (OSError, RuntimeError, ImportError, ValueError) as error:
    print(f'SKIP: no accessibility bus here: {error}')
    end_all()
    sys.exit(77)

context = GLib.MainContext.default()


def pump(seconds=0.0):
    """Hands the bus's events to the listener, for at least `seconds`."""
    end = time.time() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.time() >= end:
            return
        time.sleep(0.01)


def wait_for(test, seconds, step=0.05):
    """Pumps events until test() gives a true value (returned), or `seconds` pass (None)."""
    end = time.time() + seconds
    while True:
        pump()
        try:
            value = test()
        except GLib.Error:
            value = None  # an object that went away while it was read
        if value:
            return value
        if time.time() > end:
            return None
        time.sleep(step)


# --- What is heard ----------------------------------------------------------------

heard = []  # (time, text): each element added to the page's live region


def text_of(accessible):
    try:
        text = accessible.get_text_iface()
        if text is not None:
            return text.get_text(0, -1).replace('\ufffc', '').strip()
    except GLib.Error:
        pass
    return accessible.get_name() or ''


def on_event(event):
    try:
        # A page being closed can send events from objects already gone, with no attributes.
        if (event.source.get_attributes() or {}).get('id') != 'slidix-said' or event.any_data is None:
            return
        heard.append((time.time(), text_of(event.any_data)))
    except GLib.Error:
        pass  # the paragraph already replaced by the next one


listener = Atspi.EventListener.new(on_event)
listener.register('object:children-changed:add')


# --- The tree ---------------------------------------------------------------------

def find(accessible, test, depth=0):
    """The first accessible below `accessible` (itself included) that passes `test`."""
    try:
        if test(accessible):
            return accessible
        if depth > 30:
            return None
        for i in range(accessible.get_child_count()):
            child = accessible.get_child_at_index(i)
            if child is not None:
                found = find(child, test, depth + 1)
                if found is not None:
                    return found
    except GLib.Error:
        pass
    return None


applications = {'chromium': 'Chromium', 'firefox': 'Firefox', 'webkit': 'MiniBrowser'}


def find_document():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(i)
        # The browser's alone: another application (the screen reader) may be
        # too busy to answer.
        if application is None or application.get_name() != applications[engine]:
            continue
        document = find(application, lambda a: a.get_role() == Atspi.Role.DOCUMENT_WEB
                        and (a.get_name() or '').startswith('Slidix'))
        if document is not None:
            return document
    return None


def has_state(accessible, state):
    return accessible.get_state_set().contains(state)


def read_table(table):
    """The table's 16 cells, row by row (0 for empty), past its header row and column."""
    iface = table.get_table_iface()
    cells = []
    for row in range(1, 5):
        for column in range(1, 5):
            text = text_of(iface.get_accessible_at(row, column))
            cells.append(0 if text == 'empty' else int(text))
    return cells


# --- The game's rule, natively ------------------------------------------------------

slider = start([os.path.join(tools, 'slide_board')], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)


def slide(key, board):
    slider.stdin.write(f'{key} {" ".join(map(str, board))}\n')
    slider.stdin.flush()
    words = list(map(int, slider.stdout.readline().split()))
    return words[0], words[1:]


def where(text):
    """[(value, cell)] from "V at row R column C" phrases."""
    return [(int(v), 4 * (int(r) - 1) + int(c) - 1) for v, r, c in re.findall(r'(\d+) at row (\d) column (\d)', text)]


def row_text(board, row):
    return f'Row {row + 1}: ' + ', '.join(str(v) if v else 'empty' for v in board[4 * row:4 * row + 4]) + '.'


def made_by(before, slid):
    """The numbers a slide made: those of the board after it that the board before lacked."""
    made = collections.Counter(v for v in slid if v) - collections.Counter(v for v in before if v)
    return sorted(made.elements(), reverse=True)


# --- Serving --------------------------------------------------------------------------

def test_page(settings):
    """The test page with window.slidixTest set before its scripts."""
    with open(os.path.join(root, 'build-web-test', 'index.html'), encoding='utf-8') as page:
        html = page.read()
    return html.replace('<head>', f'<head><script>window.slidixTest = {settings};</script>', 1).encode()


def serve():
    won_draws = os.path.join(temporary, 'won.draws')
    won_keys = os.path.join(temporary, 'won.keys')
    subprocess.run([os.path.join(tools, 'plan_win'), won_draws, won_keys], check=True, stdout=subprocess.DEVNULL)
    with open(won_draws) as draws:
        won = test_page('{draws: [%s]}' % ','.join(draws.read().split()))
    with open(won_keys) as planned:
        won_plan = planned.read().split()
    pages = {'/test/lost.html': test_page('{after: 0}'), '/test/won.html': won}

    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                          '.webmanifest': 'application/manifest+json', '.png': 'image/png', '': 'application/octet-stream'}

        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=os.path.join(root, 'build-web'), **kwargs)

        def do_GET(self):
            if self.path in pages:
                self.send_response(200)
                self.send_header('Content-Type', 'text/html; charset=utf-8')
                self.end_headers()
                self.wfile.write(pages[self.path])
                return
            super().do_GET()

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f'http://127.0.0.1:{server.server_address[1]}/', won_plan


# --- The browsers -----------------------------------------------------------------------

def launch(name, url):
    profile = tempfile.mkdtemp(dir=temporary)
    env = dict(os.environ)
    if name == 'chromium':
        env['ACCESSIBILITY_ENABLED'] = '1'
        command = ['chromium', '--no-first-run', '--no-default-browser-check', f'--user-data-dir={profile}',
                   '--force-renderer-accessibility', '--window-position=0,0', '--window-size=1000,760',
                   '--disable-gpu', '--password-store=basic', '--no-sandbox', url]
    elif name == 'firefox':
        env['GNOME_ACCESSIBILITY'] = '1'
        with open(os.path.join(profile, 'user.js'), 'w') as prefs:
            for pref, value in [('browser.shell.checkDefaultBrowser', 'false'),
                                ('browser.aboutwelcome.enabled', 'false'),
                                ('datareporting.policy.dataSubmissionEnabled', 'false'),
                                ('browser.startup.homepage_override.mstone', '"ignore"'),
                                ('startup.homepage_welcome_url', '""'),
                                ('browser.tabs.warnOnClose', 'false')]:
                prefs.write(f'user_pref("{pref}", {value});\n')
        command = ['firefox-esr', '--no-remote', '--profile', profile, '--width', '1000', '--height', '760', url]
    else:
        command = [mini_browser, url]
    return start(command, env=env, stdout=subprocess.DEVNULL, stderr=open(os.path.join(temporary, name + '.log'), 'a'))


def close(browser):
    if browser.poll() is None:
        os.killpg(browser.pid, signal.SIGTERM)
        try:
            browser.wait(timeout=15)
        except subprocess.TimeoutExpired:
            os.killpg(browser.pid, signal.SIGKILL)
            browser.wait()
    started.remove(browser)


def window_of(browser):
    """The browser's visible top-level window, once it has one."""
    def visible():
        found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(browser.pid), '--name', '.'],
                               capture_output=True, text=True).stdout.split()
        if not found:  # Chromium's and Firefox's windows belong to a child process, or name none
            found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', 'Slidix'],
                                   capture_output=True, text=True).stdout.split()
        return found[-1] if found else None
    return wait_for(visible, 60, 0.2)


def xdotool(*arguments):
    subprocess.run(['xdotool', *arguments], check=True)


class Page:
    """The page loaded in one engine's window: its canvas, its table, what it says."""

    def __init__(self, name, url):
        self.heard_before = len(heard)
        self.browser = launch(name, url)
        self.document = wait_for(find_document, 90, 0.3)
        if self.document is None:
            desktop = Atspi.get_desktop(0)
            names = [desktop.get_child_at_index(i).get_name() for i in range(desktop.get_child_count())]
            raise RuntimeError(f'the page never showed in the accessible tree (applications: {names})')
        self.canvas = wait_for(lambda: find(self.document, lambda a: a.get_role() == Atspi.Role.EMBEDDED
                                            or (a.get_attributes() or {}).get('id') == 'canvas'), 30)
        self.region = wait_for(lambda: find(self.document, lambda a: (a.get_attributes() or {}).get('id') == 'slidix-said'), 30)
        self.table = wait_for(lambda: find(self.document, lambda a: a.get_role() == Atspi.Role.TABLE), 30)
        self.window = window_of(self.browser)
        if self.window is not None:
            xdotool('windowfocus', '--sync', self.window)
        # The keys go to the game once the canvas has the focus (checked in check_canvas).
        if self.canvas is not None:
            wait_for(lambda: has_state(self.canvas, Atspi.StateType.FOCUSED), 20)

    def close(self):
        close(self.browser)

    def region_text(self):
        """The paragraph that the live region holds now, or None."""
        if self.region is None or self.region.get_child_count() == 0:
            return None
        child = self.region.get_child_at_index(0)
        return text_of(child) if child is not None else None

    def said_since(self, count, test, seconds=10):
        """The first thing heard after the first `count` that passes `test`."""
        def found():
            for _, text in heard[count:]:
                if test(text):
                    return text
            return None
        return wait_for(found, seconds)

    def key(self, name, test, seconds=10):
        """Presses a key; returns what is heard next that passes `test`, or None."""
        count = len(heard)
        # The window's focus again first: with no window manager, nothing else
        # keeps it where the keys must go.
        if self.window is not None:
            xdotool('windowfocus', '--sync', self.window, 'key', name)
        else:
            xdotool('key', name)
        return self.said_since(count, test, seconds)

    def board_is(self, board, seconds=5):
        """Waits for the table to hold `board`; returns what it last held."""
        last = [None]

        def same():
            last[0] = read_table(self.table)
            return last[0] == board
        wait_for(same, seconds)
        return last[0]

    def click_canvas(self):
        box = self.canvas.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
        if box.x >= 0 and box.y >= 0 and box.width > 0:
            xdotool('mousemove', '--sync', str(box.x + box.width // 2), str(box.y + box.height // 2), 'click', '1')
        else:
            # Firefox places a canvas nowhere on the screen: the canvas is
            # centred in the window's page, which is larger.
            geometry = subprocess.run(['xdotool', 'getwindowgeometry', '--shell', self.window], capture_output=True,
                                      text=True).stdout
            size = dict(line.split('=') for line in geometry.split())
            xdotool('mousemove', '--window', self.window, '--sync', str(int(size['WIDTH']) // 2),
                    str(int(size['HEIGHT']) * 9 // 16), 'click', '1')


# --- Orca -----------------------------------------------------------------------------------

class Orca:
    """The screen reader, without sound: what it would say is read from its debug file."""

    def __init__(self):
        settings = os.path.join(os.environ['XDG_DATA_HOME'], 'orca')
        os.makedirs(settings, exist_ok=True)
        # Its debug file is buffered: each line is written through at once, and
        # only the informative levels (speech among them) are kept.
        with open(os.path.join(settings, 'orca-customizations.py'), 'w') as custom:
            custom.write('from orca import debug\n'
                         'debug.debugLevel = debug.LEVEL_INFO\n'
                         '_println = debug.println\n'
                         'def _through(*args, **kwargs):\n'
                         '    _println(*args, **kwargs)\n'
                         '    if debug.debugFile:\n'
                         '        debug.debugFile.flush()\n'
                         'debug.println = _through\n')
        self.file = os.path.join(temporary, f'orca-{time.time()}.out')
        self.process = start(['orca', '--replace', f'--debug-file={self.file}'], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        self.ready = wait_for(lambda: any("'Screen reader on.'" in line for line in self.speech()), 60, 0.2) is not None

    def read(self):
        try:
            with open(self.file, encoding='utf-8', errors='replace') as debug:
                return debug.read()
        except FileNotFoundError:
            return ''

    def speech(self):
        """Its debug lines of speech, as written."""
        return [line for line in self.read().splitlines() if 'SPEECH OUTPUT: ' in line]

    def close(self):
        close(self.process)


# --- The checks -------------------------------------------------------------------------------

def check_canvas(page):
    canvas = page.canvas
    if not check('the page has its canvas in the accessible tree', canvas is not None):
        return False
    role = (canvas.get_attributes() or {}).get('xml-roles')
    check('the canvas is named "Slidix", in the application role', canvas.get_name() == 'Slidix' and role == 'application',
          f'{canvas.get_name()!r}, {role!r}')
    description = canvas.get_description() or ''
    check('the canvas is described: the arrow keys, swipes and the reading keys',
          'arrow key' in description and 'swipe' in description and 'B the whole board' in description, repr(description))
    focused = wait_for(lambda: has_state(canvas, Atspi.StateType.FOCUSED), 20)
    check('the canvas has the keyboard focus as the page opens', focused)
    return True


def first_board(page):
    """The first board, from its announcement and the table; None if unheard."""
    # The first board may be told before the browser has its tree on the bus
    # (Chromium makes it when asked): then it is read from the live region.
    def told():
        said = next((text for _, text in heard[page.heard_before:] if text.startswith('New game.')), None)
        if said is None:
            said = page.region_text()
        return said if said and said.startswith('New game.') else None
    said = wait_for(told, 30)
    if not check('the first board is told', said is not None, repr(heard[-3:])):
        return None
    board = [0] * 16
    for value, cell in where(said):
        board[cell] = value
    shown = page.board_is(board)
    check('the table holds the first board heard', shown == board, f'{shown} against {board} ({said})')
    check('the first board\'s score is heard', said.endswith(f'Score {sum(board)}.'), f'{said[-60:]} ({len(said)})')
    return board


def turn(page, key, board, orca=None):
    """One arrow key: heard, the board that follows from the last, the table equal to it.
    Returns (the new board, what was heard), or (None, ...) when it went wrong."""
    count = len(heard)
    before = page.region_text()
    said = page.key(key, lambda text: text.startswith(key), 30)
    if said is None and '' in [text for _, text in heard[count:]]:
        # Firefox sent the paragraph's addition, but gave its text as empty when
        # it was read: the paragraph is read from the live region instead.
        said = page.region_text()
        said = said if said and said.startswith(key) else None
    if said is None and engine == 'webkit':
        # WebKitGTK now and then sends no event for a new paragraph in time (as
        # for the click on the loss picture, below): a paragraph that the key
        # put in the live region is read from there.
        said = page.region_text()
        said = said if said and said.startswith(key) and said != before else None
    if said is None:
        region = page.region.get_child_at_index(0) if page.region is not None else None
        check(f'{key} is heard', False, f'last heard: {heard[-1:]}; the live region holds '
              f'{text_of(region) if region is not None else None!r}, the table {read_table(page.table)}')
        return None, (None, None)
    moved, slid = slide(key, board)
    fresh = where(said.split(' New ', 1)[1]) if ' New ' in said else []
    expected = list(slid)
    for value, cell in fresh:
        expected[cell] = value if slid[cell] == 0 else -1  # a new tile only lands on an empty cell
    shown = page.board_is(expected)
    made = re.search(r' Made ([\d, ]+)\.', said)
    faults = []
    if (moved == 0) != said.startswith(f'{key}: nothing moved.'):
        faults.append(f'{moved} tiles moved')
    if moved == 0 and fresh:
        faults.append('new tiles after a slide that moved nothing')
    if (made.group(1).split(', ') if made else []) != [str(v) for v in made_by(board, slid)]:
        faults.append(f'the slide made {made_by(board, slid)}')
    score = re.search(r'(?:Score|Final score) (\d+)\.', said)
    if not score or int(score.group(1)) != sum(expected):
        faults.append(f'the board\'s score is {sum(expected)}')
    if shown != expected:
        faults.append(f'the table holds {shown}, the game\'s slide and the new tiles heard give {expected}')
    spoken = None
    if orca is not None:
        spoken = wait_for(lambda: next((line for line in orca.speech() if f"'{said}'" in line), None), 10)
        if spoken is None:
            faults.append(f'Orca did not speak it (its last words: {orca.speech()[-3:]})')
    ok = check(f'{key}: heard "{said}"', not faults, '; '.join(faults))
    return (expected if ok else None), (said, spoken)


def reading_keys(page, board):
    for key, expected in [('b', f'Score {sum(board)}. ' + ' '.join(row_text(board, r) for r in range(4))),
                          ('1', row_text(board, 0)), ('4', row_text(board, 3)), ('s', f'Score {sum(board)}.')]:
        said = page.key(key, lambda text: text.startswith('Score') or text.startswith('Row'), 10)
        check(f'the reading key {key.upper()} says "{expected}"', said == expected, repr(said))


# A game on the published page: keys chosen so that each one moves something
# from most boards, and Right twice (a slide to the right brings no new tile:
# the second one moves nothing, unless the first left a merge to make).
published_keys = ['Left', 'Up', 'Right', 'Right', 'Down', 'Left', 'Up', 'Down', 'Right', 'Left', 'Up', 'Left', 'Down',
                  'Right', 'Up', 'Left']


def published_game(url, with_orca):
    orca = Orca() if with_orca else None
    if orca is not None:
        if speech is not None:
            check('the test\'s own speech server runs, for Orca', speech.ready)
        check('Orca starts', orca.ready, repr(orca.speech()[-3:]))
    page = Page(engine, url)
    try:
        if not check_canvas(page):
            return
        board = first_board(page)
        if orca is not None:
            entered = wait_for(lambda: any("'Focus mode'" in line for line in orca.speech()), 20)
            check('Orca goes into focus mode on the canvas as the page opens', entered, repr(orca.speech()[-6:]))
        spoken = []
        said_last = None
        nothing = 0
        for i, key in enumerate(published_keys):
            if board is None:
                return
            board, (said, line) = turn(page, key, board, orca)
            nothing += said is not None and said.startswith(f'{key}: nothing moved.')
            if line is not None:
                spoken.append(line)
                said_last = said
            if i == 5 and board is not None:
                reading_keys(page, board)
        # A second Right moves nothing unless the first left a merge behind (a
        # cell can merge twice in a turn): then Right again, until nothing moves
        # (a slide to the right brings no new tile, so that comes).
        for _ in range(6):
            if nothing > 0 or board is None:
                break
            board, (said, _) = turn(page, 'Right', board, orca)
            nothing += said is not None and said.startswith('Right: nothing moved.')
        check('a slide that moves nothing is heard as such', nothing > 0)
        if orca is not None:
            check('with Orca, every arrow key reached the game and Orca spoke its turn',
                  len(spoken) == len(published_keys), f'{len(spoken)} of {len(published_keys)}')
            if speech is not None and speech.ready:
                # Orca speaks the latest announcement; one that came while it still
                # spoke the last may be cut short by the next, as a reader does.
                last = said_last
                reached = wait_for(lambda: last in speech.spoken(), 10)
                check('Orca\'s speech reached the synthesiser of the test\'s speech server, the last turn whole',
                      reached and 'Screen reader on' in speech.spoken(), repr(speech.spoken()[-200:]))
            print('   Orca\'s speech for three turns:')
            for line in spoken[:3]:
                print(f'      {line}')
    finally:
        page.close()
        if orca is not None:
            orca.close()


def lost_game(url):
    page = Page(engine, url + 'test/lost.html')
    try:
        board = first_board(page)
        if board is None:
            return
        check('a full first board', all(board), board)
        board, (said, _) = turn(page, 'Left', board)
        check('the loss is heard with the final score, when its picture shows',
              said is not None and f'Game over: the board is full. Final score {sum(board or [])}.' in said, said)
        count = len(heard)
        page.click_canvas()
        said = page.said_since(count, lambda text: not text.startswith('Left'), 30)
        how = 'heard'
        if said is None and engine == 'webkit':
            # WebKitGTK once sent no event for this paragraph (1 run in about 10), though
            # the game had gone on: then the paragraph is read from the live region.
            said, how = page.region_text(), 'not heard on the bus, read from the live region'
        check('a click on the loss picture goes on to the last wait, told', said == 'Click, tap or press a key to close the game.',
              f'{said!r} ({how})')
        count = len(heard)
        reading_keys(page, board)
        check('the reading keys do not end the last wait',
              not any(text.startswith('The game has ended') for _, text in heard[count:]), repr(heard[count:]))
        said = page.key('space', lambda text: text.startswith('The game has ended'))
        check('a key ends the program, and the new game\'s key is heard',
              said == 'The game has ended. Tap or press a key for a new game.', repr(said))
    finally:
        page.close()


def won_game(url, plan):
    page = Page(engine, url + 'test/won.html')
    try:
        board = first_board(page)
        said = None
        for i, key in enumerate(plan):
            if board is None:
                return
            board, (said, _) = turn(page, key, board)
        check(f'the win is heard with the final score after the {len(plan)} planned turns, when its picture shows',
              said is not None and f'You won! Final score {sum(board or [])}.' in said, repr(said))
    finally:
        page.close()


def main():
    global engine
    server, url, plan = serve()
    times = []
    try:
        for engine in engine_names:
            began = time.time()
            orca = engine != 'webkit' and os.environ.get('SLIDIX_ACCESS_ORCA') != '0'
            for name, run in [('published game', lambda: published_game(url, orca)),
                              ('lost game', lambda: lost_game(url)),
                              ('won game', lambda: won_game(url, plan))]:
                print(f'--- {engine}: {name}', flush=True)
                try:
                    run()
                except Exception as error:  # a failure to run is a failed check
                    check(f'the {name} ran to its end', False, repr(error))
            times.append(f'{engine} {time.time() - began:.1f} s')
    finally:
        server.shutdown()
        stop_all()
        engine = 'all'
        left = left_behind()
        check('every process of the test has ended, none is left with its home', not left, repr(left))
        end_all()
    print(f'time per engine: {", ".join(times)}')
    print(f'{passed} passed, {failed} failed')
    sys.exit(0 if failed == 0 else 1)


main()
