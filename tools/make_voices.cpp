// Speaks every clip of the voice manifest and writes it as 16-bit PCM, mono,
// 22050 Hz, of even loudness: generated/audio/NAME.wav.
//
// Words and sentences are spoken by festival's HTS voice, a statistical voice
// that sounds far less mechanical than espeak-ng's formant one; espeak-ng
// speaks what only it can: its phoneme notation (the letter sounds) and the
// made-up noises festival would spell out letter by letter. Without festival
// or its voice, espeak-ng speaks everything. Without espeak-ng the build goes
// on without voices (the program logs each missing clip when it is asked for);
// the stamp is then not written, so the next build tries again.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "festival_batch.h"
#include "loudness.h"
#include "manifest.h"
#include "parallel.h"
#include "process.h"
#include "wav_file.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace tools {
namespace {

struct VoiceClip {
  std::string name;
  std::string text;
  std::string voice;
  int speed = 0;
  int pitch = 0;
};

// Tone names live in the same folder; their prefixes are reserved for the tone manifest.
const char* const kTonePrefixes[] = {"piano_", "fx_", "song_", "music_"};

// Reads the members of a clip object, or of the "voice" settings (which carry no text).
void applyKeys(EntryReader& r, VoiceClip& clip, bool withText) {
  if (withText) clip.text = r.text("text");
  clip.speed = static_cast<int>(r.number("speed", clip.speed, 80, 400));
  clip.pitch = static_cast<int>(r.number("pitch", clip.pitch, 0, 99));
  clip.voice = r.text("voice", clip.voice.c_str());
  if (!isWord(clip.voice, "+-") || clip.voice[0] == '-') r.fail("bad espeak-ng voice name \"" + clip.voice + "\"");
  r.noOtherKeys();
}

VoiceClip parseClip(const std::string& file, const std::string& name, const json& entry, const VoiceClip& defaults) {
  const std::string where = file + ": clip \"" + name + "\"";
  requireAssetName(file, "clip", name);
  for (const char* prefix : kTonePrefixes)
    if (name.rfind(prefix, 0) == 0)
      throw ManifestError(where + ": the prefix \"" + prefix + "\" is reserved for tones.json");

  VoiceClip clip = defaults;
  clip.name = name;
  if (entry.is_string()) clip.text = entry.get<std::string>();
  else if (entry.is_object()) {
    EntryReader r(where, entry);
    applyKeys(r, clip, true);
  }
  else throw ManifestError(where + ": must be the text to speak, or an object with \"text\"");
  if (clip.text.empty()) throw ManifestError(where + ": has no text to speak");
  if (clip.text.size() > 500) throw ManifestError(where + ": text longer than 500 characters");
  return clip;
}

struct VoiceManifest {
  VoiceClip defaults;  // the manifest's own voice: its speed and pitch are festival's neutral ones
  std::vector<VoiceClip> clips;
};

VoiceManifest parseManifest(const fs::path& path) {
  const std::string file = path.filename().string();
  const json doc = loadManifest(path);
  VoiceManifest m{{"", "", "en-us", 140, 50}, {}};
  if (auto it = doc.find("voice"); it != doc.end()) {
    EntryReader r(file + ": \"voice\"", *it);
    applyKeys(r, m.defaults, false);
  }
  for (const auto& [name, entry] : requireObject(file, doc, "clips").items())
    m.clips.push_back(parseClip(file, name, entry, m.defaults));
  return m;
}

// Slower than the voice's own reading pace, for young listeners; a word on its
// own (a flash card, a number) slower still, as one says a word to a child.
constexpr double kFestivalPace = 0.88;
constexpr double kFestivalWordPace = 0.75;

double festivalRate(const VoiceClip& c, const VoiceClip& defaults) {
  std::size_t words = 0;
  bool inWord = false;
  for (char ch : c.text) {
    const bool letter = std::isalnum(static_cast<unsigned char>(ch)) != 0;
    if (letter && !inWord) ++words;
    inWord = letter;
  }
  return (words <= 2 ? kFestivalWordPace : kFestivalPace) * c.speed / defaults.speed;
}
// Cents of pitch per step of the manifest's espeak-ng pitch (0 to 99).
constexpr int kCentsPerPitchStep = 10;

bool needsEspeak(const std::string& text) { return !festivalSpeaks(text); }

struct Paths {
  fs::path raw, part, final;
};

Paths pathsOf(const fs::path& out, const std::string& name) {
  return {out / (name + ".raw.tmp"), out / (name + ".part.tmp"), out / (name + ".wav")};
}

bool speakWithEspeak(const VoiceClip& clip, const fs::path& raw) {
  // "--" ends the options, so a text starting with '-' is spoken, not parsed.
  return runProgram({"espeak-ng", "-v", clip.voice, "-s", std::to_string(clip.speed), "-p",
                     std::to_string(clip.pitch), "-w", raw.string(), "--", clip.text}) == RunResult::Ok;
}

// Brings a spoken clip to the program's format: silence trimmed at both ends
// so a voice starts the moment a child taps and a walk through a board keeps
// its pace, festival's clips shifted by the clip's pitch, then even loudness.
bool finish(const Paths& p, int pitchCents, bool haveSox) {
  bool ok = true;
  if (haveSox) {
    // Headroom before resampling (the loudness is set afterwards); no dither, the samples are scaled again.
    std::vector<std::string> args{"sox", "-D", "-v", "0.7", "-t", "wav", p.raw.string(), "-r", "22050", "-c", "1", "-b", "16", "-e",
                                  "signed-integer", "-t", "wav", p.part.string(), "silence", "1", "0.01", "0.2%",
                                  "reverse", "silence", "1", "0.01", "0.2%", "reverse"};
    if (pitchCents != 0) args.insert(args.end(), {"pitch", std::to_string(pitchCents)});
    args.insert(args.end(), {"pad", "0", "0.05"});
    ok = runProgram(args) == RunResult::Ok;
  } else {
    std::error_code ec;
    fs::rename(p.raw, p.part, ec);
    ok = !ec;
  }
  WavSamples wav;
  if (ok && readWav(p.part, wav)) {
    evenLoudness(wav.samples, wav.sampleRate);
    try {
      writeWav(p.part, wav.samples, wav.sampleRate);
    } catch (const std::exception&) {
      ok = false;
    }
  }
  std::error_code ec;
  if (ok) fs::rename(p.part, p.final, ec);
  ok = ok && !ec;
  fs::remove(p.raw, ec);
  fs::remove(p.part, ec);
  return ok;
}

// The clips of each job, long and short texts spread evenly: every n-th of
// festival's and every n-th of espeak-ng's. A job speaks its festival clips
// in one batch, then finishes its whole share, so one job's finishing
// overlaps another's speaking.
std::vector<std::vector<std::size_t>> sharesOf(const VoiceManifest& m, unsigned jobs) {
  const std::size_t n = std::max<std::size_t>(1, std::min<std::size_t>(jobs, m.clips.size()));
  std::vector<std::vector<std::size_t>> shares(n);
  std::size_t festival = 0, espeak = 0;
  for (std::size_t i = 0; i < m.clips.size(); ++i)
    shares[(needsEspeak(m.clips[i].text) ? espeak++ : festival++) % n].push_back(i);
  return shares;
}

int generate(const ToolOptions& options) {
  const VoiceManifest m = parseManifest(options.manifest);
  if (options.checkOnly) {
    std::printf("voices: %zu clips, manifest is fine\n", m.clips.size());
    return 0;
  }
  if (!programAvailable("espeak-ng", "--version")) {
    std::fprintf(stderr,
                 "voices: espeak-ng was not found, so no voices were generated; the program will log each missing "
                 "voice. Install it with ./dev setup (Debian package espeak-ng).\n");
    return 0;
  }
  const bool haveSox = programAvailable("sox", "--version");
  if (!haveSox)
    std::fprintf(stderr, "voices: sox was not found; voices are kept as they are spoken, without trimming. "
                         "Install it with ./dev setup (Debian package sox).\n");

  fs::create_directories(options.out);
  const bool haveFestival = festivalAvailable(options.out);
  if (!haveFestival)
    std::fprintf(stderr, "voices: festival or its voice %s was not found, so espeak-ng speaks every clip. Install "
                         "them with ./dev setup (Debian packages festival, festvox-us-slt-hts).\n", kFestivalVoice);
  std::mutex reportLock;
  std::vector<std::string> failed, fellBack;
  const auto shares = sharesOf(m, options.jobs);
  parallelFor(shares.size(), options.jobs, [&](std::size_t job) {
    std::vector<FestivalLine> lines;
    for (std::size_t i : shares[job])
      if (haveFestival && !needsEspeak(m.clips[i].text))
        lines.push_back({m.clips[i].text, festivalRate(m.clips[i], m.defaults), pathsOf(options.out, m.clips[i].name).raw});
    speakWithFestival(lines, options.out / (".festival-" + std::to_string(job) + ".scm.tmp"));
    for (std::size_t i : shares[job]) {
      const VoiceClip& c = m.clips[i];
      const Paths p = pathsOf(options.out, c.name);
      // What festival could not speak (its file is missing) espeak-ng speaks.
      const bool byFestival = haveFestival && !needsEspeak(c.text) && fs::exists(p.raw);
      const bool spoken = byFestival || speakWithEspeak(c, p.raw);
      const int cents = byFestival ? (c.pitch - m.defaults.pitch) * kCentsPerPitchStep : 0;
      const bool ok = spoken && finish(p, cents, haveSox);
      std::lock_guard lock(reportLock);
      if (!ok) failed.push_back(c.name);
      else if (haveFestival && !byFestival && !needsEspeak(c.text)) fellBack.push_back(c.name);
    }
  });

  std::vector<std::string> names;
  for (const auto& c : m.clips) names.push_back(c.name);
  pruneAndRecord(options.out, ".voices.index", names, ".wav");
  std::sort(fellBack.begin(), fellBack.end());
  for (const auto& name : fellBack)
    std::fprintf(stderr, "voices: festival could not speak clip \"%s\"; espeak-ng spoke it\n", name.c_str());
  if (!failed.empty()) {
    std::sort(failed.begin(), failed.end());
    for (const auto& name : failed) std::fprintf(stderr, "voices: could not speak clip \"%s\"\n", name.c_str());
    std::fprintf(stderr, "voices: %zu of %zu clips missing; the next build tries again\n", failed.size(),
                 m.clips.size());
    return 0;
  }
  if (!options.stamp.empty()) touchStamp(options.stamp);
  std::printf("voices: %zu clips in %s\n", m.clips.size(), options.out.string().c_str());
  return 0;
}

}  // namespace
}  // namespace tools

int main(int argc, char** argv) { return tools::runTool("voices", argc, argv, {}, tools::generate); }
