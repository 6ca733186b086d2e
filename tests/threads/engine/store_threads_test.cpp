// Run under TSan in CI: the bridge writes keys from Java's threads while the game reads.
#include <gtest/gtest.h>

#include <thread>

#include "engine/store.h"
#include "tests/support/fixture.h"

namespace {

// Four writers share one store, each with keys of its own plus the common "adData", while this
// thread reads and flushes; the last values are then checked in memory and in the file.
TEST(StoreThreads, FourWritersWhileTheMainThreadReadsAndFlushes) {
  auto dir = testing_support::make_temp_dir();
  {
    eng::Store store(dir / "keys.json");
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w) {
      writers.emplace_back([&, w] {
        for (int i = 0; i < 2000; ++i) {
          store.set_bool("video" + std::to_string(w) + "0Viewed", i % 2 == 0);
          store.set_int("adData", i);
          store.set_string("path" + std::to_string(w), std::to_string(i));
        }
      });
    }
    int reads = 0;
    while (reads < 20000) {
      store.get_bool("video10Viewed", false);
      int v = store.get_int("adData", 0);
      EXPECT_GE(v, 0);
      EXPECT_LT(v, 2000);
      if (++reads % 1000 == 0) store.flush();
    }
    for (auto& t : writers) t.join();
    // Each writer ends on 1999, so the result does not depend on which one finishes last.
    EXPECT_EQ(store.get_int("adData", -1), 1999);
    EXPECT_EQ(store.get_string("path3", ""), "1999");
  }
  // A second store on the same path sees just what reached the file by the time the first was
  // destroyed.
  EXPECT_EQ(eng::Store(dir / "keys.json").get_string("path2", ""), "1999");
  std::filesystem::remove_all(dir);
}

}  // namespace
