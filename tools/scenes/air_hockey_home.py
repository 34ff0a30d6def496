#!/usr/bin/env python3
# Writes the air hockey scene: python3 tools/scenes/air_hockey_home.py assets/scenes/AirHockeyHome.json
import sys

import sports_kit

sports_kit.write(sports_kit.air_hockey(), sys.argv[1])
