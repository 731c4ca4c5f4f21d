#!/usr/bin/env python3
"""The layer check on small trees: a sound one passes, and each rule is caught by name."""

import contextlib
import importlib.util
import io
import os
import re
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "check_layers.py")
module_spec = importlib.util.spec_from_file_location("check_layers", SCRIPT)
check_layers = importlib.util.module_from_spec(module_spec)
module_spec.loader.exec_module(check_layers)

# A tree that keeps every rule: platform/render links core, ui links render (and so core).
SOUND_TREE = {
    "engine/theme.hpp": "#include <array>\n#include <cstdint>\n#include \"engine/types.hpp\"\n",
    "platform/core/CMakeLists.txt": "add_library(kestrune_platform_core STATIC element.cpp)\n",
    "platform/core/element.cpp": "#include <SDL.h>\n#include \"platform/core/element.hpp\"\n",
    "platform/render/CMakeLists.txt":
        "add_library(kestrune_platform_render STATIC painter.cpp)\n"
        "target_link_libraries(kestrune_platform_render PUBLIC kestrune_platform_core)\n",
    "platform/render/painter.cpp": "#include \"platform/core/rect.hpp\"\n",
    "platform/ui/CMakeLists.txt":
        "add_library(kestrune_platform_ui STATIC label.cpp)\n"
        "target_link_libraries(kestrune_platform_ui PUBLIC kestrune_platform_render)\n",
    "platform/ui/label.cpp": "#include \"platform/core/rect.hpp\"\n#include \"platform/render/painter.hpp\"\n",
    "screens/popups.cpp": "#include \"engine/theme.hpp\"\n#include \"platform/ui/label.hpp\"\n",
    "play/spin/spin.cpp":
        "#include \"screens/popups.hpp\"\n#include \"session/game.hpp\"\n"
        "// #include \"session/state/player_wallet.hpp\"\n",
    "services/ads/ads.cpp": "#include \"session/game.hpp\"\n",
    "session/game.cpp": "#include \"play/spin/spin.hpp\"\n#include \"services/ads/ads.hpp\"\n"
                        "#include \"screens/shop/shop.hpp\"\n",
    "screens/shop/shop.cpp":
        "#include \"play/reel/reel.hpp\"\n#include \"services/ads/ads.hpp\"\n"
        "#include \"screens/popups.hpp\"\n#include \"session/game.hpp\"\n"
        "#include \"session/economy/economy_tables.hpp\"\n",
    "services/purchases/buy.cpp": "#include \"screens/dialogs/dialogs.hpp\"\n",
    "assets/art/art.hpp": "#include <cairo.h>\n#include \"engine/theme.hpp\"\n",
    "tools/bake/main.cpp": "#include \"assets/art/art.hpp\"\n#include \"session/game.hpp\"\n",
    "tests/play/spin_test.cpp": "#include \"session/state/player_wallet.hpp\"\n",
    # session/ names: the controller's header hands over the tables it includes.
    "session/game.hpp": "#include \"session/economy/tables.hpp\"\n"
                        "namespace kestrune {\nstruct Game { int COINS; };\n}\n",
    "session/economy/tables.hpp":
        "namespace kestrune {\n// struct Commented {};\n"
        "inline constexpr std::array<int, 2> COINS = {1, 2};\n"
        "struct Pack final {\n    static constexpr int LIMIT = 3;\n};\n"
        "enum class CreditEvent { Spin, Shop };\nusing Moment = long;\n"
        "constexpr int Twice(int x) { return 2 * x; }\ninline constexpr int RANK = 4;\n"
        "}  // namespace kestrune\n",
    "platform/core/rect.hpp": "struct Rect {};\ninline constexpr int RANK = 1;\n",
    # Uses that are not the tables': a member, a comment, a text, a name declared below too, a
    # nested constant, a function of the file's own with a table's name.
    "screens/shop/shop_rows.cpp":
        "#include \"session/game.hpp\"\n// COINS of the shop\nconst char* name = \"COINS\";\n"
        "int Rows(const Game& game) { return game.COINS + RANK + LIMIT; }\n"
        "class Row { int Pack() const; };\n",
    "session/lobby/lobby.cpp": "int first = COINS[0];\n",
    "tests/screens/shop_test.cpp": "Pack pack;\nCreditEvent event = CreditEvent::Spin;\n",
}

# One broken rule each: the file, the line it adds, and the reason the check gives.
BREACHES = [
    ("engine/theme.cpp", "#include <SDL.h>", "engine/ includes only the standard library"),
    ("engine/theme.cpp", "#include <unistd.h>", "engine/ includes only the standard library"),
    ("engine/theme.cpp", '#include "platform/core/rect.hpp"', "engine/ may not include platform/"),
    ("engine/theme.cpp", '#include "theme_private.hpp"', "engine/ includes only the standard"),
    ("platform/core/stage.cpp", '#include "engine/theme.hpp"', "platform/ may not include engine/"),
    ("platform/core/stage.cpp", '#include "platform/render/painter.hpp"',
     "platform/core does not link platform/render"),
    ("platform/render/painter.hpp", '#include "platform/ui/label.hpp"',
     "platform/render does not link platform/ui"),
    ("platform/audio/audio.cpp", '#include "platform/core/rect.hpp"',
     "platform/audio has no CMakeLists.txt of its own"),
    ("screens/popups.hpp", '#include "play/spin/spin.hpp"', "screens/ may not include play/"),
    ("screens/popups.hpp", '#include "session/state/stored_keys.hpp"',
     "screens/ may include only session/game.hpp of session/"),
    ("play/spin/spin.hpp", '#include "services/ads/ads.hpp"', "play/ may not include services/"),
    ("play/spin/spin.hpp", '#include "screens/shop/shop.hpp"',
     "play/ may not include screens/<screen>/"),
    ("services/ads/ads.cpp", '#include "screens/lobby/lobby.hpp"',
     "services/ may not include screens/<screen>/"),
    ("screens/popups.hpp", '#include "screens/shop/shop.hpp"',
     "screens/ may not include screens/<screen>/"),
    ("screens/shop/shop.cpp", '#include "session/lobby/paging.hpp"',
     "screens/<screen>/ may include only session/game.hpp of session/"),
    ("services/ads/ads.hpp", '#include "play/spin/spin.hpp"', "services/ may not include play/"),
    ("play/spin/spin.hpp", '#include "session/state/stored_keys.hpp"',
     "play/ may include only session/game.hpp of session/"),
    ("play/spin/spin.hpp", '#include "session/economy/prices.hpp"',
     "play/ may include only session/game.hpp of session/"),
    ("session/game.hpp", '#include "assets/art/art.hpp"', "session/ may not include assets/"),
    ("assets/art/art.hpp", '#include "tools/bake/resource_list.hpp"',
     "assets/ may not include tools/"),
    ("assets/art/art.hpp", '#include "platform/core/rect.hpp"', "assets/ may not include platform/"),
]

# One session/ name each, used through session/game.hpp by a layer that may not include it.
NAME_BREACHES = [
    ("screens/shop/shop_rows.cpp", "int Price() { return COINS[1]; }", "COINS",
     "screens/<screen>/ may include only session/game.hpp of session/"),
    ("play/spin/spin.cpp", "void Pay(CreditEvent event);", "CreditEvent",
     "play/ may include only session/game.hpp of session/"),
    ("services/ads/ads.cpp", "kestrune::Moment shown = 0;", "Moment",
     "services/ may include only session/game.hpp of session/"),
    ("screens/popups.cpp", "Pack Offer() { return Pack(); }", "Pack",
     "screens/ may include only session/game.hpp of session/"),
]


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "a", encoding="utf-8") as out:
            out.write(text)


class CheckLayersTest(unittest.TestCase):
    def test_a_sound_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, SOUND_TREE)
            self.assertEqual(check_layers.check(root), [])

    def test_each_rule_is_caught_and_named(self):
        for path, line, why in BREACHES:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as root:
                write_tree(root, SOUND_TREE)
                write_tree(root, {path: "#include <vector>\n" + line + "\n"})
                problems = check_layers.check(root)
                self.assertEqual(len(problems), 1, problems)
                shown = line.removeprefix("#include ")
                self.assertRegex(problems[0], f"^{re.escape(path)}:[0-9]+: includes {re.escape(shown)}: ")
                self.assertIn(why, problems[0])

    def test_each_session_name_reached_through_the_controller_is_caught(self):
        for path, line, name, why in NAME_BREACHES:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as root:
                write_tree(root, SOUND_TREE)
                write_tree(root, {path: line + "\n"})
                problems = check_layers.check(root)
                self.assertEqual(len(problems), 1, problems)
                self.assertRegex(problems[0], f"^{re.escape(path)}:[0-9]+: uses {name} of "
                                 "session/economy/tables.hpp through another header: ")
                self.assertIn(why, problems[0])

    def test_the_controllers_own_values_are_included_where_they_are_used(self):
        # The source of chance is one of the values the controller's declaration is written in:
        # a file that defines its operations may include it, and must, to use it.
        use = "void Draw(GameRandom& random);\n"
        for text, problem in (
                (use, "uses GameRandom of session/game_random.hpp through another header: "
                      "include session/game_random.hpp where it is used"),
                ('#include "session/game_random.hpp"\n' + use, None)):
            with self.subTest(text=text), tempfile.TemporaryDirectory() as root:
                write_tree(root, SOUND_TREE)
                write_tree(root, {"session/game_random.hpp": "class GameRandom {};\n",
                                  "play/spin/draw.cpp": text})
                problems = check_layers.check(root)
                if problem is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    self.assertIn(problem, problems[0])

    def test_a_known_use_passes_and_a_new_one_fails(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, SOUND_TREE)
            write_tree(root, {"screens/shop/shop_rows.cpp": "int Price() { return COINS[1]; }\n"})
            for known, status in (("PREFIX COINS", 0), ("PREFIX", 1)):
                with self.subTest(known=known), contextlib.redirect_stdout(io.StringIO()), \
                        contextlib.redirect_stderr(io.StringIO()):
                    check_layers.KNOWN_NAME_USES = {"screens/shop/shop_rows.cpp": known}
                    self.assertEqual(check_layers.main(["check_layers.py", root]), status)
            # The list to keep in KNOWN_NAME_USES, as the program prints it.
            self.assertEqual(check_layers.name_uses(check_layers.check(root)),
                             ['    "screens/shop/shop_rows.cpp": "COINS",'])

    def test_the_program_exits_1_naming_the_file_and_0_when_sound(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, SOUND_TREE)
            run = [sys.executable, SCRIPT, root]
            sound = subprocess.run(run, capture_output=True, text=True)
            self.assertEqual(sound.returncode, 0, sound.stdout + sound.stderr)
            write_tree(root, {"engine/rng.cpp": "#include <SDL.h>\n"})
            broken = subprocess.run(run, capture_output=True, text=True)
            self.assertEqual(broken.returncode, 1)
            self.assertIn("engine/rng.cpp:1: includes <SDL.h>", broken.stdout)


if __name__ == "__main__":
    unittest.main()
