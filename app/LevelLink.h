// A level shared as a link: the browser page's address ends in
// "#level=CODE" (other "&key=value" parts beside it are left alone).
#pragma once
#include <string>

/// The share code of a link's fragment ("#level=CODE&..."), or empty when it names none.
std::string LevelCodeOfLink(const std::string& fragment);
