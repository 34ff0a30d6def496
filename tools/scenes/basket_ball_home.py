#!/usr/bin/env python3
# Writes the basketball scene: python3 tools/scenes/basket_ball_home.py assets/scenes/BasketBallHome.json
import sys

import sports_kit

sports_kit.write(sports_kit.basketball(), sys.argv[1])
