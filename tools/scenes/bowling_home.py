#!/usr/bin/env python3
# Writes the bowling scene: python3 tools/scenes/bowling_home.py assets/scenes/BowlingHome.json
import sys

import sports_kit

sports_kit.write(sports_kit.bowling(), sys.argv[1])
