// Copy and paste of text: the window's system clipboard where there is one,
// and always a copy kept in the process, so headless runs and tests copy and
// paste too (between two runs only through the system clipboard).
#pragma once
#include <string>

namespace engine {

class Clipboard {
 public:
  /// Copies text; true when it also reached the system clipboard.
  static bool Set(const std::string& text);
  /// The system clipboard's text when there is one, else the last text Set here.
  static std::string Get();
  /// Forgets the kept copy (a new session starts with an empty clipboard).
  static void Clear();
};

}  // namespace engine
