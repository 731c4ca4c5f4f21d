#!/usr/bin/env python3
"""Checks that every include line follows the layers of ARCHITECTURE.md.

    scripts/check_layers.py [ROOT]
    scripts/check_layers.py --name-uses [ROOT]   # the session/ names each file reaches, as
                                                 # KNOWN_NAME_USES lists them

A file may include the standard library, its own layer and the layers below it; engine/ may
include nothing but the standard library and itself. screens/ is two layers: its kit (the files
directly in screens/ and the dialogs of screens/dialogs/, which every layer above may raise) and
the screens themselves (every other folder of screens/), which stand above play/ and services/. Inside platform/ each folder may include
only itself and the platform folders its own CMakeLists.txt links (and what those link). The one
exception is the controller's declaration, session/game.hpp, which play/, screens/ and services/
may include.

A header reached through another can hand over its names without an include line showing it:
session/game.hpp includes the economy tables, so a screen could use them through it. So every
file of the layers that may include only session/game.hpp of session/ is also read for the names
that the other headers of session/ declare at namespace scope (types, enums, aliases, constexpr
tables and values): a name used that the file could not include is a breach too. A name that is
also declared outside session/ or in game.hpp itself is left alone, as is one after "." or "->"
(a member of that name).

Prints each include or name that breaks a rule and exits with status 1; 0 when none does.
"""

import os
import re
import sys

ANYTHING = None

# The layers and what each may include besides itself and the standard library; a layer of
# ANYTHING may include every layer.
LAYERS = {
    "engine": set(),
    "platform": set(),
    "screens": {"platform", "engine"},
    "play": {"platform", "engine", "screens"},
    "services": {"platform", "engine", "screens"},
    # A screen of the game, in its own folder of screens/.
    "screens/*": {"platform", "engine", "screens", "play", "services"},
    "session": {"platform", "engine", "screens", "screens/*", "play", "services"},
    "assets": {"engine"},
    # The game-services server: the engine's tables for what a spin can pay, the platform's
    # rules of player names and UTC texts, the game's achievement ids.
    "server": {"platform", "engine", "services"},
    "tools": ANYTHING,
    "tests": ANYTHING,
    "bench": ANYTHING,
    "fuzz": ANYTHING,
}

# The controller is declared once; the files of these layers that define its methods include it.
CONTROLLER = "session/game.hpp"
CONTROLLER_USERS = {"play", "screens", "screens/*", "services"}

# The session's own values that the controller's declaration is written in: the economy tables
# (packs, prices, VIP ranks: plain constants), the wallet's kinds of credit change and display
# update, the source of chance and the stored moments. The files that define the controller's
# operations include those they use themselves instead of reaching them through the
# controller's declaration.
CONTROLLER_VOCABULARY = {
    "session/economy/economy_tables.hpp",
    "session/game_random.hpp",
    "session/state/credit_observers.hpp",
    "session/state/player_wallet.hpp",
    "session/state/stored_value.hpp",
}

# The folders of screens/ that belong to its kit rather than being screens of their own.
SCREEN_KIT = {"dialogs"}

SOURCE_SUFFIXES = (".hpp", ".cpp", ".h", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
PLATFORM_LIBRARY = re.compile(r"\bkestrune_platform_(\w+)")

# The headers of the C++ standard library, with the C headers it takes over.
STANDARD_HEADERS = set("""
    algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex
    concepts condition_variable coroutine deque exception execution expected filesystem format
    forward_list fstream functional future generator initializer_list iomanip ios iosfwd
    iostream istream iterator latch limits list locale map mdspan memory memory_resource mutex
    new numbers numeric optional ostream print queue random ranges ratio regex scoped_allocator
    semaphore set shared_mutex source_location span spanstream sstream stack stacktrace
    stdexcept stdfloat stop_token streambuf string string_view strstream syncstream
    system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set
    utility valarray variant vector version
    cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg
    cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
    assert.h ctype.h errno.h fenv.h float.h inttypes.h limits.h locale.h math.h setjmp.h
    signal.h stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h time.h uchar.h wchar.h
    wctype.h
""".split())


def platform_links(root):
    """Each platform folder and the platform folders its library may use, directly or not."""
    platform = os.path.join(root, "platform")
    direct = {}
    if os.path.isdir(platform):
        for folder in sorted(os.listdir(platform)):
            build_file = os.path.join(platform, folder, "CMakeLists.txt")
            if os.path.isfile(build_file):
                with open(build_file, encoding="utf-8") as text:
                    names = set(PLATFORM_LIBRARY.findall(text.read()))
                direct[folder] = names - {folder}
    reach = {}
    for folder in direct:
        seen, todo = set(), list(direct[folder])
        while todo:
            name = todo.pop()
            if name not in seen:
                seen.add(name)
                todo.extend(direct.get(name, ()))
        reach[folder] = seen
    return reach


def layer_of(parts):
    """The layer of a path split at its slashes: a screen's folder is a layer above the kit."""
    if parts[0] == "screens" and len(parts) > 2 and parts[1] not in SCREEN_KIT:
        return "screens/*"
    return parts[0]


def layer_name(layer):
    return "screens/<screen>" if layer == "screens/*" else layer


def source_files(root):
    for layer in sorted(name for name in LAYERS if "/" not in name):
        top = os.path.join(root, layer)
        for folder, subfolders, files in os.walk(top):
            subfolders[:] = sorted(d for d in subfolders if not d.startswith("."))
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/")


def check_include(path, bracket, target, links):
    """The rule `path` breaks by including `target`, or None."""
    layer = layer_of(path.split("/"))
    allowed = LAYERS[layer]
    if bracket == "<":
        if layer == "engine" and target not in STANDARD_HEADERS:
            return "engine/ includes only the standard library and itself"
        return None
    parts = target.split("/")
    target_layer = layer_of(parts) if len(parts) > 1 else None
    if target_layer not in LAYERS:
        if layer == "engine":
            return "engine/ includes only the standard library and itself"
        return None
    if target_layer == layer:
        if layer == "platform" and len(parts) > 2:
            return check_platform_folder(path, parts[1], links)
        return None
    if allowed is ANYTHING or target_layer in allowed:
        return None
    if target == CONTROLLER and layer in CONTROLLER_USERS:
        return None
    if target in CONTROLLER_VOCABULARY and layer in CONTROLLER_USERS:
        return None
    if target_layer == "session" and layer in CONTROLLER_USERS:
        return f"{layer_name(layer)}/ may include only {CONTROLLER} of session/"
    return f"{layer_name(layer)}/ may not include {layer_name(target_layer)}/"


def check_platform_folder(path, target_folder, links):
    parts = path.split("/")
    if len(parts) < 3:
        return None
    folder = parts[1]
    if folder not in links:
        return f"platform/{folder} has no CMakeLists.txt of its own"
    if target_folder == folder or target_folder in links[folder]:
        return None
    return f"platform/{folder} does not link platform/{target_folder}"


# What a simple scan of a header needs: comments, texts and characters blanked out (keeping the
# line breaks) before the declarations are read.
COMMENT_OR_TEXT = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"(?P<d>[^(\s]*)\(.*?\)(?P=d)"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
    re.S)
DECLARATION = re.compile(
    r"\b(?:enum\s+(?:class\s+|struct\s+)?|struct\s+|class\s+|union\s+)(?:\[\[[^\]]*\]\]\s*)?(\w+)"
    r"|\busing\s+(\w+)\s*="
    r"|\bconstexpr\b[^;={}()]*?\b(\w+)\s*(?:=|\{|\[)")
NAMESPACE_OPENING = re.compile(r'(?:\bnamespace(?:\s+[\w:]+)?|\bextern\s+"C")\s*$')
WORD = re.compile(r"(?<![\w.])(?<!->)[A-Za-z_]\w*")
# A function of the file's own declared with that name ("int Page() const"), not a use of it.
OWN_FUNCTION = re.compile(r"(?:(?<!\breturn)(?<!\bnew)(?<!\bthrow)(?<=[\w>&*])\s+)\Z")


def blank_comments_and_texts(text):
    return COMMENT_OR_TEXT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def namespace_scope_names(text):
    """The names a header declares outside every class, function and enum body."""
    code = blank_comments_and_texts(text)
    braces, names, start = [], set(), 0
    for found in re.finditer(r"[{}]", code):
        if all(braces):
            for declared in DECLARATION.finditer(code, start, found.start()):
                name = next(n for n in declared.groups() if n)
                if name not in ("class", "struct", "final"):
                    names.add(name)
        start = found.end()
        if found.group(0) == "{":
            braces.append(bool(NAMESPACE_OPENING.search(code, 0, found.start())))
        elif braces:
            braces.pop()
    if all(braces):
        for declared in DECLARATION.finditer(code, start):
            names.add(next(n for n in declared.groups() if n))
    return names


def session_names(root, paths):
    """Each name declared by a session/ header other than the controller's, and only there, with
    the headers that declare it."""
    declared_in, elsewhere = {}, set()
    for path in paths:
        if not path.endswith((".hpp", ".h")) and not path.startswith(tuple(CHECKED_FOR_NAMES)):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
            names = namespace_scope_names(text.read())
        if path.startswith("session/") and path != CONTROLLER and path.endswith((".hpp", ".h")):
            for name in names:
                declared_in.setdefault(name, []).append(path)
        elif not path.startswith("session/") or path == CONTROLLER:
            elsewhere |= names
    return {name: headers for name, headers in declared_in.items() if name not in elsewhere}


# The layers whose files are read for session/ names, by their folders.
CHECKED_FOR_NAMES = ("play/", "screens/", "services/")

# The session/ names these files still reach through the controller's header, left to the moves
# of their screens and parts into their own folders: the program names them as known without
# failing. Take a file off once it no longer uses them; one that gains a name fails.
KNOWN_NAME_USES: dict[str, str] = {}
NAME_USE = re.compile(r"^([^:]+):[0-9]+: uses (\w+) of ")


def is_known(problem):
    found = NAME_USE.match(problem)
    return bool(found) and found.group(2) in KNOWN_NAME_USES.get(found.group(1), "").split()


def check_names(path, text, names, links):
    """Every session/ name `path` uses that it may not include, as "path:line: uses X ...: why"."""
    problems = []
    code = blank_comments_and_texts(text)
    included = {found.group(2) for found in map(INCLUDE.match, text.splitlines()) if found}
    reported = set()
    for number, line in enumerate(code.split("\n"), 1):
        if INCLUDE.match(line):
            continue
        for used in WORD.finditer(line):
            name = used.group(0)
            headers = names.get(name)
            if not headers or name in reported:
                continue
            if line[used.end():].lstrip().startswith("(") and OWN_FUNCTION.search(line, 0, used.start()):
                continue
            if any(header in included for header in headers):
                continue
            reported.add(name)
            allowed = [h for h in headers if check_include(path, '"', h, links) is None]
            why = (f"include {allowed[0]} where it is used" if allowed
                   else check_include(path, '"', headers[0], links))
            problems.append(f"{path}:{number}: uses {name} of {headers[0]} through another header: {why}")
    return problems


def check(root):
    """Every broken rule as "path:line: includes X: why" or "path:line: uses X of H ...: why"."""
    links = platform_links(root)
    problems = []
    paths = list(source_files(root))
    names = session_names(root, paths)
    for path in paths:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as file:
            text = file.read()
        for number, line in enumerate(text.splitlines(), 1):
            found = INCLUDE.match(line)
            if not found:
                continue
            bracket, target = found.groups()
            why = check_include(path, bracket, target, links)
            if why:
                shown = f"<{target}>" if bracket == "<" else f'"{target}"'
                problems.append(f"{path}:{number}: includes {shown}: {why}")
        if path.startswith(CHECKED_FOR_NAMES):
            problems.extend(check_names(path, text, names, links))
    return problems


def name_uses(problems):
    """The files that reach session/ names, each with its names in order, as KNOWN_NAME_USES."""
    uses = {}
    for problem in problems:
        found = NAME_USE.match(problem)
        if found:
            uses.setdefault(found.group(1), []).append(found.group(2))
    return [f'    "{path}": "{" ".join(names)}",' for path, names in uses.items()]


def main(arguments):
    arguments = list(arguments)
    is_listing = "--name-uses" in arguments
    if is_listing:
        arguments.remove("--name-uses")
    root = arguments[1] if len(arguments) > 1 else os.path.join(os.path.dirname(__file__), "..")
    problems = check(os.path.abspath(root))
    if is_listing:
        for line in name_uses(problems):
            print(line)
        return 0
    known = [problem for problem in problems if is_known(problem)]
    problems = [problem for problem in problems if not is_known(problem)]
    if known:
        print(f"{len(known)} known use(s) of session/ names through session/game.hpp, to go")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) or name(s) against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
