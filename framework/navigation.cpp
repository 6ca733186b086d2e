/*
 * Answers lookups from one process-wide table of scene, player and popup functions. set_navigation
 * overwrites the whole table, so a factory put in earlier by replace_job is lost. Until entries
 * are filled, lookups give null and open_popup leaves the job untouched.
 */
#include "framework/navigation.h"

#include <string>

#include "engine/sprite.h"
#include "framework/job_scene.h"

namespace framework {
namespace {

Navigation& ways() {
  static Navigation navigation;
  return navigation;
}

JobEntry* entry(int n) {
  return n >= 1 && n <= kJobCount ? &ways().jobs[size_t(n - 1)] : nullptr;
}

}  // namespace

void set_navigation(const Navigation& navigation) {
  ways() = navigation;
}

SceneFactory selection_scene() {
  return ways().selection;
}

SceneFactory job_factory(int n) {
  JobEntry* e = entry(n);
  return e ? e->scene : nullptr;
}

SceneFactory replace_job(int n, SceneFactory factory) {
  JobEntry* e = entry(n);
  if (!e) return nullptr;
  SceneFactory old = e->scene;
  e->scene = factory;
  return old;
}

std::function<SceneFactory()> next_job_after(int n) {
  // Captures only the number, so the table is read at the call and a later replace_job counts;
  // after job 6, entry(7) gives null.
  return [n] { return job_factory(n + 1); };
}

PlayerFactory player_for(const std::string& label) {
  // An unfilled entry has a null label, which must not reach the string comparison.
  for (const JobEntry& e : ways().jobs)
    if (e.label && label == e.label) return e.player;
  return nullptr;
}

void open_popup(JobScene& job, PopupButtons buttons) {
  if (!ways().popup) return;
  job.popup = ways().popup(job, buttons);
  if (!job.popup || buttons != PopupButtons::JobsOwn) return;
  job.homeButton->set_z_order(job.popup->z_order() + 1);
  job.nextButton->set_z_order(job.popup->z_order() + 1);
}

bool shows_popup(const eng::Node& layer) {
  auto* job = dynamic_cast<const JobScene*>(&layer);
  return job && job->popup;
}

}  // namespace framework
