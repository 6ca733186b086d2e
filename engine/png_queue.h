#pragma once
// Writes PNG files on threads of its own, started in the order they are handed over, so that
// the one who hands them over does not wait for the drawing or the encoding. Every file is
// complete once finish() has returned, or the queue is gone.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/png_file.h"

namespace eng {

class PngQueue {
 public:
  // Up to `threads` files are written side by side.
  explicit PngQueue(size_t threads = 1) : threads_wanted_(threads) {}
  ~PngQueue();
  PngQueue(const PngQueue&) = delete;
  PngQueue& operator=(const PngQueue&) = delete;

  // Waits while a few frames are still pending, so the queue holds little memory. The result
  // is ready once the file is whole (true) or has failed (false, its line kept for
  // take_failures).
  std::shared_future<bool> write(std::filesystem::path file, Frame frame);
  // The same, with the frame made by `draw` on the thread that writes it.
  std::shared_future<bool> write(std::filesystem::path file, std::function<Frame()> draw);
  // One line for each file that could not be written since the last call.
  std::vector<std::string> take_failures();
  // Waits until every file handed over is written, then take_failures().
  std::vector<std::string> finish();

 private:
  static constexpr size_t kMostPending = 4;
  struct Job {
    std::filesystem::path file;
    Frame frame;
    std::function<Frame()> draw;
    std::promise<bool> written;
  };
  std::shared_future<bool> add(Job job);
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  size_t busy_ = 0;  // threads writing a job they have taken off the queue
  bool stopping_ = false;
  std::vector<std::string> failures_;
  size_t threads_wanted_;
  std::vector<std::thread> threads_;  // started with the first files
};

}  // namespace eng
