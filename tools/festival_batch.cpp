#include "festival_batch.h"

#include <cctype>
#include <cstdio>
#include <fstream>

#include "process.h"

namespace fs = std::filesystem;

namespace tools {
namespace {

// A string literal of festival's Scheme: only '\' and '"' need escaping.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A lone letter read as text is the article "a" for A; as a noun it is the
// letter's name, which is what a letter clip means.
std::string utterance(const std::string& text) {
  if (text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0]))) {
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return std::string("(Utterance Words ((") + letter + " ((pos nn)))))";
  }
  return "(Utterance Text " + quoted(text) + ")";
}

bool writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

bool festivalSpeaks(const std::string& text) {
  if (text.find("[[") != std::string::npos) return false;
  auto noise = [](const std::string& w) {
    if (w.size() < 2) return false;
    if (w.find_first_of("aeiouy") == std::string::npos) return true;
    for (std::size_t i = 2; i < w.size(); ++i)
      if (w[i] == w[i - 1] && w[i] == w[i - 2]) return true;
    return false;
  };
  std::string word;
  for (char c : text + " ") {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      if (noise(word)) return false;
      word.clear();
    }
  }
  return true;
}

std::string festivalScript(const std::vector<FestivalLine>& lines) {
  std::string s = std::string("(") + kFestivalVoice + ")\n(set! playnest_params hts_engine_params)\n";
  char rate[32];
  for (const FestivalLine& l : lines) {
    std::snprintf(rate, sizeof rate, "%.3f", l.rate);
    // unwind-protect turns a failing clip into a missing file instead of the end of the batch.
    s += std::string("(unwind-protect (begin (set! hts_engine_params (append playnest_params (list (list \"-r\" ") +
         rate + ")))) (utt.save.wave (utt.synth " + utterance(l.text) + ") " + quoted(l.out.string()) +
         " 'riff)) nil)\n";
  }
  return s;
}

bool festivalAvailable(const fs::path& scratch) {
  if (!programAvailable("festival", "--version")) return false;
  const fs::path probe = scratch / ".festival-probe.scm.tmp";
  const bool written = writeFile(probe, std::string("(") + kFestivalVoice + ")\n");
  const bool ok = written && runProgram({"festival", "--batch", probe.string()}) == RunResult::Ok;
  std::error_code ec;
  fs::remove(probe, ec);
  return ok;
}

void speakWithFestival(const std::vector<FestivalLine>& lines, const fs::path& script) {
  if (lines.empty()) return;
  if (writeFile(script, festivalScript(lines))) runProgram({"festival", "--batch", script.string()});
  std::error_code ec;
  fs::remove(script, ec);
}

}  // namespace tools
