#!/usr/bin/env python3
# Writes the darts scene: python3 tools/scenes/dart_home.py assets/scenes/DartHome.json
import sys

import scene_kit
import sports_kit

scene_kit.write_scene(sports_kit.darts(), sys.argv[1])
