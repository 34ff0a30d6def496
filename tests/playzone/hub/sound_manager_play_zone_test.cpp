/*
 * Checks that each operation of the sound catalogue plays its clip as a one-shot, and that a bad
 * index, an empty slot or a call before the component has started stays silent. The fixture builds
 * the catalogue in a "Zone" scene and fetches it through the static `instance`, which is set by
 * the time the load returns. Tests then read the recorded plays, each holding its clip, source,
 * volume and one-shot mark. The last tests cover which catalogue `instance` names when a second
 * one appears or the scene is reloaded.
 */
#include "playzone/hub/sound_manager_play_zone.h"

#include "playzone_fixture.h"

namespace playzone::test {
namespace {

class SoundManagerPlayZoneTest : public PlayzoneTest {
 protected:
  SoundManagerPlayZoneTest() {
    h->scenes().add("Zone", [this](engine::Runtime& rt) { catalogue(rt); });
    h.loadScene("Zone");
    sounds = SoundManagerPlayZone::instance.tryGet();
  }

  SoundManagerPlayZone* sounds = nullptr;
};

struct OpCase {
  const char* op;
  int index;  // -1: the operation takes none
  const char* clip;
};

TEST_F(SoundManagerPlayZoneTest, EveryOperationPlaysItsClipOnceAsAOneShotAtFullVolume) {
  // Several rows use the last valid index, and the out-of-range test uses the one after it:
  // AlphabetSay accepts 25 here and rejects 26 there, which fixes that list at 26 clips.
  const OpCase cases[] = {
      {"SuccessSoundFX", -1, "SuccessSound"},         {"AlphabetSay", 25, "AlphabetSaying25"},
      {"AlphabetPlayingSong", -1, "AlphabetPlaySong"}, {"AlphabetPhonetics", 4, "AlphabetPhonetic4"},
      {"NumberSay", 9, "NumbersSaying9"},             {"NumberPlayingSong", -1, "NumberPlaySong"},
      {"NumbersSay", 3, "NumbersSayingThird3"},       {"Drag", -1, "drag"},
      {"Drop", -1, "drop"},                           {"KidsCheering", -1, "kidsCheering"},
      {"ColorsSay", 0, "ColorsSaying0"},              {"PairCorrectSay", -1, "PairCorrect"},
      {"ShapeSay", 11, "_shapeSay11"},                {"PairShapeCorrectSay", -1, "ShapePairCorrect"},
      {"ShapeWords", 7, "_shapeWordsSay7"},           {"AnimalSay", 31, "_animalSay31"},
      {"AnimalSoundSay", 12, "_animalSoundSay12"},
  };
  ASSERT_TRUE(sounds);
  auto* source = sounds->getComponent<engine::AudioSource>();
  for (const auto& c : cases) {
    // Clearing per case lets the size check below mean "exactly one play for this operation".
    h->audio().clearPlays();

    // A negative index stands for an operation without a parameter and is passed as an empty
    // argument, not as -1.
    sounds->callOperation(c.op, c.index < 0 ? engine::Arg() : engine::Arg(c.index));

    const auto& all = h->audio().plays();
    ASSERT_EQ(all.size(), 1u) << c.op;
    EXPECT_EQ(all[0].clip, c.clip) << c.op;
    EXPECT_TRUE(all[0].oneShot) << c.op;
    EXPECT_EQ(all[0].volume, 1.f) << c.op;
    EXPECT_EQ(all[0].source, "Catalogue") << c.op;
  }
  EXPECT_FALSE(source->clip) << "the source's own clip is never changed";
}

TEST_F(SoundManagerPlayZoneTest, QuickRepeatsOverlapInsteadOfInterrupting) {
  sounds->AlphabetSay(2);
  sounds->AlphabetSay(2);
  sounds->NumberPlayingSong();
  sounds->NumberPlayingSong();
  // After one frame both copies of each clip must still be sounding; a source that restarted its
  // clip would leave one.
  h.frame();

  EXPECT_EQ(plays("AlphabetSaying2"), 2);
  EXPECT_EQ(plays("NumberPlaySong"), 2);
  EXPECT_EQ(h->audio().soundingCount("AlphabetSaying2"), 2);
  EXPECT_EQ(h->audio().soundingCount("NumberPlaySong"), 2);
}

TEST_F(SoundManagerPlayZoneTest, IndexOutsideItsListPlaysNothing) {
  const std::pair<const char*, int> cases[] = {
      {"AlphabetSay", -1}, {"AlphabetSay", 26},   {"AlphabetPhonetics", 26}, {"NumberSay", 10},
      {"NumbersSay", -5},  {"ColorsSay", 10},     {"ShapeSay", 12},          {"ShapeWords", 12},
      {"AnimalSay", 32},   {"AnimalSoundSay", -1}};
  for (auto [op, i] : cases) sounds->callOperation(op, i);

  EXPECT_TRUE(h->audio().plays().empty()) << h->audio().plays().size() << " plays";
}

TEST_F(SoundManagerPlayZoneTest, EmptySlotsPlayNothing) {
  configure(*sounds, {{"drag", nullptr}, {"AlphabetSaying", {"AlphabetSaying0", nullptr, ""}}});

  sounds->Drag();
  sounds->AlphabetSay(1);
  sounds->AlphabetSay(2);
  // The filled slot is played last, which shows that the calls on empty slots neither play nor
  // block a later one.
  sounds->AlphabetSay(0);

  EXPECT_EQ(played(), std::vector<std::string>{"AlphabetSaying0"});
}

TEST_F(SoundManagerPlayZoneTest, OperationBeforeStartPlaysNothing) {
  // Added to a running scene, so this component has not started until the next frame. The total of
  // one play shows that the early call is dropped, not held back and played later.
  auto& early = catalogue(h.runtime(), "Early");

  early.AlphabetSay(0);
  h.frame();
  early.AlphabetSay(0);

  EXPECT_EQ(plays("AlphabetSaying0"), 1);
}

TEST_F(SoundManagerPlayZoneTest, SecondLiveCatalogueStaysUnregisteredButWorksDirectly) {
  auto& second = catalogue(h.runtime(), "Second");
  h.frame();

  // One call goes through `instance` and one directly to the second catalogue. The recorded source
  // names tell them apart, so the order of the two calls matters to the checks.
  SoundManagerPlayZone::instance->ColorsSay(1);
  second.ColorsSay(2);

  EXPECT_EQ(SoundManagerPlayZone::instance.tryGet(), sounds);
  ASSERT_EQ(h->audio().plays().size(), 2u);
  EXPECT_EQ(h->audio().plays()[0].source, "Catalogue");
  EXPECT_EQ(h->audio().plays()[1].source, "Second");
}

TEST_F(SoundManagerPlayZoneTest, ReloadedSceneRegistersItsNewCatalogue) {
  // A Ref tests false once its object is gone, which a plain pointer such as `sounds` cannot show.
  // After the reload `sounds` must not be used.
  engine::Ref<SoundManagerPlayZone> old = sounds;

  h.loadScene("Zone");

  auto* now = SoundManagerPlayZone::instance.tryGet();
  ASSERT_TRUE(now);
  EXPECT_FALSE(old);
  EXPECT_EQ(now, h->find("Catalogue")->getComponent<SoundManagerPlayZone>());
  now->ShapeSay(0);
  EXPECT_EQ(plays("_shapeSay0"), 1);
}

}  // namespace
}  // namespace playzone::test
