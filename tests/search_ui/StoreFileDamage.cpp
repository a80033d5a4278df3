/*
 * Damages store files for tests: one function overwrites what follows the first 4096 bytes without
 * changing the length, the other occupies names beside the file.
 */
#include "tests/search_ui/StoreFileDamage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace searchkittest {

void garbleStorePages(const std::filesystem::path& file) {
  constexpr std::size_t kGarbledFrom = 4096;
  const auto size = std::filesystem::file_size(file);
  // A shorter file would make the unsigned subtraction below wrap round.
  ASSERT_GT(size, kGarbledFrom);
  // Opening for reading as well as writing keeps the existing content; writing alone would empty
  // the file.
  std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
  stream.seekp(static_cast<std::streamoff>(kGarbledFrom));
  const std::string junk(size - kGarbledFrom, '\xA5');
  stream.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

void takeEverySetAsideName(const std::filesystem::path& file) {
  constexpr int kSetAsideNames = 1000;
  for (int number = 1; number <= kSetAsideNames; ++number) {
    auto taken = file;
    // The first name has no number, so they run .unreadable, .unreadable-2 and on to
    // .unreadable-1000.
    taken += number == 1 ? std::string(".unreadable") : ".unreadable-" + std::to_string(number);
    std::ofstream(taken).put('x');
  }
}

}  // namespace searchkittest
