// Renders pictures at one scale and writes them as sprite sheets (.png + .plist) or standalone PNG files.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct Picture;
struct PackResult;

// The sheet's property list: frames in pixels, format 2, texture file name and size.
std::string sheetPlist(const PackResult& packed, const std::string& textureFile);
// Draws `pictures` at `scale` pixels per point into one sheet `dir/<sheet>.png` with its `.plist`, with their
// captions in `language`. A translated sheet is written only when some picture of it has words.
void writeSheet(const std::string& dir, const std::string& sheet, const std::vector<const Picture*>& pictures,
                int scale, const std::string& language);
// Draws one picture at `scale` into `dir/<name>`, likewise.
void writeStandalone(const std::string& dir, const Picture& picture, int scale, const std::string& language);
// The texture file of a sheet: "parts.plist" -> "parts.png".
std::string textureFileOf(const std::string& sheet);

} // namespace assetgen
