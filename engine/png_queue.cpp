/*
 * One mutex guards the queue, the counters and the failure lines, while one condition variable
 * serves all the waits: for room in add(), for work in run(), for idleness in finish(). Hence
 * every change is announced with notify_all, since notify_one could wake a thread whose condition
 * still does not hold.
 */
#include "engine/png_queue.h"

#include <utility>

namespace eng {

PngQueue::~PngQueue() {
  {
    // The lock must be let go before the joins, as run() needs it to finish its remaining jobs.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (auto& t : threads_) t.join();
}

std::shared_future<bool> PngQueue::write(std::filesystem::path file, Frame frame) {
  return add({std::move(file), std::move(frame), {}, {}});
}

std::shared_future<bool> PngQueue::write(std::filesystem::path file, std::function<Frame()> draw) {
  return add({std::move(file), {}, std::move(draw), {}});
}

std::shared_future<bool> PngQueue::add(Job job) {
  // Taken before the job is moved into the queue, after which its promise is out of reach.
  auto written = job.written.get_future().share();
  std::unique_lock lock(mutex_);
  if (threads_.size() < threads_wanted_) threads_.emplace_back([this] { run(); });
  changed_.wait(lock, [this] { return jobs_.size() < kMostPending; });
  jobs_.push_back(std::move(job));
  changed_.notify_all();
  return written;
}

std::vector<std::string> PngQueue::take_failures() {
  std::lock_guard lock(mutex_);
  return std::exchange(failures_, {});
}

std::vector<std::string> PngQueue::finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
  return std::exchange(failures_, {});
}

void PngQueue::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Whatever is queued is written before the thread stops.
    changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Counted under the same lock as the pop, so finish() cannot find the queue empty while this
    // job is unwritten.
    ++busy_;
    changed_.notify_all();
    lock.unlock();
    // The exchange frees whatever `draw` captured right after the call, before the slow encoding.
    if (job.draw) job.frame = std::exchange(job.draw, nullptr)();
    std::string error;
    bool ok = write_png_file(job.file, job.frame, error);
    lock.lock();
    if (!ok) failures_.push_back("cannot write " + job.file.string() + ": " + error);
    --busy_;
    // After the failure line is kept, so whoever sees the result can take it.
    job.written.set_value(ok);
    changed_.notify_all();
  }
}

}  // namespace eng
