// Bookkeeping shared by the drawing backends: texture ids, sizes, the cache keys
// that make equal requests share a texture, and text reference counts.
// Private to engine/; the backend owns whatever `handle` points at.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/RenderBackend.h"

namespace engine {

/// Ids handed out by a backend, with what each one is.
class TextureTable {
 public:
  struct Entry {
    void* handle = nullptr;
    Vec2 size;
    std::string key;
    bool counted = false;  // text: freed when the last reference goes
    int refs = 0;
  };

  /// The cached id for `key`, or kNoTexture. A counted entry gains a reference.
  TextureId Find(const std::string& key);
  /// Registers a texture under `key` (one reference if counted); freed ids are reused.
  /// An empty key names nothing: the caller keeps its own lookup (shapes, images).
  TextureId Add(const std::string& key, void* handle, Vec2 size, bool counted);
  /// Drops one reference of a counted entry. Returns the handle to free when the
  /// last reference went (the id is then free), else nullptr.
  void* Release(TextureId id);
  /// nullptr for kNoTexture, unknown or freed ids.
  const Entry* Get(TextureId id) const;
  /// Every live entry's handle, for the backend's destructor.
  std::vector<void*> Handles() const;

 private:
  std::vector<Entry> entries_;
  std::vector<bool> live_;
  std::vector<TextureId> free_;
  std::unordered_map<std::string, TextureId> byKey_;
};

}  // namespace engine
