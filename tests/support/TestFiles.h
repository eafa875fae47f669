// Reading back what a run wrote, and naming files on a shell command line.
#pragma once
#include <string>

/// The whole file, byte for byte; empty when it cannot be read.
std::string Slurp(const std::string& path);

/// s as one word of a shell command line, in single quotes.
std::string Quote(const std::string& s);
