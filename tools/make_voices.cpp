// Speaks every clip of the voice manifest with espeak-ng and normalises it with
// sox to 16-bit PCM, mono, 22050 Hz: generated/audio/NAME.wav.
//
// Without espeak-ng the build goes on without voices (the program logs each
// missing clip when it is asked for); the stamp is then not written, so the next
// build tries again once espeak-ng is installed.
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "manifest.h"
#include "parallel.h"
#include "process.h"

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

std::vector<VoiceClip> parseManifest(const fs::path& path) {
  const std::string file = path.filename().string();
  const json doc = loadManifest(path);
  VoiceClip defaults{"", "", "en-us", 140, 50};
  if (auto it = doc.find("voice"); it != doc.end()) {
    EntryReader r(file + ": \"voice\"", *it);
    applyKeys(r, defaults, false);
  }
  std::vector<VoiceClip> clips;
  for (const auto& [name, entry] : requireObject(file, doc, "clips").items())
    clips.push_back(parseClip(file, name, entry, defaults));
  return clips;
}

bool speak(const VoiceClip& clip, const fs::path& out, bool haveSox) {
  const fs::path raw = out / (clip.name + ".espeak.tmp");
  const fs::path part = out / (clip.name + ".part.tmp");
  const fs::path final = out / (clip.name + ".wav");
  // "--" ends the options, so a text starting with '-' is spoken, not parsed.
  bool ok = runProgram({"espeak-ng", "-v", clip.voice, "-s", std::to_string(clip.speed), "-p",
                        std::to_string(clip.pitch), "-w", raw.string(), "--", clip.text}) == RunResult::Ok;
  if (ok && haveSox) {
    // Silence is trimmed at both ends so a voice starts the moment a child taps
    // and a walk through a board keeps its pace.
    ok = runProgram({"sox", "-t", "wav", raw.string(), "-r", "22050", "-c", "1", "-b", "16", "-e", "signed-integer",
                     "-t", "wav", part.string(), "silence", "1", "0.01", "0.2%", "reverse", "silence", "1", "0.01",
                     "0.2%", "reverse", "norm", "-1", "pad", "0", "0.05"}) == RunResult::Ok;
  } else if (ok) {
    std::error_code ec;
    fs::rename(raw, part, ec);
    ok = !ec;
  }
  std::error_code ec;
  if (ok) fs::rename(part, final, ec);
  fs::remove(raw, ec);
  fs::remove(part, ec);
  return ok;
}

int generate(const ToolOptions& options) {
  const std::vector<VoiceClip> clips = parseManifest(options.manifest);
  if (options.checkOnly) {
    std::printf("voices: %zu clips, manifest is fine\n", clips.size());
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
    std::fprintf(stderr, "voices: sox was not found; voices are kept as espeak-ng writes them, without trimming "
                         "or loudness normalisation. Install it with ./dev setup (Debian package sox).\n");

  fs::create_directories(options.out);
  std::mutex reportLock;
  std::vector<std::string> failed;
  parallelFor(clips.size(), options.jobs, [&](std::size_t i) {
    if (!speak(clips[i], options.out, haveSox)) {
      std::lock_guard lock(reportLock);
      failed.push_back(clips[i].name);
    }
  });

  std::vector<std::string> names;
  for (const auto& c : clips) names.push_back(c.name);
  pruneAndRecord(options.out, ".voices.index", names, ".wav");
  if (!failed.empty()) {
    for (const auto& name : failed) std::fprintf(stderr, "voices: could not speak clip \"%s\"\n", name.c_str());
    std::fprintf(stderr, "voices: %zu of %zu clips missing; the next build tries again\n", failed.size(),
                 clips.size());
    return 0;
  }
  if (!options.stamp.empty()) touchStamp(options.stamp);
  std::printf("voices: %zu clips in %s\n", clips.size(), options.out.string().c_str());
  return 0;
}

}  // namespace
}  // namespace tools

int main(int argc, char** argv) { return tools::runTool("voices", argc, argv, {}, tools::generate); }
