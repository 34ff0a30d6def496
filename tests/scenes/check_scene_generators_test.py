# The checker itself: each kind of drift it must catch, on a small source tree of
# its own, and the quiet case.
#   python3 tests/scenes/check_scene_generators_test.py
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_scene_generators as checker  # noqa: E402

GENERATOR = """#!/usr/bin/env python3
import sys
open(sys.argv[1], "w").write({text!r})
"""
HELPER = "def shared():\n    return 1\n"


class Tree:
    def __init__(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        os.makedirs(os.path.join(self.root, "assets", "scenes"))
        os.makedirs(os.path.join(self.root, "tools", "scenes"))

    def scene(self, name, text):
        with open(os.path.join(self.root, "assets", "scenes", name + ".json"), "w") as f:
            f.write(text)

    def tool(self, name, text):
        with open(os.path.join(self.root, "tools", "scenes", name + ".py"), "w") as f:
            f.write(text)


def lines(n, changed_at=None):
    return "".join("line %d%s\n" % (k, " changed" if k == changed_at else "") for k in range(1, n + 1))


class CheckTest(unittest.TestCase):
    def setUp(self):
        self.tree = Tree()
        self.addCleanup(self.tree.dir.cleanup)

    def faults(self):
        return checker.check(self.tree.root)

    def test_matching_generator_and_small_hand_kept_scene_pass(self):
        self.tree.scene("PlayZoneScene", lines(400))
        self.tree.tool("play_zone_scene", GENERATOR.format(text=lines(400)))
        self.tree.tool("scene_kit", HELPER)
        self.tree.scene("MenuScene", lines(checker.HAND_KEPT_LINES))

        self.assertEqual(self.faults(), [])

    def test_drift_names_the_scene_and_the_first_differing_line(self):
        self.tree.scene("PlayZoneScene", lines(400))
        self.tree.tool("play_zone_scene", GENERATOR.format(text=lines(400, changed_at=37)))

        faults = self.faults()

        self.assertEqual(len(faults), 1, faults)
        self.assertTrue(faults[0].startswith("PlayZoneScene: "), faults[0])
        self.assertIn("first at line 37", faults[0])
        self.assertIn("committed: line 37\n", faults[0])
        self.assertIn("generated: line 37 changed", faults[0])

    def test_shorter_output_is_drift_at_the_end(self):
        self.tree.scene("PlayZoneScene", lines(12))
        self.tree.tool("play_zone_scene", GENERATOR.format(text=lines(10)))

        faults = self.faults()

        self.assertEqual(len(faults), 1, faults)
        self.assertIn("first at line 11", faults[0])
        self.assertIn("generated: <end of file>", faults[0])

    def test_long_scene_without_generator_fails_short_one_does_not(self):
        self.tree.scene("BigScene", lines(checker.HAND_KEPT_LINES + 1))
        self.tree.scene("SmallScene", lines(checker.HAND_KEPT_LINES))

        faults = self.faults()

        self.assertEqual(len(faults), 1, faults)
        self.assertIn("BigScene: %d lines and no generator" % (checker.HAND_KEPT_LINES + 1), faults[0])
        self.assertIn("tools/scenes/big_scene.py", faults[0])

    def test_failing_generator_and_orphan_generator_are_reported(self):
        self.tree.scene("PlayZoneScene", lines(3))
        self.tree.tool("play_zone_scene", "#!/usr/bin/env python3\nraise SystemExit('no rows')\n")
        self.tree.tool("lost_scene", GENERATOR.format(text="x\n"))

        faults = sorted(self.faults())

        self.assertEqual(len(faults), 2, faults)
        self.assertIn("PlayZoneScene: tools/scenes/play_zone_scene.py failed (exit 1): no rows", faults[0])
        self.assertIn("tools/scenes/lost_scene.py: generator without a committed scene file", faults[1])

    def test_snake_case_of_scene_names(self):
        cases = [("PlayZoneScene", "play_zone_scene"), ("PlayRoomHome", "play_room_home"),
                 ("MenuScene", "menu_scene"), ("ABCSong", "abc_song"), ("Math2Game", "math2_game")]
        for scene, expected in cases:
            self.assertEqual(checker.snake(scene), expected, scene)


if __name__ == "__main__":
    unittest.main()
