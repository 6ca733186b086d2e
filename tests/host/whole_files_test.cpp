// The real station writing its files where something goes wrong: a temporary folder that
// cannot hold another folder, a full disk, a folder in the way, kill -9 in mid-write. Each
// file is whole under its final name or absent, and a run whose output was lost says which in
// one line and does not exit 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/whole_file.h"
#include "tests/support/fixture.h"
#include "tests/support/pixels.h"

namespace {
namespace fs = std::filesystem;
using namespace std::string_literals;

std::string read_all(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The lines station itself wrote (a sanitizer's report would come on lines of its own).
int lines_of_station(const std::string& err) {
  int n = err.starts_with("station: ") ? 1 : 0;
  for (size_t at = err.find("\nstation: "); at != std::string::npos;
       at = err.find("\nstation: ", at + 1))
    ++n;
  return n;
}

struct Run {
  int status;
  std::string err;
};

// station with `args`, in `env` (VAR=value words before it).
Run station(const fs::path& dir, const std::string& args, const std::string& env = "") {
  auto err = dir / "err.txt";
  std::string cmd = env + " " + STATION_BINARY + " --headless " + args + " 2>" + err.string();
  int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), read_all(err)};
}

// A small file system of its own (root only: elsewhere the test says why it is skipped).
class Tmpfs {
 public:
  Tmpfs(const fs::path& at, const std::string& options) : at_(at) {
    fs::create_directories(at_);
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_) why_ = std::strerror(errno);
  }
  ~Tmpfs() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  // Fills every byte (and, with `inodes`, every inode) that is left.
  void fill(bool inodes = false) const {
    std::ofstream(at_ / "filler", std::ios::binary) << std::string(64 << 20, 'x');
    for (int i = 0; inodes && i < 100000; ++i) {
      std::ofstream f(at_ / ("f" + std::to_string(i)));
      if (!f) break;
    }
  }

 private:
  fs::path at_;
  bool mounted_ = false;
  std::string why_;  // it could not be mounted
};

#define REQUIRE_MOUNTED(fs) \
  if (!(fs).mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root): " << (fs).why()

// A PNG file is whole: the signature, the end chunk last, and the whole frame decodes.
void expect_whole_png(const fs::path& file) {
  std::string bytes = read_all(file);
  static const std::string signature = "\x89PNG\r\n\x1a\n", end = "IEND\xae\x42\x60\x82";
  EXPECT_EQ(bytes.substr(0, 8), signature) << file;
  EXPECT_TRUE(bytes.size() >= 20 && bytes.compare(bytes.size() - 8, 8, end) == 0) << file;
  testing_support::Picture picture(file);
  EXPECT_EQ(picture.width(), 960) << file;
  EXPECT_EQ(picture.height(), 640) << file;
}

// Every PNG under a final name in `dir` and the folders below it.
int expect_whole_pngs(const fs::path& dir) {
  int n = 0;
  std::error_code ec;
  for (auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.path().extension() == ".png" && e.is_regular_file(ec)) {
      expect_whole_png(e.path());
      ++n;
    }
  return n;
}

// The files under `dir` that have a whole-file temporary name.
std::vector<fs::path> temporaries_in(const fs::path& dir) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (auto& e : fs::recursive_directory_iterator(dir, ec))
    if (eng::is_temporary_name(e.path().filename().string())) found.push_back(e.path());
  return found;
}

// station --headless with `args`, started now; it waits for `gate` (a pipe's read end, or -1)
// to close before it runs, so that the caller may prepare what depends on its process id.
pid_t start_station(const std::vector<std::string>& args, int gate = -1, int gate_write = -1) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (gate >= 0) {
      ::close(gate_write);
      char c;
      while (::read(gate, &c, 1) > 0) {
      }
    }
    std::vector<char*> argv{const_cast<char*>(STATION_BINARY), const_cast<char*>("--headless")};
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    ::execv(STATION_BINARY, argv.data());
    ::_exit(127);
  }
  return pid;
}

int status_of(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class WholeFiles : public ::testing::Test {
 protected:
  WholeFiles() : dir_(testing_support::make_temp_dir()) {}
  ~WholeFiles() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(WholeFiles, ARunThatCannotMakeItsScratchFolderStopsAndRemovesNothing) {
  // A temporary folder that is a file: no folder can be made in it.
  std::ofstream(dir_ / "not-a-folder") << "x";
  auto run = station(dir_, "--seconds 1", "TMPDIR=" + (dir_ / "not-a-folder").string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no folder for this run's data"), std::string::npos) << run.err;
  EXPECT_EQ(read_all(dir_ / "not-a-folder"), "x");

  // A temporary folder without a free inode, holding someone else's file.
  Tmpfs tmp(dir_ / "tmp", "size=1m,nr_inodes=16");
  REQUIRE_MOUNTED(tmp);
  std::ofstream(dir_ / "tmp" / "theirs") << "keep";
  tmp.fill(true);
  run = station(dir_, "--seconds 1", "TMPDIR=" + (dir_ / "tmp").string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no folder for this run's data"), std::string::npos) << run.err;
  EXPECT_EQ(lines_of_station(run.err), 1) << run.err;
  EXPECT_EQ(read_all(dir_ / "tmp" / "theirs"), "keep");
  EXPECT_TRUE(fs::exists(dir_ / "tmp" / "filler"));
}

TEST_F(WholeFiles, OutputLostOnAFullDiskEndsTheRunWithALineSayingWhich) {
  Tmpfs full(dir_ / "full", "size=256k");
  REQUIRE_MOUNTED(full);
  full.fill();
  std::ofstream(dir_ / "s.txt") << "until scene MainMenu 40\nshot menu\nwait 1\nshot later\n";
  auto to = [&](const char* name) { return (dir_ / "full" / name).string(); };
  const std::string script = " --script " + (dir_ / "s.txt").string();
  struct Case {
    const char* name;
    std::string args;
    std::string said;
  };
  const Case cases[] = {
      {"shots", "--shots " + to("shots"), "2 picture files were not written"},
      {"the trace", "--trace " + to("t.jsonl"), "the trace " + to("t.jsonl") + " is incomplete ("},
      {"the recording", "--record " + to("r.txt"),
       "the recording " + to("r.txt") + " is incomplete ("},
      {"the keys", "--data " + to("data"), "the keys are not saved in " + to("data")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = station(dir_, c.args + script);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("station: " + c.said), std::string::npos) << run.err;
    EXPECT_EQ(expect_whole_pngs(dir_ / "full"), 0);
    EXPECT_EQ(temporaries_in(dir_ / "full"), std::vector<fs::path>{});
  }
}

// The whole game by the built-in player, with the stand-in saving the photo to its gallery:
// the photo or its copy lost ends the run as a failure.
TEST_F(WholeFiles, APhotoOrGalleryCopyThatCannotBeWrittenFailsTheWholeGamesPlay) {
  std::optional<Tmpfs> read_only;
  struct Case {
    const char* name;
    std::function<void(const fs::path& data)> block;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"the photo",
       [](const fs::path& data) { fs::create_directories(data / "GalleryImageName.png/x"); },
       {"cannot write ", "autoplay: the photo could not be saved",
        "1 picture file was not written"}},
      {"the gallery copy",
       [](const fs::path& data) { std::ofstream(data / "gallery") << "a file in the way"; },
       {"savePhoto: cannot copy ", "1 gallery copy was not written"}},
      {"a read-only data folder",
       [&](const fs::path& data) {
         read_only.emplace(data, "size=1m");
         if (read_only->mounted())
           ::mount(nullptr, data.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
       },
       {"Read-only file system", "autoplay: the photo could not be saved",
        "1 picture file was not written"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto data = dir_ / ("data-" + std::to_string(&c - cases));
    fs::create_directories(data);
    c.block(data);
    if (read_only && !read_only->mounted()) {
      std::printf("skipped \"%s\": cannot mount a tmpfs here (needs root): %s\n", c.name,
                  read_only->why().c_str());
      continue;
    }
    auto run = station(dir_, "--autoplay --java-side auto --data " + data.string() + " --shots " +
                                 (dir_ / "shots").string());
    EXPECT_EQ(run.status, 1);
    for (auto& line : c.said) EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
    expect_whole_pngs(data);
  }
}

// kill -9 at any moment of a whole game's play leaves every screenshot, the photo and every
// gallery copy whole under its final name, or absent; the photo of an earlier play stays whole.
TEST_F(WholeFiles, KillMinusNineInMidWriteLeavesNoBrokenPictureUnderAFinalName) {
  auto data = dir_ / "data";
  const std::string args = "--autoplay --java-side auto --data " + data.string();
  ASSERT_EQ(station(dir_, args).status, 0);  // a photo and a copy to begin with
  // How long the play lasts here, to spread the kills over it.
  auto begun = std::chrono::steady_clock::now();
  ASSERT_EQ(station(dir_, args + " --shots " + (dir_ / "shots").string()).status, 0);
  auto lasts = std::chrono::steady_clock::now() - begun;
  // Four plays at a time, each with a data folder of its own that starts with the photo and
  // copy above, so that the trials cost a quarter of their time one after another.
  constexpr int kLanes = 4, kRounds = 6;
  std::vector<fs::path> lanes;
  for (int lane = 0; lane < kLanes; ++lane) {
    lanes.push_back(dir_ / ("data-" + std::to_string(lane)));
    fs::copy(data, lanes.back(), fs::copy_options::recursive);
  }
  std::mt19937 random(7);
  int pictures = 0;
  for (int round = 0; round < kRounds; ++round) {
    struct Play {
      pid_t pid;
      std::chrono::steady_clock::time_point killAt;
      fs::path shots;
      fs::path data;
    };
    std::vector<Play> plays;
    auto started = std::chrono::steady_clock::now();
    for (int lane = 0; lane < kLanes; ++lane) {
      auto shots = dir_ / ("shots-" + std::to_string(round) + "-" + std::to_string(lane));
      pid_t pid = ::fork();
      if (pid == 0) {
        ::execl(STATION_BINARY, STATION_BINARY, "--headless", "--autoplay", "--java-side", "auto",
                "--data", lanes[lane].c_str(), "--shots", shots.c_str(), nullptr);
        ::_exit(127);
      }
      ASSERT_GT(pid, 0);
      auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          lasts * std::uniform_real_distribution<>(0.1, 1.0)(random));
      plays.push_back({pid, started + delay, shots, lanes[lane]});
    }
    std::sort(plays.begin(), plays.end(),
              [](const Play& a, const Play& b) { return a.killAt < b.killAt; });
    for (const auto& play : plays) {
      std::this_thread::sleep_until(play.killAt);
      ::kill(play.pid, SIGKILL);
    }
    for (const auto& play : plays) {
      int status = 0;
      ::waitpid(play.pid, &status, 0);
      SCOPED_TRACE("round " + std::to_string(round) + ", " + play.data.filename().string());
      pictures += expect_whole_pngs(play.shots);
      expect_whole_png(play.data / "GalleryImageName.png");
      pictures += expect_whole_pngs(play.data / "gallery");
    }
  }
  EXPECT_GT(pictures, 24);  // the kills came while pictures were being written
}

// A Java text with a NUL, a CR inside and one at the end is recorded so that the replay hands
// the game the same bytes.
TEST_F(WholeFiles, ARecordedJavaTextReplaysByteForByte) {
  std::ofstream(dir_ / "s.txt") << "wait 0.1\n"
                                << R"(javaesc {"calling_method_name":"a\0b"}\r)"
                                << "\n"
                                << R"(javaesc {"x":1}\r{"y":2}\\0)"
                                << "\n"
                                << "wait 0.1\n";
  auto receives = [](const fs::path& trace) {
    std::vector<std::string> out;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
      if (line.find("\"ev\":\"receive\"") != std::string::npos) out.push_back(line);
    return out;
  };
  auto played =
      station(dir_, "--java-side none --script " + (dir_ / "s.txt").string() + " --record " +
                        (dir_ / "r.txt").string() + " --trace " + (dir_ / "t1.jsonl").string());
  ASSERT_EQ(played.status, 0) << played.err;
  auto replayed = station(dir_, "--java-side none --script " + (dir_ / "r.txt").string() +
                                    " --trace " + (dir_ / "t2.jsonl").string());
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  auto first = receives(dir_ / "t1.jsonl");
  ASSERT_EQ(first.size(), 2u);
  EXPECT_NE(first[0].find(R"(a\u0000b\"}\r")"), std::string::npos) << first[0];
  EXPECT_NE(first[1].find(R"({\"x\":1}\r{\"y\":2}\\0")"), std::string::npos) << first[1];
  EXPECT_EQ(receives(dir_ / "t2.jsonl"), first);
}

// The key file through station: each damaged one kept aside under its own name; one that
// cannot be read (a folder in its place) left as it is, with nothing written in that run.
TEST_F(WholeFiles, KeyFilesDamagedTwiceOrUnreadableLoseNothing) {
  auto data = dir_ / "data";
  fs::create_directories(data);
  auto keys = data / "station-keys.json";
  for (const char* text : {"{\"first\": tru", "{\"second\": fals"}) {
    std::ofstream(keys) << text;
    auto run = station(dir_, "--seconds 1 --data " + data.string());
    EXPECT_EQ(run.status, 0) << run.err;
  }
  EXPECT_EQ(read_all(data / "station-keys.json.damaged"), "{\"first\": tru");
  EXPECT_EQ(read_all(data / "station-keys.json.damaged-2"), "{\"second\": fals");

  fs::remove(keys);
  fs::create_directories(keys / "inside");
  auto before = std::distance(fs::directory_iterator(data), {});
  auto run = station(dir_, "--seconds 1 --data " + data.string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot read key-value file " + keys.string()), std::string::npos)
      << run.err;
  EXPECT_TRUE(fs::is_directory(keys / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(data), {}), before);
}

// Exit status 1 whenever this run's keys cannot reach the disk, each with its own reason, and
// nothing waits on what is no file.
TEST_F(WholeFiles, ARunWhoseKeysCannotBeWrittenEndsWithStatusOne) {
  std::optional<Tmpfs> read_only;
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path& data)> make;  // gives the --data folder
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"a folder at the key file",
       [](const fs::path& data) {
         fs::create_directories(data / "station-keys.json" / "inside");
         return data;
       },
       {"cannot read key-value file", "a folder, not a file", "the keys are not saved in"}},
      {"a FIFO at the key file",
       [](const fs::path& data) {
         fs::create_directories(data);
         ::mkfifo((data / "station-keys.json").c_str(), 0600);
         return data;
       },
       {"cannot read key-value file", "a FIFO, not a file", "the keys are not saved in"}},
      {"a data folder inside a file",
       [](const fs::path& data) {
         std::ofstream(data.string() + "-file") << "x";
         return fs::path(data.string() + "-file") / "sub";
       },
       {"cannot make the data folder", "Not a directory",
        "the keys are not saved in " +
            (dir_ / "data-2-file" / "sub" / "station-keys.json").string() +
            " (the folder cannot be made)"}},
      {"a read-only folder with a damaged key file",
       [&](const fs::path& data) {
         read_only.emplace(data, "size=1m");
         if (read_only->mounted()) {
           std::ofstream(data / "station-keys.json") << "{\"soundState\": tru";
           ::mount(nullptr, data.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
         }
         return data;
       },
       {"cannot be kept aside", "the keys are not saved in"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto data = c.make(dir_ / ("data-" + std::to_string(&c - cases)));
    if (read_only && !read_only->mounted()) {
      std::printf("skipped \"%s\": cannot mount a tmpfs here (needs root): %s\n", c.name,
                  read_only->why().c_str());
      continue;
    }
    auto run = station(dir_, "--seconds 1 --data " + data.string(), "timeout 60");
    EXPECT_EQ(run.status, 1) << run.err;
    for (auto& line : c.said) EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
  }
}

// Each file under `dir` with its inode and size: a file replaced or written shows.
std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& e : fs::recursive_directory_iterator(dir, ec)) {
    struct stat st {};
    ::lstat(e.path().c_str(), &st);
    out.push_back(e.path().string() + " " + std::to_string(st.st_ino) + " " +
                  std::to_string(st.st_size));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A second copy of the game on a data folder that another is playing on saves nothing there
// and says so; the first one's keys are as if it had played alone. What a killed writer left
// under a temporary name is cleared by the next holder of the folder.
TEST_F(WholeFiles, ASecondCopyOnTheSameDataFolderErasesNothingOfTheFirst) {
  auto alone = dir_ / "alone", data = dir_ / "data";
  ASSERT_EQ(station(dir_, "--autoplay --java-side auto --data " + alone.string()).status, 0);
  fs::create_directories(data / "gallery");
  // Left by a run that has gone, and by one still running (this test).
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(status_of(gone), 0);
  const std::string killed = ".tmp-" + std::to_string(gone);
  std::ofstream(data / ("station-keys.json" + killed)) << "{";
  std::ofstream(data / "gallery" / ("photo-1.png" + killed)) << "half";
  const fs::path live = eng::temporary_name(data / "shots" / "shot-9.png");
  fs::create_directories(live.parent_path());
  std::ofstream(live) << "being written";
  std::ofstream(data / "notes.tmp-x") << "not ours";
  // The first copy holds its folder once it traces (its trace a FIFO, to see its first line),
  // and stands still while the second runs.
  auto fifo = dir_ / "trace.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  pid_t first = start_station(
      {"--autoplay", "--java-side", "auto", "--data", data.string(), "--trace", fifo.string()});
  ASSERT_GT(first, 0);
  std::FILE* trace = std::fopen(fifo.c_str(), "r");
  ASSERT_NE(trace, nullptr);
  char line[4096];
  ASSERT_NE(std::fgets(line, sizeof line, trace), nullptr);
  ::kill(first, SIGSTOP);
  auto before = listing(data);
  auto second = station(dir_, "--autoplay --java-side auto --data " + data.string());
  EXPECT_EQ(listing(data), before);  // not even the photo and its gallery copy
  ::kill(first, SIGCONT);
  while (std::fgets(line, sizeof line, trace)) {
  }
  std::fclose(trace);
  EXPECT_EQ(status_of(first), 0);
  EXPECT_EQ(second.status, 1);
  auto keys = data / "station-keys.json";
  for (const std::string& said :
       {"station: the data folder " + data.string() + " is in use by another copy of the game",
        "station: the keys are not saved in " + keys.string() +
            " (another copy of the game holds the folder)"})
    EXPECT_NE(second.err.find(said), std::string::npos) << second.err;
  EXPECT_EQ(read_all(keys), read_all(alone / "station-keys.json"));
  EXPECT_EQ(temporaries_in(data), std::vector<fs::path>{live});
  EXPECT_EQ(read_all(data / "notes.tmp-x"), "not ours");
  // Once the first has ended, the folder is free.
  auto after = station(dir_, "--seconds 1 --data " + data.string());
  EXPECT_EQ(after.status, 0) << after.err;
}

// Two runs writing the same screenshots at once: each has temporaries of its own, so every
// picture under its final name is whole.
TEST_F(WholeFiles, TwoRunsWritingOneShotsFolderAtOnceLeaveEveryPictureWhole) {
  auto shots = dir_ / "shots";
  std::vector<pid_t> runs;
  for (int i = 0; i < 2; ++i)
    runs.push_back(start_station({"--autoplay", "--java-side", "auto", "--data",
                                  (dir_ / ("data-" + std::to_string(i))).string(), "--shots",
                                  shots.string()}));
  for (pid_t run : runs) EXPECT_EQ(status_of(run), 0);
  EXPECT_GT(expect_whole_pngs(shots), 40);
  EXPECT_EQ(temporaries_in(shots), std::vector<fs::path>{});
}

// The calls that make a file whole, as the system sees them: the temporary opened without
// following a link, written, synced and closed before it is renamed, and the folder synced
// after the rename.
TEST_F(WholeFiles, AFileIsSyncedBeforeItsRenameAndItsFolderAfter) {
  auto log = dir_ / "calls.txt";
  auto data = dir_ / "data", shots = dir_ / "shots";
  std::ofstream(dir_ / "s.txt") << "until scene MainMenu 40\nshot menu\n";
  auto run = station(dir_,
                     "--script " + (dir_ / "s.txt").string() + " --data " + data.string() +
                         " --shots " + shots.string(),
                     "LD_PRELOAD=" STATION_FILE_CALLS_SHIM " STATION_CALLS_LOG=" + log.string() +
                         " STATION_CALLS_UNDER=" + dir_.string());
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> calls;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) calls.push_back(line);
  for (const fs::path& file : {shots / "menu.png", data / "station-keys.json"}) {
    SCOPED_TRACE(file.string());
    auto first = [&](const std::string& call, size_t from = 0) {
      for (size_t i = from; i < calls.size(); ++i)
        if (calls[i] == call) return i;
      return calls.size();
    };
    auto opened = std::find_if(calls.begin(), calls.end(), [&](const std::string& c) {
      return c.starts_with("open " + file.string() + ".tmp-");
    });
    ASSERT_NE(opened, calls.end());
    std::string tmp = opened->substr(5, opened->rfind(' ') - 5);
    EXPECT_TRUE(eng::is_temporary_name(fs::path(tmp).filename().string())) << tmp;
    EXPECT_NE(opened->substr(opened->rfind(' ')).find('N'), std::string::npos) << *opened;
    size_t open = size_t(opened - calls.begin());
    size_t wrote = first("write " + tmp, open), synced = first("fsync " + tmp, open),
           closed = first("close " + tmp, open),
           renamed = first("rename " + tmp + " " + file.string(), open),
           folder = first("open " + file.parent_path().string() + " D", renamed),
           folder_synced = first("fsync " + file.parent_path().string(), folder);
    EXPECT_LT(wrote, synced);
    EXPECT_LT(synced, closed);
    EXPECT_LT(closed, renamed);
    EXPECT_LT(renamed, calls.size());
    EXPECT_LT(folder, folder_synced);
    EXPECT_LT(folder_synced, calls.size());
  }
}

// A link planted at the very temporary name a run will write is not followed: its target is
// left alone and the screenshot is reported lost. A rename that fails is reported with the
// rename's own reason. Neither leaves a temporary file behind.
TEST_F(WholeFiles, ALinkAtTheTemporaryNameOrAFolderAtTheFinalOneIsReportedAndHarmsNothing) {
  std::ofstream(dir_ / "s.txt") << "until scene MainMenu 40\nshot menu\n";
  const std::vector<std::string> args = {"--script", (dir_ / "s.txt").string(), "--shots",
                                         (dir_ / "shots").string()};
  fs::create_directories(dir_ / "shots");
  std::ofstream(dir_ / "victim") << "theirs";
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  pid_t run = start_station(args, gate[0], gate[1]);
  ::close(gate[0]);
  fs::path planted = dir_ / "shots" / ("menu.png.tmp-" + std::to_string(run));
  std::error_code ec;
  fs::create_symlink(dir_ / "victim", planted, ec);
  ASSERT_FALSE(ec) << ec.message();
  ::close(gate[1]);
  EXPECT_EQ(status_of(run), 1);
  EXPECT_EQ(read_all(dir_ / "victim"), "theirs");
  EXPECT_FALSE(fs::exists(dir_ / "shots" / "menu.png"));
  fs::remove(planted);

  fs::create_directories(dir_ / "shots" / "menu.png" / "x");
  auto blocked = station(dir_, args[0] + " " + args[1] + " " + args[2] + " " + args[3]);
  EXPECT_EQ(blocked.status, 1);
  EXPECT_NE(blocked.err.find("Is a directory"), std::string::npos) << blocked.err;
  EXPECT_EQ(temporaries_in(dir_ / "shots"), std::vector<fs::path>{});
}

}  // namespace
