/*
 * Turns the file type from a status call into a reason for refusal, without opening the path.
 */
#include "engine/FileKind.h"

#include <filesystem>
#include <system_error>

namespace engine {

std::string NotAPlainFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  // Tested before ec, since a missing path may set ec too and must still pass as usable.
  if (st.type() == fs::file_type::not_found) return "";
  if (ec) return ec.message();
  switch (st.type()) {
    case fs::file_type::regular: return "";
    case fs::file_type::directory: return "it is a folder, not a file";
    case fs::file_type::fifo: return "it is a named pipe, not a file";
    case fs::file_type::socket: return "it is a socket, not a file";
    case fs::file_type::block:
    case fs::file_type::character: return "it is a device, not a file";
    default: return "it is not a regular file";
  }
}

}  // namespace engine
