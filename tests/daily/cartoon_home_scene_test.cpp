// The cartoon room's scene file as the program loads it: which cartoon
// buttons a child sees with and without a cartoon host, and where the network
// cartoons then come from.
#include <gtest/gtest.h>

#include <set>

#include "daily/cartoon_tile.h"
#include "daily/daily_components.h"
#include "engine/ui/image.h"
#include "engine/video/video_player.h"
#include "harness/harness.h"
#include "harness/product_assets.h"
#include "platform/platform_test_services.h"

namespace daily {
namespace {

// The numbers are shared with the players: button 2 goes with the object Cartoon2, whose address
// the tests read. Together the two lists cover buttons 0 to 5.
const char* const kNetworkButtons[] = {"Canvas/Cartoon Button 2", "Canvas/Cartoon Button 3", "Canvas/Cartoon Button 4"};
const char* const kPackagedButtons[] = {"Canvas/Cartoon Button 0", "Canvas/Cartoon Button 1", "Canvas/Cartoon Button 5"};

struct Room {
  explicit Room(const std::string& cartoonHost) : h(harness::productAssets()), svc(h, settings(h, cartoonHost)) {
    registerDailyComponents(engine::Registry::global());
    harness::addManifestStandIns(h.runtime());
    // The packaged cartoons are made at build time; a minute-long stand-in each.
    for (const char* name : {"cartoon_counting", "cartoon_alphabet", "cartoon_animals", "cartoon_loading"}) {
      auto clip = std::make_shared<engine::VideoClip>();
      clip->name = name;
      clip->length = 60;
      clip->frameRate = 30;
      h->assets().add(clip);
    }
    h->assets().add(std::make_shared<engine::Texture>("cartoon_screen", 320, 180));
    h.loadScene("CartoonHome");
  }
  // Static because it runs in the constructor's initialiser list, before the room is complete. It
  // touches only the harness handed to it.
  static platform::Settings settings(harness::Harness& h, const std::string& host) {
    platform::Settings s = platform::testSettings(h.dataFolder());
    s.cartoonHost = host;
    return s;
  }
  // Throws when the button is missing instead of returning false, since a renamed button would
  // otherwise satisfy every check that it is hidden. The harness logs go into the message to show
  // what the load complained about. A button under a hidden parent counts as hidden.
  bool shown(const char* path) {
    engine::SceneObject* o = h->find(path);
    if (!o) {
      std::string names;
      for (auto& l : h.logs()) names += l + " | ";
      throw std::runtime_error(std::string("no object ") + path + " in " + h->activeSceneName() + ": " + names);
    }
    return o->activeInHierarchy();
  }
  std::string address(int k) { return h->find("Cartoon" + std::to_string(k))->getComponent<engine::VideoPlayer>()->url; }

  // Must stay declared before the services: members are built in this order, and the services and
  // their settings both use the harness.
  harness::Harness h;
  platform::test::HarnessServices svc;
};

TEST(CartoonHomeScene, WithoutACartoonHostOnlyThePackagedCartoonsAreOffered) {
  // An empty host, then four malformed ones: a path with a query, a user part, a space, and a
  // scheme with no host after it. Each must behave just as if no host were set.
  for (const char* host : {"", "cartoons.example.org/x?y=1", "user@host", "host name", "http://"}) {
    Room room(host);
    for (const char* b : kPackagedButtons) EXPECT_TRUE(room.shown(b)) << b << " with host \"" << host << "\"";
    for (const char* b : kNetworkButtons) EXPECT_FALSE(room.shown(b)) << b << " with host \"" << host << "\"";
    for (int k : {2, 3, 4}) EXPECT_EQ(room.address(k), "") << "nothing is fetched from \"" << host << "\"";
    // Three seconds of running give any player that would fetch on its own the time to do so
    // before the requests are counted.
    room.h.step(3);
    EXPECT_TRUE(room.svc->http.requests().empty());
  }
}

TEST(CartoonHomeScene, ACartoonHostShowsTheNetworkCartoonsEachWithItsOwnPicture) {
  struct Case {
    const char* host;
    const char* farm;
  };
  for (Case c : {Case{"cartoons.example.org", "https://cartoons.example.org/farm_song.webm"},
                 Case{"http://127.0.0.1:8080", "http://127.0.0.1:8080/farm_song.webm"}}) {
    Room room(c.host);
    for (const char* b : kNetworkButtons) EXPECT_TRUE(room.shown(b)) << b;
    EXPECT_EQ(room.address(2), c.farm);
    EXPECT_NE(room.address(3), room.address(4));
  }
  // No two buttons look alike.
  Room room("cartoons.example.org");
  // A set drops repeats, so six entries mean six different sprite names. The names are compared,
  // not the pixels.
  std::set<std::string> pictures;
  for (int k = 0; k < 6; ++k)
    pictures.insert(room.h->find("Canvas/Cartoon Button " + std::to_string(k))->getComponent<engine::Image>()->sprite->name);
  EXPECT_EQ(pictures.size(), 6u);
}

}  // namespace
}  // namespace daily
