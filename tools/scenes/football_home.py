#!/usr/bin/env python3
# Writes the football scene: python3 tools/scenes/football_home.py assets/scenes/FootballHome.json
import sys

import sports_kit

sports_kit.write(sports_kit.football(), sys.argv[1])
