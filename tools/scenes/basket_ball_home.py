#!/usr/bin/env python3
# Writes the basketball scene: python3 tools/scenes/basket_ball_home.py assets/scenes/BasketBallHome.json
import sys

import scene_kit
import sports_kit

scene_kit.write_scene(sports_kit.basketball(), sys.argv[1])
