// Temporary file paths unique to this test process: ctest runs tests in
// parallel, each in its own process, so a fixed path would be shared.
#pragma once
#include <string>

/// <temp>/kaveli-<pid>/<name>; the folder is made on first use, the name kept as given.
std::string UniqueTempPath(const std::string& name);
