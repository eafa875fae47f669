/*
 * Keeps textures in slots whose index is the id, with a key map for sharing and a free list for
 * reuse. Add fills a slot, Find shares it, and Release empties it once a counted entry has no
 * references left.
 */
#include "engine/TextureTable.h"

namespace engine {

TextureId TextureTable::Find(const std::string& key) {
  auto it = byKey_.find(key);
  if (it == byKey_.end()) return kNoTexture;
  Entry& e = entries_[it->second];
  if (e.counted) ++e.refs;
  return it->second;
}

TextureId TextureTable::Add(const std::string& key, void* handle, Vec2 size, bool counted) {
  TextureId id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = static_cast<TextureId>(entries_.size());
    entries_.emplace_back();
    live_.push_back(false);
  }
  entries_[id] = Entry{handle, size, key, counted, counted ? 1 : 0};
  live_[id] = true;
  if (!key.empty()) byKey_[key] = id;
  return id;
}

void* TextureTable::Release(TextureId id) {
  if (!Get(id)) return nullptr;
  Entry& e = entries_[id];
  // An uncounted entry is not freed here. A counted one with two references drops to one and still
  // returns nullptr.
  if (!e.counted || --e.refs > 0) return nullptr;
  // The handle and key are read before the entry is reset below.
  void* handle = e.handle;
  if (!e.key.empty()) byKey_.erase(e.key);
  e = Entry{};
  live_[id] = false;
  free_.push_back(id);
  return handle;
}

const TextureTable::Entry* TextureTable::Get(TextureId id) const {
  if (id < 0 || id >= static_cast<TextureId>(entries_.size()) || !live_[id]) return nullptr;
  return &entries_[id];
}

std::vector<void*> TextureTable::Handles() const {
  std::vector<void*> out;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (live_[i] && entries_[i].handle) out.push_back(entries_[i].handle);
  return out;
}

}  // namespace engine
