#pragma once
// Writes PNG files on a thread of its own, in the order they are handed over, so that the
// one who hands them over does not wait for the encoding. Every file is complete once
// finish() has returned, or the queue is gone.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/png_file.h"

namespace eng {

class PngQueue {
 public:
  PngQueue() = default;
  ~PngQueue();
  PngQueue(const PngQueue&) = delete;
  PngQueue& operator=(const PngQueue&) = delete;

  // Waits while a few frames are still pending, so the queue holds little memory.
  void write(std::filesystem::path file, Frame frame);
  // One line for each file that could not be written since the last call.
  std::vector<std::string> take_failures();
  // Waits until every file handed over is written, then take_failures().
  std::vector<std::string> finish();

 private:
  static constexpr size_t kMostPending = 4;
  struct Job {
    std::filesystem::path file;
    Frame frame;
  };
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  bool busy_ = false;  // the thread is writing a job it has taken off the queue
  bool stopping_ = false;
  std::vector<std::string> failures_;
  std::thread thread_;  // started with the first file
};

}  // namespace eng
