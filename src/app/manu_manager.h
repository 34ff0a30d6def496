#pragma once
// The hub's controller: each hub button counts its visit in the preference
// store, reports the new count to analytics, then opens its scene after 0.1 s
// or hands an outside address to the desktop. Layer 10 stays hidden for the
// first 3 s in the hub.
#include <string>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace app {

struct HubVisit;

class ManuManager : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<ManuManager>& c);

  void awake() override;
  void start() override;

  void AirHockey();
  void BasketBall();
  void Bowling();
  void Football();
  void Paintinghome();
  void Dart();
  void CartoonHome();
  void MathQuizgame();
  void PlayGameHome();
  void gallery();
  void GotoInstagram();
  void GotoYoutube();
  void contactus();
  void gotoandroid();
  void AnimationNumber(std::string parameter);

  engine::Routine cullingmaskenable();
  engine::Routine LoadScene(std::string Scene);

  // The cached count of a counter key ("PlayHouse", "mail", ...); -1 for another key.
  int cachedCount(const std::string& key) const;

 private:
  friend struct HubVisit;
  void visit(int row);
  void setCullingMask(int mask);

  int footballcount = 0;
  int basketballcount = 0;
  int airhockeycount = 0;
  int bowlingcount = 0;
  int dartcount = 0;
  int paintcount = 0;
  int mathcount = 0;
  int cartooncount = 0;
  int PlayHouse = 0;
  int youtube = 0;
  int instagram = 0;
  int android = 0;
  int mail = 0;
};

}  // namespace app
