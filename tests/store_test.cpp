/*
 * Checks the key store through what it leaves on disk: values read back at once, by a later
 * process, after a kill in mid-write, and from damaged files. Each test has its own temporary
 * folder with one keys.json, and reopening a Store on that path is how the saved state is seen.
 * Child processes play the earlier or the killed program, while errors are caught through the
 * process-wide trace sink.
 */
#include "engine/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/trace.h"
#include "tests/fixture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() : dir_(testing_support::make_temp_dir()), file_(dir_ / "keys.json") {}
  ~StoreTest() override { fs::remove_all(dir_); }
  fs::path dir_, file_;
};

TEST_F(StoreTest, ReadsGiveTheDefaultUntilWrittenAndTheWriteAtOnce) {
  Store s(file_);
  EXPECT_TRUE(s.get_bool("touchState", true));
  EXPECT_EQ(s.get_int("adData", 7), 7);
  EXPECT_EQ(s.get_string("adImagePath", "x"), "x");
  s.set_bool("touchState", false);
  s.set_int("adData", 90);
  s.set_string("adImagePath", "NULL");
  EXPECT_FALSE(s.get_bool("touchState", true));
  EXPECT_EQ(s.get_int("adData", 0), 90);
  EXPECT_EQ(s.get_string("adImagePath", ""), "NULL");
  // A key read as another type gives the default.
  EXPECT_EQ(s.get_int("touchState", 3), 3);
}

TEST_F(StoreTest, ALaterProcessFindsWhatAnEarlierOneWrote) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    {
      // The inner block destroys the store before _exit, which runs no destructors itself.
      Store s(file_);
      s.set_bool("soundState", true);
      s.set_int("HandPointerPosition", 4);
      s.set_string("rulesMetaResponce", "NULL \"quoted\" \xc3\xa9");
    }
    // Returning instead would run the fixture's destructor in the child and remove the folder that
    // the parent is about to read.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  Store s(file_);
  EXPECT_TRUE(s.get_bool("soundState", false));
  EXPECT_EQ(s.get_int("HandPointerPosition", 0), 4);
  EXPECT_EQ(s.get_string("rulesMetaResponce", ""), "NULL \"quoted\" \xc3\xa9");
}

TEST_F(StoreTest, AProcessKilledWhileWritingLeavesAReadableFile) {
  {
    Store s(file_);
    // Puts a valid file in place first, so a child killed before its first flush still leaves a
    // "round" to read.
    s.set_int("round", 0);
  }
  for (int attempt = 0; attempt < 5; ++attempt) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Store s(file_);
      // Has no end of its own: the child stops only by the SIGKILL from the parent.
      for (int i = 0;; ++i) {
        s.set_int("round", i);
        s.set_string("padding", std::string(4096, 'p'));
        s.flush();
      }
    }
    // The waits are 20, 27, 34, 41 and 48 ms, so the kills fall at different points of the write
    // loop.
    usleep(20000 + attempt * 7000);
    kill(child, SIGKILL);
    // Once the child is reaped nothing else writes the file, so the store opened below sees its
    // final state.
    waitpid(child, nullptr, 0);
    std::vector<std::string> errors;
    set_trace_sink([&](std::string_view ev, std::initializer_list<TraceField>) {
      if (ev == "error") errors.push_back("error");
    });
    Store s(file_);
    set_trace_sink(nullptr);
    EXPECT_TRUE(errors.empty()) << "attempt " << attempt;
    // The default of -1 is never written, so it would show that the key was lost.
    EXPECT_GE(s.get_int("round", -1), 0);
  }
}

TEST_F(StoreTest, ADamagedFileIsReportedKeptAsideAndTheStoreStartsEmpty) {
  // In turn: JSON cut off in the middle, a file with no content, valid JSON that is an array and
  // not an object, and bytes that are not JSON.
  const char* damaged[] = {"{\"soundState\": tru", "", "[1, 2]", "\x89PNG garbage"};
  for (const char* text : damaged) {
    { std::ofstream(file_) << text; }
    std::vector<std::string> errors;
    set_trace_sink([&](std::string_view ev, std::initializer_list<TraceField> f) {
      // Relies on the first field of an error event being a string; std::get throws on another
      // type.
      if (ev == "error") errors.push_back(std::get<std::string>(f.begin()->value));
    });
    {
      Store s(file_);
      EXPECT_TRUE(s.get_bool("soundState", true)) << text;
      // Differs from the default asked for below, so the last check passes only if this value came
      // back from the new file.
      s.set_bool("soundState", false);
    }
    set_trace_sink(nullptr);
    ASSERT_EQ(errors.size(), 1u) << text;
    EXPECT_NE(errors[0].find(file_.string()), std::string::npos);
    // += appends to the name without a separator, giving keys.json.damaged beside the original.
    fs::path aside = file_;
    aside += ".damaged";
    std::ifstream kept(aside);
    std::string content((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(content, text);
    EXPECT_FALSE(Store(file_).get_bool("soundState", true));  // the new file is sound
    // Removed so that the next round cannot pass on the copy kept by this one.
    fs::remove(aside);
  }
}

}  // namespace
