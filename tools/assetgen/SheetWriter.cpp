// Renders pictures at one scale and writes them as sprite sheets (.png + .plist) or standalone PNG files.
#include "tools/assetgen/SheetWriter.h"

#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Packer.h"
#include "tools/assetgen/PngFile.h"
#include "tools/assetgen/Words.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {

// Renders pictures at one scale and language, either packed into a sheet with its property list or
// one to a file. Both writers follow the same order: select the language and clear the word log,
// draw, check for missing words, decide whether the result is worth keeping, then save. The log is
// filled by drawing, so the checks can't come earlier. Errors are thrown with the picture, sheet
// or path in the message.
void drawInto(cairo_t* cr, const Picture& p, int x, int y, int scale)
{
    // Given in device pixels, as fitInsidePicture expects; it has to be set for each picture
    // before its captions are drawn.
    setDrawingArea({double(x), double(y), double(p.width * scale), double(p.height * scale)});
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The clip is set before scaling, so it is in pixels. It keeps a picture that draws past its
    // bounds from marking its neighbours on the sheet.
    cairo_rectangle(cr, 0, 0, p.width * scale, p.height * scale);
    cairo_clip(cr);
    cairo_scale(cr, scale, scale);
    p.draw(cr, p.width, p.height);
    cairo_restore(cr);
    // A cairo context keeps its first error and ignores later drawing, so testing after each
    // picture names the one that caused it.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("drawing failed for " + p.name + ": " + cairo_status_to_string(cairo_status(cr)));
}

cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Cairo's PNG with its rows unfiltered: the game decodes it faster at the same size.
void savePng(cairo_surface_t* surface, const std::string& path)
{
    // Finishes pending drawing before the surface's pixels are read.
    cairo_surface_flush(surface);
    std::string png;
    if (cairo_surface_write_to_png_stream(surface, appendPng, &png) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot encode " + path);
    std::ofstream out(path, std::ios::binary);
    out << unfilteredPng(png);
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void saveText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// Starts drawing in a language with an empty word log.
void beginLanguage(const std::string& language)
{
    drawInLanguage(language);
    // Words logged by an earlier picture or sheet would otherwise count towards this one.
    clearWordLog();
}

// In a translation, a caption without its words would show Chinese: the run fails instead.
void checkWords(const std::string& what)
{
    if (untranslatedWords().empty())
        return;
    // All missing captions are collected into one message, so a single run shows everything to
    // translate for this output.
    std::string words;
    for (const std::string& w : untranslatedWords())
        words += " '" + w + "'";
    throw std::runtime_error(what + ": no " + drawingLanguage() + " words for" + words);
}

// Whether a translation's drawing is worth a file: only pictures with words differ from the Chinese ones, which
// the game falls back to. A file of an earlier run that has no words any more is taken away.
bool keepTranslation(const std::string& language, const std::vector<std::string>& paths)
{
    // The first language is the fallback and is always kept, with words or without.
    if (language == pictureLanguages().front() || drewTranslatedWords())
        return true;
    for (const std::string& path : paths)
        std::remove(path.c_str());
    return false;
}

// Writes position and size as nested braces: 2, 2, 40, 30 becomes {{2,2},{40,30}}.
std::string rect(int x, int y, int w, int h)
{
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) +
        "}}";
}

} // namespace

// Replaces the last extension, so "parts.plist" gives "parts.png"; a name without a dot just gains
// ".png".
std::string textureFileOf(const std::string& sheet) { return sheet.substr(0, sheet.rfind('.')) + ".png"; }

// Frames are stored whole, neither trimmed nor rotated, so the offset is zero and the source size
// equals the frame size.
std::string sheetPlist(const PackResult& packed, const std::string& textureFile)
{
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const PackItem& it : packed.items) {
        o << "        <key>" << it.name << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>" << rect(it.x, it.y, it.w, it.h) << "</string>\n"
          << "            <key>offset</key>\n            <string>{0,0}</string>\n"
          << "            <key>rotated</key>\n            <false/>\n"
          << "            <key>sourceColorRect</key>\n            <string>" << rect(0, 0, it.w, it.h) << "</string>\n"
          << "            <key>sourceSize</key>\n            <string>{" << it.w << "," << it.h << "}</string>\n"
          << "        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << textureFile << "</string>\n"
      << "        <key>size</key>\n        <string>{" << packed.width << "," << packed.height << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << textureFile << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

void writeSheet(const std::string& dir, const std::string& sheet, const std::vector<const Picture*>& pictures,
                int scale, const std::string& language)
{
    beginLanguage(language);
    std::vector<PackItem> items;
    for (const Picture* p : pictures)
        items.push_back({p->name, p->width * scale, p->height * scale});
    // The packer keeps the order of its input, which lets the drawing loop pair pictures[i] with
    // items[i]. With no pictures it returns 64 by 4, just the padding, so an empty sheet still has
    // a valid texture.
    PackResult packed = pack(items);
    // A new image surface is fully transparent, and so the padding between frames stays clear.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, packed.width, packed.height);
    cairo_t* cr = cairo_create(surface);
    for (size_t i = 0; i < pictures.size(); ++i)
        drawInto(cr, *pictures[i], packed.items[i].x, packed.items[i].y, scale);
    cairo_destroy(cr);
    checkWords(sheet);
    std::string texture = textureFileOf(sheet);
    // Both paths are passed, so a stale texture and its property list disappear together.
    if (!keepTranslation(language, {dir + "/" + texture, dir + "/" + sheet})) {
        cairo_surface_destroy(surface);
        return;
    }
    savePng(surface, dir + "/" + texture);
    cairo_surface_destroy(surface);
    saveText(dir + "/" + sheet, sheetPlist(packed, texture));
}

void writeStandalone(const std::string& dir, const Picture& picture, int scale, const std::string& language)
{
    beginLanguage(language);
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width * scale, picture.height * scale);
    cairo_t* cr = cairo_create(surface);
    // The surface is exactly the picture's size, so it is drawn at the origin with no padding.
    drawInto(cr, picture, 0, 0, scale);
    cairo_destroy(cr);
    checkWords(picture.name);
    if (!keepTranslation(language, {dir + "/" + picture.name})) {
        cairo_surface_destroy(surface);
        return;
    }
    savePng(surface, dir + "/" + picture.name);
    cairo_surface_destroy(surface);
}

} // namespace assetgen
