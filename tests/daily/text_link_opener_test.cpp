/*
 * Taps points on a rich text and checks which links are found, logged and opened. A tap on a link
 * with an id is logged and raises the parental gate; the gate calls back into the opener once the
 * sum is right, and then the address reaches the fake link service. The fixture wires both
 * directions, opener to gate and gate to opener, and runs one frame before a test starts. Glyph
 * positions are worked out from a fixed text size, so changing the text, its font or its rectangle
 * moves the tap points.
 */
#include "daily/text_link_opener.h"

#include <regex>

#include "app/parental_gate.h"
#include "daily_fixture.h"
#include "engine/render/camera.h"

namespace daily {
namespace {

using test::DailyTest;

constexpr const char* kPage = "https://playnest.example/page";

class LinkTest : public DailyTest {
 protected:
  LinkTest() {
    engine::Registry::global().add<app::ParentalGate>("ParentalGate");
    // 440 x 48 at the canvas centre, pivot bottom-left: glyphs 11 px wide,
    // the first line's middle 12 px below the top.
    auto& o = h->createObject("Message", &canvas());
    auto& rt = o.addComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.pivot = {0, 0};
    rt.sizeDelta = {440, 48};
    rt.setAnchoredPosition({0, 0});
    message = &o.addComponent<engine::Text>();
    message->fontSize = 20;
    // Without markup this reads "Tap this page or none". Counted from 0, glyphs 4 to 12 are the
    // first link and 17 to 20 the second, which has no id.
    message->text = std::string("Tap <link=\"") + kPage + "\">this page</link> or <link=\"\">none</link>";
    opener = &o.addComponent<TextLinkOpener>();
    opener->textMessage = message;

    auto& gateObject = h->createObject("Gate");
    auto& panel = h->createObject("Panel", &gateObject);
    gate = &gateObject.addComponent<app::ParentalGate>();
    gate->panel = &panel;
    gate->question = &h->createObject("Question", &panel).addComponent<engine::Text>();
    // The gate finds its way back through this object and the component's name, so the name must
    // match the registered one.
    gate->target = &o;
    gate->targetComponent = "TextLinkOpener";
    opener->gate = &gateObject;
    h.frame();
  }

  // The middle of glyph `i` of the first line.
  engine::Vec2 glyph(int i) const { return {640 + 11.f * static_cast<float>(i) + 5.5f, 360 + 48 - 12}; }

  // Enters the number as a person would, leading digit first: 21 becomes Digit(2), Digit(1),
  // Confirm. The value must not be negative, because the minus sign would be passed on as
  // Digit(-3).
  void answer(int value) {
    for (char d : std::to_string(value)) gate->Digit(d - '0');
    gate->Confirm();
  }
  // What a grown-up works out from the sum the gate shows; -1 when none is shown.
  int shownAnswer() const {
    std::smatch m;
    static const std::regex sum(R"((\d+) \+ (\d+)\?)");
    // The gate's text outlives the match results that point into it, so no copy is needed here.
    if (!gate->question || !std::regex_search(gate->question->text, m, sum)) return -1;
    return std::stoi(m[1]) + std::stoi(m[2]);
  }

  const std::vector<std::string>& opened() { return svc->links.opened(); }

  engine::Text* message = nullptr;
  TextLinkOpener* opener = nullptr;
  app::ParentalGate* gate = nullptr;
};

TEST_F(LinkTest, ATapOnALinkLogsItAndOpensItOnlyThroughTheGate) {
  h.tapScreen(glyph(6));

  EXPECT_TRUE(h.logged(std::string("Open link ") + kPage));
  EXPECT_TRUE(gate->open()) << "the grown-ups' question is not asked";
  EXPECT_TRUE(opened().empty()) << "opened before the grown-up answered";

  // One more than the right sum is sure to be wrong. The sum is read again for the second try, so
  // the test holds even if the gate asks a new question after a mistake.
  answer(shownAnswer() + 1);
  EXPECT_TRUE(opened().empty()) << "a wrong answer opened the link";

  answer(shownAnswer());
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0], kPage);
  EXPECT_FALSE(gate->open());
}

TEST_F(LinkTest, ACancelledGateOpensNothingLater) {
  h.tapScreen(glyph(4));
  // Read before cancelling, while the question is still shown. The answer entered afterwards is
  // the right one for the cancelled question and must still open nothing.
  int sum = shownAnswer();
  gate->Cancel();

  answer(sum);

  EXPECT_TRUE(opened().empty());
  EXPECT_FALSE(gate->open());
}

TEST_F(LinkTest, TapsBesideLinksOrOnALinkWithoutIdDoNothing) {
  struct Case {
    const char* name;
    engine::Vec2 at;
  };
  // Glyph 1 is in "Tap", 14 in "or" and 18 in "none". The last point is at height 300, below the
  // rectangle, which spans 360 to 408.
  const Case cases[] = {
      {"before the link", glyph(1)},
      {"between the links", glyph(14)},
      {"on the link without id", glyph(18)},
      {"below the text", {700, 300}},
  };
  for (const Case& c : cases) {
    h.clearLogs();

    h.tapScreen(c.at);

    EXPECT_FALSE(h.loggedContaining("Open link")) << c.name;
    EXPECT_FALSE(gate->open()) << c.name;
  }
  EXPECT_TRUE(opened().empty());
}

TEST_F(LinkTest, WithoutAGateNoLinkIsOpened) {
  opener->gate = nullptr;

  h.tapScreen(glyph(6));
  // Calling the operation directly, without the gate, must not open the link found by the tap
  // either.
  opener->OpenLink();

  EXPECT_TRUE(h.logged(std::string("Open link ") + kPage));
  EXPECT_TRUE(opened().empty());
}

TEST_F(LinkTest, ALinkOnACanvasShownByACameraIsFoundThroughTheCamera) {
  // A text placed in the world, 4.4 x 0.48 units from (1, 1), seen by a
  // camera of orthographic size 3.6 centred on the origin: 100 px a unit.
  auto& camObject = h->createObject("Camera");
  camObject.transform().setPosition({0, 0, -10});
  auto& cam = camObject.addComponent<engine::Camera>();
  cam.orthographicSize = 3.6f;
  auto& o = h->createObject("World text");
  auto& rt = o.addComponent<engine::RectTransform>();
  rt.pivot = {0, 0};
  rt.sizeDelta = {440, 48};
  o.transform().setPosition({1, 1, 0});
  o.transform().setLocalScale({0.01f, 0.01f, 1});
  auto& text = o.addComponent<engine::Text>();
  text.fontSize = 20;
  text.text = message->text;

  // At a scale of 0.01 a glyph is 0.11 units wide, so the middle of glyph 6 is at x = 1.715 and
  // the line's middle at y = 1.36. The second check uses glyph 1, at x = 1.165, which lies before
  // the link.
  engine::Vec2 onLink = cam.worldToScreen({1 + 0.11f * 6.5f, 1 + 0.48f - 0.12f, 0});

  EXPECT_EQ(text.linkAt(onLink, &cam), kPage);
  EXPECT_EQ(text.linkAt(cam.worldToScreen({1 + 0.11f * 1.5f, 1.36f, 0}), &cam), std::nullopt);
}

}  // namespace
}  // namespace daily
