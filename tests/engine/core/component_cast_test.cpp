// Component searches by kind: the remembered answers must be the answers a
// dynamic_cast gives, for a class asked about the first time and after, for
// bases and derived classes, and for more classes than the memory has places.
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "engine/core/component_cast.h"
#include "engine/core/runtime.h"
#include "harness/harness.h"

using namespace engine;

namespace {

class Animal : public Component {};
class Dog : public Animal {};
class Puppy : public Dog {};
class Rock : public Component {};

template <int N>
class Numbered : public Component {};

struct Case {
  const char* asked;
  bool (*matches)(Component*);
};

template <class T>
bool castMatches(Component* c) {
  T* t = componentCast<T>(c);
  EXPECT_EQ(t, dynamic_cast<T*>(c));
  return t != nullptr;
}

TEST(ComponentCast, AnswersAsDynamicCastDoesTheFirstTimeAndEveryTimeAfter) {
  harness::Harness h;
  SceneObject& o = h->createObject("Zoo");
  Component* animal = &o.addComponent<Animal>();
  Component* dog = &o.addComponent<Dog>();
  Component* puppy = &o.addComponent<Puppy>();
  Component* rock = &o.addComponent<Rock>();
  const Case asked[] = {{"Animal", castMatches<Animal>},
                        {"Dog", castMatches<Dog>},
                        {"Puppy", castMatches<Puppy>},
                        {"Rock", castMatches<Rock>}};
  // Each row: what each of animal, dog, puppy, rock is, asked as the case's kind.
  const std::array<std::array<bool, 4>, 4> expected{{{true, true, true, false},
                                                     {false, true, true, false},
                                                     {false, false, true, false},
                                                     {false, false, false, true}}};
  for (int round = 0; round < 3; ++round)
    for (std::size_t k = 0; k < std::size(asked); ++k) {
      const std::array<Component*, 4> all{animal, dog, puppy, rock};
      for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(asked[k].matches(all[i]), expected[k][i]) << "round " << round << ", asked " << asked[k].asked;
    }
  EXPECT_EQ(componentCast<Dog>(static_cast<Component*>(nullptr)), nullptr);
}

template <int... N>
void addNumbered(SceneObject& o, std::integer_sequence<int, N...>) {
  (o.addComponent<Numbered<N>>(), ...);
}

// 300 classes, more than the memory has places: only the one asked for may answer
// yes, however often the places are taken over by others.
TEST(ComponentCast, ManyClassesSharingThePlacesAreNeverMistakenForOneAnother) {
  harness::Harness h;
  SceneObject& o = h->createObject("Many");
  addNumbered(o, std::make_integer_sequence<int, 300>{});
  for (int round = 0; round < 3; ++round) {
    int sevens = 0, last = 0;
    for (const auto& c : o.components()) {
      sevens += castMatches<Numbered<7>>(c.get());
      last += castMatches<Numbered<299>>(c.get());
    }
    EXPECT_EQ(sevens, 1) << "round " << round;
    EXPECT_EQ(last, 1) << "round " << round;
  }
  EXPECT_EQ(o.getComponents<Numbered<99>>().size(), 1u);
}

}  // namespace
