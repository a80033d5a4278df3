#pragma once

#include <optional>
#include <utility>

namespace kanalytics {

// A theme entry's answer. The outer optional says whether the theme answers the entry at all (a
// screen keeps its own look when it does not); an answered object entry may still be none, which
// leaves the platform's own look.
template <class T>
using KAThemeAnswer = std::optional<std::optional<T>>;

// An answer of none, as opposed to not answering.
template <class T>
KAThemeAnswer<T> answeredNone() {
  return KAThemeAnswer<T>(std::in_place);
}

// What a screen applies: the value when the entry is answered and not none.
template <class T>
std::optional<T> answeredValue(const KAThemeAnswer<T>& answer) {
  return answer ? *answer : std::nullopt;
}

}  // namespace kanalytics
