#pragma once
// Melodies written as text: "C4 D4 E4:2 R C4+E4+G4:4 | ..." — a note name
// (or R for a rest, or a chord joined by +), optionally ":beats" (default 1).
// Bar lines "|" are ignored; they only help the reader.
#include <string>
#include <vector>

#include "synth.h"

namespace tools {

struct SongEvent {
  std::vector<int> notes;  // MIDI numbers; empty for a rest
  double beats = 1.0;
};

struct SongPart {
  Instrument instrument = Instrument::Piano;
  float velocity = 0.8f;
  std::vector<SongEvent> events;
};

struct Song {
  double tempo = 120;  // beats per minute
  bool loop = false;   // the tail wraps to the start, so the clip repeats seamlessly
  std::vector<SongPart> parts;
};

// Throws std::invalid_argument naming the bad token.
std::vector<SongEvent> parseMelody(const std::string& text);

Samples renderSong(const Song& song);

}  // namespace tools
