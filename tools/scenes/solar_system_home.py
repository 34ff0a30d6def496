#!/usr/bin/env python3
# Writes the solar system (assets/scenes/SolarSystemHome.json), opened from the
# mini-games strip: python3 tools/scenes/solar_system_home.py assets/scenes/SolarSystemHome.json
import sys

import mini_games_home
from scene_kit import write_scene

write_scene(mini_games_home.solar(), sys.argv[1])
