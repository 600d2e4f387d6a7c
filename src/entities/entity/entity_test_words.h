// A small stand-in for the ordinary-word list, so that the recognition rules can be tested on
// names the tests choose: "acme", "walk", "use", "make" and "sunrise" are ordinary here, while the
// personal names of the tests (priya, mehta, rahul, verma, ...) and "global" are not.
#pragma once

#include "entities/entity/ordinary_words.h"

namespace quorvel {

inline const WordSet& entity_test_words() {
  static const WordSet words = {"acme", "walk", "use", "make", "sunrise", "star", "health", "public", "dev"};
  return words;
}

}  // namespace quorvel
