/*
 * Puts a key-value store kept in a JSON file through ordinary use, a killed process, damaged files
 * and paths that cannot be written or read. Most checks write through one Store, let it go out of
 * scope, and then open the same path with another or read the file directly. What the store
 * reports is caught by a trace sink, which is shared by the whole process and so has to be taken
 * out before the variables it captures are gone. Each test works in a temporary folder of its own,
 * removed at the end.
 */
#include "engine/store.h"

#include <gtest/gtest.h>
#include <jansson.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "engine/trace.h"
#include "engine/whole_file.h"
#include "tests/support/fixture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// The key file is only named here, not made, so a test's first Store finds nothing. dir_ must stay
// declared before file_, which is built from it.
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
  // The defaults passed here differ from the values written, so a read that fell back to its
  // default would fail.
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
      // The inner block ends the store's life before _exit, which runs no destructors of locals.
      // _exit also keeps the child from going on into the rest of the test program.
      Store s(file_);
      s.set_bool("soundState", true);
      s.set_int("HandPointerPosition", 4);
      s.set_string("rulesMetaResponce", "NULL \"quoted\" \xc3\xa9");
    }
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
    // Gives the file a valid round even if a child is killed before its first write, hence the
    // floor of 0 in the final check.
    Store s(file_);
    s.set_int("round", 0);
  }
  for (int attempt = 0; attempt < 5; ++attempt) {
    // The child tells each round whose write has returned; none of those may be lost.
    int acknowledged[2];
    ASSERT_EQ(pipe(acknowledged), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(acknowledged[0]);
      Store s(file_);
      for (int i = 0;; ++i) {
        s.set_int("round", i);
        s.set_string("padding", std::string(4096, 'p'));
        // A round is sent only after its flush has succeeded, so every number in the pipe stands
        // for a write the store has claimed as done.
        if (s.flush() && write(acknowledged[1], &i, sizeof i) != sizeof i) _exit(1);
      }
    }
    // The parent's copy of the write end must go, or the read loop below would never see the end
    // of the pipe and would hang.
    close(acknowledged[1]);
    // The kill comes after 20, 27, 34, 41 and 48 ms, to land at different points of the writing.
    usleep(20000 + attempt * 7000);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    int last = -1;
    for (int round; read(acknowledged[0], &round, sizeof round) == sizeof round;) last = round;
    close(acknowledged[0]);
    std::vector<std::string> errors;
    set_trace_sink([&](std::string_view ev, std::initializer_list<TraceField>) {
      if (ev == "error") errors.push_back("error");
    });
    Store s(file_);
    set_trace_sink(nullptr);
    EXPECT_TRUE(errors.empty()) << "attempt " << attempt;
    // The file may be ahead of the pipe: a child killed between flushing round 12 and sending it
    // leaves last at 11 and 12 in the file.
    EXPECT_GE(s.get_int("round", -1), std::max(last, 0)) << "attempt " << attempt;
  }
}

TEST_F(StoreTest, ADamagedFileIsReportedKeptAsideAndTheStoreStartsEmpty) {
  const char* damaged[] = {"{\"soundState\": tru", "", "[1, 2]", "\x89PNG garbage"};
  for (const char* text : damaged) {
    { std::ofstream(file_) << text; }
    std::vector<std::string> errors;
    set_trace_sink([&](std::string_view ev, std::initializer_list<TraceField> f) {
      if (ev == "error") errors.push_back(std::get<std::string>(f.begin()->value));
    });
    {
      Store s(file_);
      EXPECT_TRUE(s.get_bool("soundState", true)) << text;
      // Writes the opposite of the default used in the reads, so the later false can only come
      // from the new file.
      s.set_bool("soundState", false);
    }
    set_trace_sink(nullptr);
    ASSERT_EQ(errors.size(), 1u) << text;
    EXPECT_NE(errors[0].find(file_.string()), std::string::npos);
    fs::path aside = file_;
    aside += ".damaged";
    std::ifstream kept(aside);
    std::string content((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(content, text);
    EXPECT_FALSE(Store(file_).get_bool("soundState", true));  // the new file is sound
    // Frees the plain ".damaged" name for the next text, which would otherwise be kept under a
    // numbered one.
    fs::remove(aside);
  }
}

}  // namespace

namespace {

// The store's error and note lines, as they reach the trace.
class StoreReportTest : public StoreTest {
 protected:
  StoreReportTest() {
    set_trace_sink([this](std::string_view ev, std::initializer_list<TraceField> f) {
      if (ev == "error" || ev == "note")
        lines.push_back(std::string(ev) + ": " + std::get<std::string>(f.begin()->value));
    });
  }
  // Runs before lines is destroyed, so the sink, which holds this, cannot be called on a dead
  // object.
  ~StoreReportTest() override { set_trace_sink(nullptr); }
  std::string file_text() const {
    std::ifstream in(file_);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<std::string> lines;
};

TEST_F(StoreReportTest, AFailedWriteIsReportedOnceWithItsReasonAndAgainWhenItRecovers) {
  Store s(file_);
  fs::path tmp = temporary_name(file_);
  // A folder that is not empty can be neither opened for writing nor removed by a plain delete, so
  // each flush fails until remove_all clears it.
  fs::create_directories(tmp / "in-the-way");  // the temporary file cannot be made
  for (int frame = 0; frame < 10; ++frame) {
    s.set_int("round", frame);
    EXPECT_FALSE(s.flush());
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("error: cannot write key-value file " + file_.string() + ": ", 0), 0u)
      << lines[0];
  // Longer than the fixed part, so some reason follows the colon.
  EXPECT_GT(lines[0].size(),
            ("error: cannot write key-value file " + file_.string() + ": ").size());
  EXPECT_FALSE(fs::exists(file_));
  fs::remove_all(tmp);
  EXPECT_TRUE(s.flush());  // the last change was kept for the next try
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "note: key-value file " + file_.string() + " is written again");
  EXPECT_EQ(Store(file_).get_int("round", -1), 9);
}

// A file that cannot be kept aside (its name leaves no room for the suffix) or cannot be read
// (a folder in its place, or out of the user's reach) stays as it is, and nothing is written.
TEST_F(StoreReportTest, AFileThatCannotBeMovedAsideOrReadIsNeverOverwritten) {
  struct Case {
    const char* name;
    std::function<fs::path()> make;  // the key file, in place
    const char* said;
  };
  const Case cases[] = {
      {"damaged, with a name too long for the suffix",
       [&] {
         // 250 characters fit the usual limit of 255 for a file name, but the 8 of ".damaged" make
         // 258.
         fs::path file = file_.parent_path() / std::string(250, 'k');
         std::ofstream(file) << "{\"soundState\": tru";
         return file;
       },
       "cannot be kept aside"},
      {"a folder",
       [&] {
         fs::path file = file_.parent_path() / "folder.json";
         fs::create_directories(file / "inside");
         return file;
       },
       "cannot read key-value file"},
      {"out of reach",
       [&] {
         fs::path file = file_.parent_path() / "locked.json";
         std::ofstream(file) << "{\"soundState\": true}";
         fs::permissions(file, fs::perms::none);
         return file;
       },
       "cannot read key-value file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "out of reach" && ::geteuid() == 0) {
      std::printf("skipped \"%s\": root reads any file\n", c.name);
      continue;
    }
    lines.clear();
    fs::path file = c.make();
    auto before = fs::status(file).type();
    {
      // The block takes in the store's destructor as well, which must neither write the file nor
      // add a second report.
      Store s(file);
      s.set_bool("soundState", false);
      EXPECT_FALSE(s.flush());
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("this run's keys are not written"), std::string::npos) << lines[0];
    EXPECT_EQ(fs::status(file).type(), before);
    // The one entry is the key file itself, so neither a temporary file nor a copy was left beside
    // it. This count relies on each case removing its file at the end.
    EXPECT_EQ(std::distance(fs::directory_iterator(file_.parent_path()), {}), 1);  // no other
    fs::permissions(file, fs::perms::owner_all);
    fs::remove_all(file);
  }
}

// What holds a name already is never replaced, a dangling link included.
TEST_F(StoreReportTest, EachDamagedFileIsKeptAsideUnderANameOfItsOwn) {
  const std::string texts[] = {"{\"first\": tru", "{\"second\": fals", "[3]"};
  fs::path link = file_;
  link += ".damaged-4";
  // A test for existence that follows links calls a dangling one absent, so this name looks free
  // although it is taken.
  fs::create_symlink(file_.parent_path() / "nowhere", link);
  for (auto& text : texts) {
    std::ofstream(file_) << text;
    Store s(file_);
  }
  ASSERT_EQ(lines.size(), 3u);
  const char* names[] = {".damaged", ".damaged-2", ".damaged-3"};
  for (int i = 0; i < 3; ++i) {
    fs::path aside = file_;
    aside += names[i];
    std::ifstream in(aside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), texts[i]) << names[i];
    EXPECT_NE(lines[i].find("kept aside as " + aside.string()), std::string::npos) << lines[i];
  }
  // The fourth damaged file would be due the suffix -4, but the link holds that name, so it goes
  // to -5.
  std::ofstream(file_) << "[4]";
  Store(file_).get_bool("x", false);
  EXPECT_TRUE(fs::is_symlink(link));
  fs::path fifth = file_;
  fifth += ".damaged-5";
  std::ifstream in(fifth);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[4]");
}

TEST_F(StoreReportTest, EveryStringReadsBackAsItWasWritten) {
  // The length is given because a string built from the bare literal would end at the null byte.
  const std::string values[] = {std::string("a\0b", 3), std::string(1, '\0'), "\"\\\n\t", "\u00e9"};
  {
    Store s(file_);
    for (size_t i = 0; i < std::size(values); ++i) s.set_string("v" + std::to_string(i), values[i]);
  }
  Store back(file_);
  for (size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(back.get_string("v" + std::to_string(i), "default"), values[i]) << i;
  // The message is evaluated only on failure, so lines[0] is not touched while lines is empty.
  EXPECT_TRUE(lines.empty()) << lines[0];
}

TEST_F(StoreReportTest, ValuesTheStoreDoesNotModelReadAsTheDefaultAndAreKept) {
  {
    std::ofstream(file_) << R"({"big": 4294967299, "small": -2147483649, "real": 1.5,)"
                         << R"( "none": null, "list": [1, "a"], "object": {"x": true},)"
                         << R"( "replaced": 2.5, "n": 3, "max": 2147483647, "min": -2147483648})";
  }
  {
    Store s(file_);
    // 4294967299 is 2^32 + 3, so cutting it to 32 bits would give 3 rather than the default.
    EXPECT_EQ(s.get_int("big", 7), 7);
    EXPECT_EQ(s.get_int("small", 7), 7);
    EXPECT_EQ(s.get_int("real", 7), 7);
    EXPECT_EQ(s.get_int("n", 7), 3);
    EXPECT_EQ(s.get_int("max", 7), 2147483647) << "the largest integer the game reads";
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign applies
    // only after the literal is read.
    EXPECT_EQ(s.get_int("min", 7), -2147483647 - 1) << "the smallest";
    s.set_int("replaced", 4);
    s.set_bool("new", true);
    EXPECT_TRUE(s.flush());
  }
  // The two integers out of range are named, each once.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"big\" is 4294967299"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"small\" is -2147483649"), std::string::npos) << lines[1];
  json_error_t err;
  json_t* root = json_loads(file_text().c_str(), 0, &err);
  ASSERT_TRUE(root) << err.text;
  // Sorted keys and compact form make the text independent of the order and spacing in the file.
  char* dumped = json_dumps(root, JSON_COMPACT | JSON_SORT_KEYS);
  EXPECT_STREQ(dumped, R"({"big":4294967299,"list":[1,"a"],"max":2147483647,"min":-2147483648,)"
                       R"("n":3,"new":true,"none":null,"object":{"x":true},"real":1.5,)"
                       R"("replaced":4,"small":-2147483649})");
  // json_dumps hands over an allocated string that the caller frees, apart from the reference held
  // on root.
  std::free(dumped);
  json_decref(root);
}

}  // namespace
