// Where the local analytics logger and hit sender put their records: one JSON
// object per line in <data folder>/analytics.jsonl, appended and flushed line
// by line, never rewriting what earlier runs wrote. Runs that must not touch a
// profile keep the records in memory only. Either way this run's records are
// kept in order for the headless state file.
//
// A line:
//   {"time":"2026-12-24T09:05:03.250Z","frame":212,"channel":"analytics",
//    "type":"event","name":"LevelComplete_1","params":{"Play_Time":12.5,...}}
// time is UTC, frame the engine's frame count (0 with no engine). channel is
// "analytics" (the logger: type "event", "login", "user_property", "user_id")
// or "hits" (the hit sender: type "hit", "screen"). docs/headless.md lists
// every field.
#pragma once
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class AnalyticsJournal {
 public:
  using Json = nlohmann::ordered_json;
  /// The file's name inside the data folder.
  static constexpr const char* kFileName = "analytics.jsonl";

  /// The journal the local backends write to.
  static AnalyticsJournal& Current();

  /// Appends to this file from now on (opened at the first record); forgets this run's records.
  void UseFile(const std::string& path);
  /// Keeps records in memory only; forgets this run's records.
  void UseMemory();
  /// The file in use; empty in memory.
  const std::string& Path() const { return path_; }

  /// Whether a record can be written now: the file opens for appending (always
  /// true in memory). This is the logger's start-up check.
  bool CanWrite();
  /// Adds time and frame in front of record's own fields and writes it as one line.
  void Append(const Json& record);
  /// This run's records, in order.
  const std::vector<Json>& Records() const { return records_; }

 private:
  bool OpenForAppend();
  std::string path_;
  std::ofstream out_;
  std::string problem_;  // why the path cannot be used, when it is not a plain file
  bool warned_ = false;
  std::vector<Json> records_;
};
