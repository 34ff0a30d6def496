/*
 * Builds scenes as JSON from the hub's destination table and registers them for names the
 * catalogue lacks. addPlaceholderScenes() decides per destination, sceneFor() assembles the camera
 * and canvas tree with rect() and label(), and the registered callback passes that tree to
 * SceneLoader when it is called. hubScenes() lists the scene names from the same table, whether or
 * not they are placeholders.
 */
#include "app/placeholder_scenes.h"

#include <nlohmann/json.hpp>

#include "app/hub_destinations.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_catalogue.h"
#include "engine/scene/scene_loader.h"

namespace app {

namespace {

using Json = nlohmann::json;

// In these braces, a list made wholly of string-keyed pairs becomes a JSON object, and other lists
// such as {0, 210} become arrays.
Json rect(Json anchored, Json size) {
  return {{"type", "RectTransform"}, {"anchoredPosition", std::move(anchored)}, {"sizeDelta", std::move(size)}};
}

// The text ignores raycasts, so the Home label does not take presses meant for its button.
Json label(const std::string& name, const std::string& text, int fontSize, Json anchored, Json size) {
  return {{"name", name},
          {"components",
           {rect(std::move(anchored), std::move(size)),
            {{"type", "Text"}, {"text", text}, {"fontSize", fontSize}, {"alignment", "MiddleCenter"},
             {"color", "#FFFFFF"}, {"raycastTarget", false}}}}};
}

Json sceneFor(const HubDestination& d, bool hasPicture) {
  Json children = Json::array();
  children.push_back(label("Title", d.title, 72, {0, 210}, {1000, 110}));
  if (hasPicture)
    children.push_back({{"name", "Picture"},
                        {"components",
                         {rect({0, 30}, {220, 220}),
                          {{"type", "Image"}, {"sprite", d.picture}, {"preserveAspect", true},
                           {"raycastTarget", false}}}}});
  children.push_back(label("Soon", "This game is still being built.\nCome back soon!", 36, {0, -150}, {1000, 110}));
  // Anchors and pivot at 0, 0 tie the button to the lower left corner, 40 units in. Its onClick
  // target is the path Canvas/Home, so renaming either object breaks the press.
  children.push_back(
      {{"name", "Home"},
       {"components",
        {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}},
          {"anchoredPosition", {40, 40}}, {"sizeDelta", {260, 120}}},
         {{"type", "Image"}, {"color", "#3DBB6B"}},
         {{"type", "targetFramrate"}},
         {{"type", "Button"}, {"onClick", {{{"target", "Canvas/Home"}, {"component", "targetFramrate"}, {"op", "Mainmenu"}}}}}}},
       {"children", {label("Label", "Home", 48, {0, 0}, {240, 110})}}});

  return {{"objects",
           {{{"name", "Main Camera"},
             {"tag", "MainCamera"},
             {"position", {0, 0, -10}},
             {"components", {{{"type", "Camera"}, {"orthographicSize", 3.6}, {"backgroundColor", d.background}}}}},
            {{"name", "Canvas"},
             {"components",
              {{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}, {"matchWidthOrHeight", 0.5}},
               {{"type", "RectTransform"}}}},
             {"children", children}}}}};
}

}  // namespace

const std::vector<std::string>& hubScenes() {
  // Built once, on the first call; later calls return the same list.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const HubDestination& d : hubDestinations())
      if (d.scene) out.emplace_back(d.scene);
    return out;
  }();
  return names;
}

std::vector<std::string> addPlaceholderScenes(engine::Runtime& runtime) {
  std::vector<std::string> added;
  for (const HubDestination& d : hubDestinations()) {
    // The null test comes first, as an outside address has no scene name to look up. A scene
    // already registered is kept, so real scenes must be in the catalogue before this runs.
    if (!d.scene || runtime.scenes().contains(d.scene)) continue;
    bool hasPicture = runtime.assets().sprite(d.picture) != nullptr;
    Json scene = sceneFor(d, hasPicture);
    std::string label = std::string("placeholder scene ") + d.scene;
    // Captured by value, since the callback outlives this pass of the loop.
    runtime.scenes().add(d.scene, [scene, label](engine::Runtime& rt) { engine::SceneLoader(rt).load(scene, label); });
    added.emplace_back(d.scene);
  }
  return added;
}

}  // namespace app
