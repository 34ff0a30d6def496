#include "minigames/glow/notes_ui_outline.h"
