// Temporary file paths unique to this test process: ctest runs tests in
// parallel, each in its own process, so a fixed path would be shared.
#pragma once
#include <string>

/// <temp>/kaveli-<pid>/<name>; the folder is made afresh on first use (whatever an
/// earlier process with the same id left there goes), the name kept as given.
std::string UniqueTempPath(const std::string& name);
