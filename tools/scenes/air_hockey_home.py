#!/usr/bin/env python3
# Writes the air hockey scene: python3 tools/scenes/air_hockey_home.py assets/scenes/AirHockeyHome.json
import sys

import scene_kit
import sports_kit

scene_kit.write_scene(sports_kit.air_hockey(), sys.argv[1])
