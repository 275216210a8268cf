// The movie crawl texts: read from their source form, written in the form the game reads.
#pragma once

#include <map>
#include <string>
#include <vector>

// Crawl lines of each movie by movie number; an empty text is a blank spacer line.
using MovieTexts = std::map<int, std::vector<std::string>>;

// Parses the source: "[n]" starts movie n, "-" alone is a blank spacer, "#" starts a comment line,
// empty lines are ignored, anything else is one crawl line. On a fault, error says where and why.
bool parseMovieSource(const std::string& source, MovieTexts& movies, std::string& error);

// The game's form: one "n<TAB>text" line per crawl line, in crawl order (text empty for a spacer).
std::string formatMovieTexts(const MovieTexts& movies);

// Reads the game's form back; false on a malformed line.
bool parseMovieTexts(const std::string& text, MovieTexts& movies);
