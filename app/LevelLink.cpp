#include "app/LevelLink.h"

#include "levels/ShareCode.h"

std::string LevelCodeOfLink(const std::string& fragment) {
  // Longer than any code: not looked at further (the decoder would refuse it anyway).
  if (fragment.size() > kMaxShareCodeChars + 64) return {};
  std::string f = !fragment.empty() && fragment[0] == '#' ? fragment.substr(1) : fragment;
  size_t at = 0;
  while (at <= f.size()) {
    size_t end = f.find('&', at);
    if (end == std::string::npos) end = f.size();
    std::string part = f.substr(at, end - at);
    if (part.rfind("level=", 0) == 0) return part.substr(6);
    at = end + 1;
  }
  return {};
}
