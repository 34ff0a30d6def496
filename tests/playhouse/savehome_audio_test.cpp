/*
 * Checks that the sound catalogue plays the right clip for each operation, stays muted at the
 * start, refuses bad indices and is replaced properly when scenes change. Tests reach it through
 * SavehomeAudio::instance, which a catalogue sets when its scene loads, and read the result from
 * the audio system's list of plays. Tests that expect full volume first step 6 seconds, past the
 * muted opening.
 */
#include "playhouse/savehome_audio.h"

#include "engine/physics/collider.h"
#include "playhouse_fixture.h"

namespace playhouse {
namespace {

using test::PlayhouseTest;
using test::addHouseCatalogue;
using test::addMainCamera;

// Calls one catalogue operation from its press handler, then notes that it got past it.
class SoundCaller : public engine::Component {
 public:
  int index = 0;
  bool gotPast = false;
  void onPointerPress() override {
    SavehomeAudio::instance->ShapeSay(index);
    // Reached only if ShapeSay returns normally, so the flag stays false when a bad index ends the
    // handler.
    gotPast = true;
  }
};

class SavehomeAudioTest : public PlayhouseTest {
 protected:
  SavehomeAudioTest() {
    loadBuilt("Sounds", [](engine::Runtime& rt) {
      addMainCamera(rt);
      addHouseCatalogue(rt);
    });
  }
  SavehomeAudio& catalogue() { return *SavehomeAudio::instance; }
  engine::AudioSource& source() { return *object("HouseSounds").getComponent<engine::AudioSource>(); }
};

TEST_F(SavehomeAudioTest, EachOperationPlaysItsClipAsAOneShot) {
  struct Case {
    const char* op;
    engine::Arg arg;
    const char* clip;
  };
  // Where an operation takes an index, several rows use an end of the list: 11 of 12 shapes,
  // letter 0, 25 of 26 letters and 7 of 8 piano keys. Clip names follow the catalogue's fields, so
  // Drop2 is expected to play dropforpuzzle.
  const Case cases[] = {
      {"KidsCheering", {}, "kidsCheering"},   {"Drag", {}, "drag"},
      {"Drop", {}, "drop"},                   {"Drop2", {}, "dropforpuzzle"},
      {"puzzlepass", {}, "PuzzlePass"},       {"trashthrow", {}, "trashThrowN"},
      {"NumbersSay", 3, "NumbersSaying3"},    {"ShapeSay", 11, "ShapeSaying11"},
      {"AlphabetSay", 0, "AlphabetSaying0"},  {"FindLetterSay", 25, "findLetterAlphabet25"},
      {"BalloonPopfx", {}, "BalloonPop"},     {"pianoKeysfx", 7, "pianoKeys7"},
  };
  h.step(6);
  for (const Case& c : cases) {
    h->audio().clearPlays();

    catalogue().callOperation(c.op, c.arg);

    auto plays = h->audio().plays();
    ASSERT_EQ(plays.size(), 1u) << c.op;
    EXPECT_EQ(plays[0].clip, c.clip) << c.op;
    EXPECT_TRUE(plays[0].oneShot) << c.op;
    EXPECT_FLOAT_EQ(plays[0].volume, 1.f) << c.op;
  }
}

TEST_F(SavehomeAudioTest, OneShotsOverlapAndLeaveTheSourceClipPlaying) {
  h.step(6);
  auto& src = source();
  // At 30 seconds the music cannot run out during the test, so if it stops, a one-shot has stopped
  // it.
  src.clip = test::makeClip(h.runtime(), "music", 30);
  src.play();

  catalogue().Drag();
  catalogue().Drag();
  catalogue().Drag();
  h.frame();

  EXPECT_EQ(h->audio().soundingCount("drag"), 3);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_EQ(src.clip->name, "music");
}

TEST_F(SavehomeAudioTest, MutedForTheFirstFiveAndAHalfSecondsThenFull) {
  h.step(2);
  catalogue().KidsCheering();
  EXPECT_FLOAT_EQ(h->audio().plays().back().volume, 0.f) << "a sound asked for at 2 s is not heard at its start";

  // 2 + 3.4 s is just short of the 5.5 s limit, and the further 0.2 s passes it at about 5.6 s.
  h.step(3.4);
  EXPECT_FLOAT_EQ(source().volume(), 0.f) << "at " << h->time().time << " s";
  h.step(0.2);
  EXPECT_FLOAT_EQ(source().volume(), 1.f) << "at " << h->time().time << " s";
  catalogue().KidsCheering();
  EXPECT_FLOAT_EQ(h->audio().plays().back().volume, 1.f);
}

TEST_F(SavehomeAudioTest, AnIndexOutsideItsListPlaysNothingLogsOneLineAndEndsTheHandler) {
  // The bad indices below cause faults on purpose, so the harness is told before the first tap.
  h.expectFaults();
  auto& caller = object("HouseSounds").addComponent<SoundCaller>();
  // The collider lets the tap at the origin, where the object stands, reach the caller's press
  // handler.
  object("HouseSounds").addComponent<engine::BoxCollider>();
  // One below the list, the first index past its twelve entries, and one far outside.
  for (int index : {-1, 12, 1000}) {
    caller.index = index;
    caller.gotPast = false;
    h->audio().clearPlays();
    h.clearLogs();

    h.tapWorld({0, 0, 0});

    EXPECT_FALSE(caller.gotPast) << "index " << index;
    EXPECT_TRUE(h->audio().plays().empty()) << "index " << index;
    ASSERT_EQ(h.logs().size(), 1u) << "index " << index;
    EXPECT_NE(h.logs()[0].find("ShapeSay(" + std::to_string(index) + ")"), std::string::npos) << h.logs()[0];
  }
  // A valid index afterwards shows that the ended handlers did not disable the component.
  caller.index = 4;
  h.tapWorld({0, 0, 0});
  EXPECT_TRUE(caller.gotPast);
}

TEST_F(PlayhouseTest, TheFirstOfTwoCataloguesIsRegisteredBothMuteTheirOwnSource) {
  loadBuilt("Two", [](engine::Runtime& rt) {
    addHouseCatalogue(rt, "First");
    addHouseCatalogue(rt, "Second");
  });
  auto& second = *object("Second").getComponent<SavehomeAudio>();

  // The second catalogue must not replace the first while that one is alive.
  EXPECT_EQ(SavehomeAudio::instance.tryGet(), object("First").getComponent<SavehomeAudio>());
  EXPECT_FLOAT_EQ(object("Second").getComponent<engine::AudioSource>()->volume(), 0.f);
  h.step(6);
  EXPECT_FLOAT_EQ(object("Second").getComponent<engine::AudioSource>()->volume(), 1.f);
  second.Drag();
  EXPECT_EQ(h->audio().plays().back().source, "Second") << "a second catalogue still works when called directly";
}

TEST_F(PlayhouseTest, ACatalogueOfAReloadedSceneTakesOver) {
  h->scenes().add("House", [](engine::Runtime& rt) { addHouseCatalogue(rt); });
  h.loadScene("House");
  // A Ref does not keep its target alive: it turns false once the component is destroyed, which is
  // what the check after the reload relies on.
  engine::Ref<SavehomeAudio> first = SavehomeAudio::instance;
  ASSERT_TRUE(first);

  h->loadScene("House");
  // The reload is asked of the runtime directly, so the test runs the frame in which the new scene
  // takes over.
  h.frame();

  EXPECT_FALSE(first) << "the first scene's catalogue is gone";
  ASSERT_TRUE(SavehomeAudio::instance);
  EXPECT_EQ(SavehomeAudio::instance.tryGet(), object("HouseSounds").getComponent<SavehomeAudio>());
}

}  // namespace
}  // namespace playhouse
