#pragma once
namespace shell {
// `playnest screenshot --scene NAME [--script S] --at SECONDS --out FILE.png
// [--size WxH] [program flags]`: runs the scene headless (the steps of the
// replay script S first, then 60 frames a second) until SECONDS of game time,
// then draws one picture with the software renderer (no display needed) and
// writes it as PNG. The script's "scene" is used when --scene is not given.
// Exit code 0 when written.
int runScreenshot(int argc, char** argv);
}  // namespace shell
