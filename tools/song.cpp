/*
 * Turns melody text into events and events into samples. Each token other than a bar line becomes
 * one SongEvent or an exception, and rendering walks every part from beat 0, so the parts sound
 * together and an event starts where the one before it ended. Tempo matters only in rendering,
 * since events hold their lengths in beats.
 */
#include "song.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace tools {
namespace {

SongEvent parseToken(const std::string& token) {
  SongEvent event;
  std::string pitch = token;
  if (auto colon = token.find(':'); colon != std::string::npos) {
    pitch = token.substr(0, colon);
    const std::string beats = token.substr(colon + 1);
    std::size_t used = 0;
    try {
      event.beats = std::stod(beats, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // stod accepts "nan", and the negated comparison rejects it; `used` catches trailing text, as
    // in "2x".
    if (used != beats.size() || !(event.beats > 0) || event.beats > 64)
      throw std::invalid_argument("bad length in \"" + token + "\"");
  }
  if (pitch == "R") return event;
  std::stringstream chord(pitch);
  for (std::string name; std::getline(chord, name, '+');) {
    auto midi = parseNoteName(name);
    if (!midi) throw std::invalid_argument("bad note \"" + name + "\" in \"" + token + "\"");
    event.notes.push_back(*midi);
  }
  return event;
}

}  // namespace

std::vector<SongEvent> parseMelody(const std::string& text) {
  std::vector<SongEvent> events;
  std::stringstream in(text);
  for (std::string token; in >> token;)
    if (token != "|") events.push_back(parseToken(token));
  if (events.empty()) throw std::invalid_argument("no notes");
  return events;
}

Samples renderSong(const Song& song) {
  const double secondsPerBeat = 60.0 / song.tempo;
  Samples out;
  double longest = 0;
  for (const SongPart& part : song.parts) {
    double beat = 0;
    for (const SongEvent& e : part.events) {
      // Notes are let go a little early so repeated notes are heard as two.
      for (int midi : e.notes)
        addNote(out, part.instrument, beat * secondsPerBeat, midiFrequency(midi), e.beats * secondsPerBeat * 0.85,
                part.velocity);
      beat += e.beats;
    }
    longest = std::max(longest, beat);
  }
  const std::size_t length = static_cast<std::size_t>(longest * secondsPerBeat * kSampleRate);
  if (song.loop && length > 0) {
    // Sound past the end is added back at the start: with length 1000, sample 2300 lands on 300.
    // The resize also pads a clip that ends in rests, so the loop keeps its full beat count.
    for (std::size_t i = length; i < out.size(); ++i) out[i % length] += out[i];
    out.resize(length);
  }
  return out;
}

}  // namespace tools
