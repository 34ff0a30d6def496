#!/usr/bin/env python3
# Writes the solar system (assets/scenes/SolarSystemHome.json), opened from the
# mini-games strip: python3 tools/scenes/solar_system_home.py assets/scenes/SolarSystemHome.json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mini_games_home  # noqa: E402

mini_games_home.write(mini_games_home.solar(), sys.argv[1])
