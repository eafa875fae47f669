/*
 * Keeps analytics records in memory and, when a path is set, also appends each to that file as a
 * JSON line. UseFile only stores the path; the first Append or CanWrite opens the file, which then
 * stays open between records. A failed write closes the stream, so the next record tries to open
 * it again.
 */
#include "services/AnalyticsJournal.h"

#include "engine/Engine.h"
#include "engine/FileKind.h"
#include "engine/Log.h"
#include "services/ServiceClock.h"
#include "services/ServiceRun.h"

AnalyticsJournal& AnalyticsJournal::Current() {
  std::unique_ptr<AnalyticsJournal>& journal = ServiceRun::Current().journal;
  if (!journal) journal = std::make_unique<AnalyticsJournal>();
  return *journal;
}

void AnalyticsJournal::UseFile(const std::string& path) {
  out_.close();
  // Closing a stream that is not open sets its fail bit, so the state is cleared afterwards.
  out_.clear();
  path_ = path;
  warned_ = false;
  records_.clear();
}

void AnalyticsJournal::UseMemory() { UseFile(""); }

bool AnalyticsJournal::OpenForAppend() {
  if (out_.is_open()) return static_cast<bool>(out_);
  // A named pipe would block the open (and the read below) until another program came along.
  problem_ = engine::NotAPlainFile(path_);
  if (!problem_.empty()) return false;
  // A line cut short by an earlier crash is closed first, so no record is glued to it.
  bool needsNewline = false;
  {
    std::ifstream in(path_, std::ios::binary | std::ios::ate);
    // Opened at the end, the stream's position is the file size; a missing or empty file needs no
    // newline.
    if (in && in.tellg() > 0) {
      in.seekg(-1, std::ios::end);
      needsNewline = in.get() != '\n';
    }
  }
  out_.clear();
  out_.open(path_, std::ios::binary | std::ios::app);
  if (out_ && needsNewline) out_ << '\n' << std::flush;
  return static_cast<bool>(out_);
}

bool AnalyticsJournal::CanWrite() {
  if (path_.empty()) return true;
  bool ok = OpenForAppend();
  if (!ok) out_.close();
  return ok;
}

void AnalyticsJournal::Append(const Json& record) {
  Json line;
  line["time"] = ServiceClock::Iso(ServiceClock::NowMs());
  engine::Engine* e = engine::Engine::Current();
  line["frame"] = e ? e->FrameCount() : 0;
  // A record field named time or frame replaces the value set above but keeps its place in front.
  for (auto it = record.begin(); it != record.end(); ++it) line[it.key()] = it.value();
  records_.push_back(line);
  if (path_.empty()) return;
  if (OpenForAppend()) {
    // The replace handler substitutes invalid UTF-8, where the default one would throw.
    out_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
    if (out_) return;
  }
  out_.close();
  if (!warned_)
    engine::Log::Warning("Analytics: " + path_ + " cannot be written" + (problem_.empty() ? "" : " (" + problem_ + ")") +
                         "; records are kept for this run only");
  warned_ = true;
}
