// Plays nothing; the engine still keeps every voice's position from the frame time.
#include "engine/AudioBackend.h"

namespace engine {

namespace {
class NullAudioBackend final : public AudioBackend {
 public:
  bool IsNull() const override { return true; }
  bool Load(int, const std::string&, bool, std::string&) override { return true; }
  int Play(int, float, float, bool, double) override { return ++next_; }
  void SetVolume(int, float) override {}
  void Stop(int) override {}
  void Pause(bool) override {}

 private:
  int next_ = 0;
};
}  // namespace

std::unique_ptr<AudioBackend> CreateNullAudioBackend() { return std::make_unique<NullAudioBackend>(); }

}  // namespace engine
