// Synthesises the piano notes, songs, music and effects of the tone manifest:
// generated/audio/NAME.wav, 16-bit PCM, mono, 22050 Hz.
//
// Clip kinds:
//   {"kind": "note", "note": "C4", "instrument": "piano", "hold": 1.4}
//   {"kind": "song", "tempo": 112, "loop": false,
//    "parts": [{"instrument": "piano", "velocity": 0.8, "notes": "C4 C4 G4 G4 | A4 A4 G4:2"}]}
//   {"kind": "effect", "effect": "pop", "pitch": 1.0}
// Every clip may set "peak" (0..1, default 0.89), the level it is normalised to.
#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "effects.h"
#include "manifest.h"
#include "parallel.h"
#include "song.h"
#include "wav_file.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace tools {
namespace {

// Voices share the folder; these prefixes keep the two sets of names apart.
const char* const kTonePrefixes[] = {"piano_", "fx_", "song_", "music_"};

struct NoteClip {
  Instrument instrument;
  int midi;
  double hold;
};
// The recipe is borrowed from findEffect; parseClip refuses an unknown effect, so it is not null
// by the time render calls it.
struct EffectClip {
  const EffectRecipe* recipe;
  double pitch;
};

// One checked manifest entry. The alternative held by sound stands for the clip's kind, and render
// picks its synthesis by it.
struct ToneClip {
  std::string name;
  float peak = 0.89f;
  std::variant<NoteClip, Song, EffectClip> sound;
};

// Shared by single notes and song parts; an entry that names no instrument gets the piano.
Instrument readInstrument(EntryReader& r) {
  const std::string name = r.text("instrument", "piano");
  auto instrument = parseInstrument(name);
  if (!instrument) r.fail("unknown instrument \"" + name + "\" (piano, bell, marimba, bass, horn, pluck)");
  return *instrument;
}

// Reads the song keys from the clip's own reader and leaves the check for unknown keys to
// parseClip, which has read "kind" and "peak" from the same reader.
Song readSong(EntryReader& r) {
  Song song;
  song.tempo = r.number("tempo", 120, 30, 300);
  song.loop = r.flag("loop");
  const json& parts = r.list("parts");
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Each part has its own reader, so its errors name the part, counted from 0, and its keys are
    // checked apart from the clip's.
    EntryReader p(r.where() + " part " + std::to_string(i), parts[i]);
    SongPart part;
    part.instrument = readInstrument(p);
    part.velocity = static_cast<float>(p.number("velocity", 0.8, 0, 1));
    try {
      part.events = parseMelody(p.text("notes"));
    } catch (const std::invalid_argument& e) {
      // Turns the melody parser's complaint into a manifest error that says which clip and part it
      // came from.
      p.fail(std::string("\"notes\": ") + e.what());
    }
    p.noOtherKeys();
    song.parts.push_back(std::move(part));
  }
  return song;
}

// Turns one entry into a clip or throws with the clip's name in the message. Each kind reads only
// its own keys, so a "hold" on a song is refused as unknown.
ToneClip parseClip(const std::string& file, const std::string& name, const json& entry) {
  requireAssetName(file, "clip", name);
  EntryReader r(file + ": clip \"" + name + "\"", entry);
  bool prefixed = false;
  for (const char* prefix : kTonePrefixes) prefixed = prefixed || name.rfind(prefix, 0) == 0;
  if (!prefixed) r.fail("tone names start with piano_, fx_, song_ or music_ (other names belong to voices.json)");

  ToneClip clip;
  clip.name = name;
  clip.peak = static_cast<float>(r.number("peak", 0.89, 0.05, 1.0));
  const std::string kind = r.text("kind");
  if (kind == "note") {
    const Instrument instrument = readInstrument(r);
    const std::string note = r.text("note");
    auto midi = parseNoteName(note);
    if (!midi) r.fail("bad note \"" + note + "\" (like C4, F#4, Fs4, Bb3)");
    clip.sound = NoteClip{instrument, *midi, r.number("hold", 1.4, 0.05, 10)};
  } else if (kind == "song") {
    clip.sound = readSong(r);
  } else if (kind == "effect") {
    const std::string effect = r.text("effect");
    const EffectRecipe* recipe = findEffect(effect);
    if (!recipe) {
      std::string known;
      // Lists the kinds from the recipe table itself, so the message keeps up when an effect is
      // added.
      for (const auto& e : effectRecipes()) known += (known.empty() ? "" : ", ") + std::string(e.kind);
      r.fail("unknown effect \"" + effect + "\" (" + known + ")");
    }
    clip.sound = EffectClip{recipe, r.number("pitch", 1.0, 0.25, 4.0)};
  } else {
    r.fail("unknown kind \"" + kind + "\" (note, song, effect)");
  }
  // Must follow all the reads above, because the reader knows a key only once it has been asked
  // for.
  r.noOtherKeys();
  return clip;
}

// FNV-1a hash, 32 bits, relying on unsigned wrap-around. The same name gives the same seed in
// every build, while renaming an effect clip changes the seed of its noise.
uint32_t seedOf(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

Samples render(const ToneClip& clip) {
  Samples out;
  if (auto* note = std::get_if<NoteClip>(&clip.sound)) {
    addNote(out, note->instrument, 0.0, midiFrequency(note->midi), note->hold, 0.8f);
  } else if (auto* song = std::get_if<Song>(&clip.sound)) {
    out = renderSong(*song);
  } else {
    const auto& effect = std::get<EffectClip>(clip.sound);
    // A generator of its own for each clip keeps the result independent of which worker renders it
    // and in what order.
    Noise noise(seedOf(clip.name));
    out = effect.recipe->make(effect.pitch, noise);
  }
  normalise(out, clip.peak);
  // A looping song keeps its tail, since trimming would change its length and so the moment it
  // starts over. Notes and effects leave this pointer null and are trimmed.
  const auto* song = std::get_if<Song>(&clip.sound);
  if (!song || !song->loop) trimTail(out);
  return out;
}

int generate(const ToolOptions& options) {
  const std::string file = options.manifest.filename().string();
  const json doc = loadManifest(options.manifest);
  std::vector<ToneClip> clips;
  // All entries are parsed before anything is written, so one bad clip stops the run with the
  // output folder untouched.
  for (const auto& [name, entry] : requireObject(file, doc, "clips").items())
    clips.push_back(parseClip(file, name, entry));
  if (options.checkOnly) {
    std::printf("tones: %zu clips, manifest is fine\n", clips.size());
    return 0;
  }

  fs::create_directories(options.out);
  // Each job renders and writes a single clip and only reads the shared list, so no lock is
  // needed.
  parallelFor(clips.size(), options.jobs,
              [&](std::size_t i) { writeWav(options.out / (clips[i].name + ".wav"), render(clips[i]), kSampleRate); });
  std::vector<std::string> names;
  for (const auto& c : clips) names.push_back(c.name);
  // The index is this tool's own, so pruning leaves the voices in the same folder alone.
  pruneAndRecord(options.out, ".tones.index", names, ".wav");
  if (!options.stamp.empty()) touchStamp(options.stamp);
  std::printf("tones: %zu clips in %s\n", clips.size(), options.out.string().c_str());
  return 0;
}

}  // namespace
}  // namespace tools

int main(int argc, char** argv) { return tools::runTool("tones", argc, argv, {}, tools::generate); }
