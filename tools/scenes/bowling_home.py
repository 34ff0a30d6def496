#!/usr/bin/env python3
# Writes the bowling scene: python3 tools/scenes/bowling_home.py assets/scenes/BowlingHome.json
import sys

import scene_kit
import sports_kit

scene_kit.write_scene(sports_kit.bowling(), sys.argv[1])
