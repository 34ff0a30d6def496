#!/usr/bin/env python3
# Writes the darts scene: python3 tools/scenes/dart_home.py assets/scenes/DartHome.json
import sys

import sports_kit

sports_kit.write(sports_kit.darts(), sys.argv[1])
