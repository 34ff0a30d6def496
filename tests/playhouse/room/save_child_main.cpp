// Child of the save crash test: builds a room of N objects and for v = 1, 2, ...
// puts object i at (v, -v, i) and calls NewSave::Save(); after each save has
// returned it sends one byte on standard output, so the parent knows which
// saves were complete when it kills this process.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/runtime.h"
#include "playhouse/room/new_save.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: playhouse_save_child DATA_FOLDER OBJECTS\n");
    return 2;
  }
  engine::RuntimeConfig config;
  config.dataFolder = argv[1];
  engine::Runtime runtime(config);
  auto& room = runtime.createObject("Room").addComponent<playhouse::NewSave>();
  int objects = std::atoi(argv[2]);
  for (int i = 0; i < objects; ++i) room.Transforms.emplace_back(&runtime.createObject("Item" + std::to_string(i)));
  for (int v = 1; v < std::numeric_limits<int>::max(); ++v) {
    for (int i = 0; i < objects; ++i)
      room.Transforms[static_cast<std::size_t>(i)]->transform().setLocalPosition(
          {static_cast<float>(v), static_cast<float>(-v), static_cast<float>(i)});
    room.Save();
    char byte = '.';
    if (::write(STDOUT_FILENO, &byte, 1) != 1) return 0;
  }
  return 0;
}
