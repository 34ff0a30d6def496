/*
 * Checks a piano scene in which an object's name decides what a tap does: keys are numbered by
 * name to choose a note and a highlight, and song buttons are told apart by theirs. Each test
 * loads the same built scene, taps world positions and then looks at the sounds played, the
 * highlight alpha and the log. Flash times are measured by advancing frames, so they carry a
 * tolerance of a frame or so. The order in which songs stop is observed through an audio listener
 * that must note the running voices before the tap.
 */
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/collider.h"
#include "minigames/piano/piano_manager.h"
#include "minigames/piano/piano_music_manager.h"
#include "minigames/piano/piano_sound_manaer.h"
#include "minigames_fixture.h"

namespace minigames {
namespace {

using test::addHouseCatalogue;
using test::addMainCamera;

constexpr double kPianoFrame = 1.0 / 60;

// Keys stand 1.2 apart and are 1 wide, so a gap of 0.2 keeps each tap on a single key. The buttons
// sit at y = 3, above the keys, which reach up to 1.5.
engine::Vec3 keyAt(int k) { return {-6.f + 1.2f * static_cast<float>(k), 0, 0}; }
engine::Vec3 buttonAt(int b) { return {-3.f + 3.f * static_cast<float>(b), 3, 0}; }

// The name counts and not the position: the key at index 3 is called 7. "1a" and " 3" would pass
// as 1 and 3 with a lenient parser such as std::stoi, and 20 has a note but no highlight.
const char* const kKeyNames[] = {"0", "1", "2", "7", "1a", " 3", "", "20"};

// Keys named as in kKeyNames with highlights 0 .. 7; the catalogue holds 25 notes.
void buildPiano(engine::Runtime& rt) {
  addMainCamera(rt);
  auto& house = addHouseCatalogue(rt);
  // Emptying the list first makes the index equal the number in the clip name, so key 7 is
  // expected to play note7.
  house.pianoKeys.clear();
  for (int n = 0; n < 25; ++n) house.pianoKeys.push_back(test::makeClip(rt, "note" + std::to_string(n)));
  auto& piano = rt.createObject("Piano").addComponent<PianoManager>();
  for (int k = 0; k < 8; ++k) {
    auto& glow = rt.createObject("Glow" + std::to_string(k)).addComponent<engine::SpriteDisplay>();
    // 0.2 is the resting alpha that the flash tests wait for and the silent keys must keep.
    glow.color.a = 0.2f;
    piano.WhiteKeys.emplace_back(&glow);
    auto& key = rt.createObject(kKeyNames[k]);
    key.transform().setPosition(keyAt(k));
    key.addComponent<engine::BoxCollider>().size = {1, 3};
    key.addComponent<PianoSoundManaer>().pianomanager = &piano;
  }
  std::vector<engine::AudioSource*> songs;
  for (int s = 0; s < 3; ++s) {
    auto& src = rt.createObject("Song" + std::to_string(s + 1)).addComponent<engine::AudioSource>();
    src.playOnAwake = false;
    src.clip = test::makeClip(rt, "song" + std::to_string(s + 1), 20);
    songs.push_back(&src);
  }
  // The first three names belong to the songs in order; the fourth matches none and serves as the
  // button that does nothing.
  const char* buttons[] = {"17i", "18i", "19i", "20i"};
  for (int b = 0; b < 4; ++b) {
    auto& button = rt.createObject(buttons[b]);
    button.transform().setPosition(buttonAt(b));
    button.addComponent<engine::BoxCollider>().size = {2, 1};
    auto& music = button.addComponent<PianoMusicManager>();
    music._audiosource1 = songs[0];
    music._audiosource2 = songs[1];
    music._audiosource3 = songs[2];
  }
}

// Records which sources' voices stop, in order.
struct StopRecorder : engine::AudioListener {
  engine::AudioSystem& audio;
  std::vector<const engine::AudioSource*> sources;
  std::vector<std::string> stopped;
  StopRecorder(engine::AudioSystem& a, std::vector<const engine::AudioSource*> s) : audio(a), sources(std::move(s)) {
    // The audio system is handed a plain pointer to this object, so the destructor has to
    // unregister it before it goes away.
    audio.addListener(this);
  }
  ~StopRecorder() override { audio.removeListener(this); }
  std::vector<std::uint64_t> ids;
  // Stores the voice id of each source, with 0 for a source that has no voice. Call it after the
  // songs start and before the tap: with no ids stored, voiceStopped matches nothing and records
  // nothing.
  void snapshot() {
    ids.clear();
    for (auto* s : sources) {
      const engine::Voice* v = audio.mainVoice(*s);
      ids.push_back(v ? v->id : 0);
    }
  }
  // A source played again ends its own earlier voice first; only the others count here.
  int played = -1;
  // Turns the stopped voice back into a song name by its place in ids, so index 1 gives Song2.
  // Stops of unknown voices, such as notes, are ignored.
  void voiceStopped(std::uint64_t id) override {
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == id && id != 0 && static_cast<int>(i) != played) stopped.push_back("Song" + std::to_string(i + 1));
  }
};

class PianoTest : public test::MinigamesTest {
 protected:
  void SetUp() override {
    loadBuilt("Piano", buildPiano);
    // Drops whatever played during loading, so that a test sees only the sounds its own taps
    // cause.
    h->audio().clearPlays();
  }
  float glow(int k) { return test::alpha(*object("Glow" + std::to_string(k)).getComponent<engine::SpriteDisplay>()); }
  engine::AudioSource& song(int s) { return *object("Song" + std::to_string(s)).getComponent<engine::AudioSource>(); }
  void tapKey(int k) { h.tapWorld(keyAt(k)); }
};

TEST_F(PianoTest, AKeyPlaysItsNoteAndItsHighlightSettlesAtOneFifthAfterOnePointOneSeconds) {
  tapKey(3);
  // The key at index 3 is named 7, so note and highlight are both number 7.
  EXPECT_EQ(played(), std::vector<std::string>{"note7"});
  // The two frames taken off allow for the time the tap itself uses, which puts this check half a
  // second after the press.
  advance(0.5 - 2 * kPianoFrame);
  EXPECT_NEAR(glow(7), 0.4f, 0.01f);
  double settled = secondsUntil([&] { return std::abs(glow(7) - 0.2f) < 1e-6f; }, 2);
  EXPECT_NEAR(0.5 + settled, 1.1, 1.5 * kPianoFrame);
}

TEST_F(PianoTest, AKeyPressedAgainWhileItFlashesPlaysAgainAndSettlesAfterTheLastPress) {
  tapKey(1);
  advance(0.3 - 2 * kPianoFrame);
  tapKey(1);
  EXPECT_EQ(playsOf("note1"), 2);
  // This is 0.3 + 0.8 = 1.1 seconds after the first press, when a single flash would be over. The
  // highlight is still bright because the second press began it anew, and it settles at 0.3 + 1.1
  // = 1.4.
  advance(0.8 - 2 * kPianoFrame);
  EXPECT_GT(glow(1), 0.21f);
  double settled = secondsUntil([&] { return std::abs(glow(1) - 0.2f) < 1e-6f; }, 2);
  EXPECT_NEAR(1.1 + settled, 1.4, 2.5 * kPianoFrame);
}

TEST_F(PianoTest, KeysWhoseNamesAreNotWholeNumbersStaySilentAndDark) {
  for (int k : {4, 5, 6}) {
    tapKey(k);
    advance(0.5);
    EXPECT_TRUE(played().empty()) << "key '" << kKeyNames[k] << "'";
    // All eight highlights are checked, since a misread name could light a different key's
    // highlight.
    for (int g = 0; g < 8; ++g) EXPECT_FLOAT_EQ(glow(g), 0.2f) << "key '" << kKeyNames[k] << "', highlight " << g;
  }
}

TEST_F(PianoTest, AKeyWithoutAHighlightStillPlaysItsNote) {
  tapKey(7);
  advance(0.5);
  EXPECT_EQ(played(), std::vector<std::string>{"note20"});
  // Highlight 20 does not exist among the eight, and that must not lead to an index error in the
  // log.
  for (const auto& line : h.logs()) EXPECT_EQ(line.find("out"), std::string::npos) << line;
}

TEST_F(PianoTest, NotesSoundOverAPlayingMelody) {
  h.tapWorld(buttonAt(0));
  ASSERT_TRUE(song(1).isPlaying());
  tapKey(0);
  tapKey(2);
  EXPECT_TRUE(song(1).isPlaying());
  EXPECT_EQ(h->audio().soundingCount("note0"), 1);
  EXPECT_EQ(h->audio().soundingCount("note2"), 1);
}

TEST_F(PianoTest, EachSongButtonPlaysItsMelodyAndStopsTheOthersInItsOrder) {
  struct Case {
    int button;
    int plays;
    std::vector<std::string> stops;
    std::vector<std::string> logs;
  };
  const Case cases[] = {
      {0, 1, {"Song2", "Song3"}, {"a1"}}, {1, 2, {"Song1", "Song3"}, {"a2"}}, {2, 3, {"Song2", "Song1"}, {}}};
  for (const Case& c : cases) {
    // All three songs run before each tap, so both of the others have a voice to lose and the
    // order of the stops can be seen.
    for (int s = 1; s <= 3; ++s) song(s).play();
    StopRecorder recorder(h->audio(), {&song(1), &song(2), &song(3)});
    recorder.snapshot();
    // Song numbers start at 1 and the recorder's indices at 0. For button 2, which plays song 3,
    // the ignored index is 2.
    recorder.played = c.plays - 1;
    h.clearLogs();
    h.tapWorld(buttonAt(c.button));
    EXPECT_EQ(recorder.stopped, c.stops) << "button " << c.button;
    EXPECT_EQ(h.logs(), c.logs) << "button " << c.button;
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(song(s).isPlaying(), s == c.plays) << "button " << c.button << " song " << s;
  }
}

TEST_F(PianoTest, PressingTheSameSongAgainRestartsItAndOtherNamesDoNothing) {
  h.tapWorld(buttonAt(1));
  advance(2);
  // The song must be well under way first, otherwise a time near zero after the second tap would
  // not prove a restart.
  EXPECT_GT(song(2).time(), 1.5f);
  h.tapWorld(buttonAt(1));
  EXPECT_LT(song(2).time(), 0.1f);
  EXPECT_TRUE(song(2).isPlaying());

  // The button named 20i must neither stop the running song nor start another.
  h.tapWorld(buttonAt(3));
  EXPECT_TRUE(song(2).isPlaying());
  EXPECT_FALSE(song(1).isPlaying());
}

}  // namespace
}  // namespace minigames
