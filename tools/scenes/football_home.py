#!/usr/bin/env python3
# Writes the football scene: python3 tools/scenes/football_home.py assets/scenes/FootballHome.json
import sys

import scene_kit
import sports_kit

scene_kit.write_scene(sports_kit.football(), sys.argv[1])
