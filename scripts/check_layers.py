#!/usr/bin/env python3
"""Checks that every include line follows the layers of ARCHITECTURE.md.

    scripts/check_layers.py [ROOT]

A file may include the standard library, its own layer and the layers below it; engine/ may
include nothing but the standard library and itself. screens/ is two layers: its kit (the files
directly in screens/ and the dialogs of screens/dialogs/, which every layer above may raise) and
the screens themselves (every other folder of screens/), which stand above play/ and services/. Inside platform/ each folder may include
only itself and the platform folders its own CMakeLists.txt links (and what those link). The one
exception is the controller's declaration, session/game.hpp, which play/, screens/ and services/
may include. Prints each include that breaks a rule and exits with status 1; 0 when none does.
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

# The game's economy tables (packs, prices, VIP ranks: plain constants), which the screens that
# show them include where they use them instead of reaching them through the controller's
# declaration.
ECONOMY_TABLES = "session/economy/economy_tables.hpp"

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
    if target == ECONOMY_TABLES and layer == "screens/*":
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


def check(root):
    """Every broken rule as "path:line: includes X: why"."""
    links = platform_links(root)
    problems = []
    for path in source_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                found = INCLUDE.match(line)
                if not found:
                    continue
                bracket, target = found.groups()
                why = check_include(path, bracket, target, links)
                if why:
                    shown = f"<{target}>" if bracket == "<" else f'"{target}"'
                    problems.append(f"{path}:{number}: includes {shown}: {why}")
    return problems


def main(arguments):
    root = arguments[1] if len(arguments) > 1 else os.path.join(os.path.dirname(__file__), "..")
    problems = check(os.path.abspath(root))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
