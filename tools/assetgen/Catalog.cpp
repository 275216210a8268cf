// The names table: every picture the game asks for, its size in points, its sheet and how it is drawn.
#include "tools/assetgen/Catalog.h"

#include <cstdio>
#include <stdexcept>

namespace assetgen {

// Keeps the pictures in one list, found by exact name. The first call of catalog() passes an empty
// table through the add functions in turn, and later calls share the finished, constant one. A
// name added twice throws, so a lookup can never be ambiguous.
void Catalog::add(const std::string& name, int w, int h, const std::string& sheet, DrawFn draw)
{
    if (find(name))
        throw std::logic_error("picture listed twice: " + name);
    pictures_.push_back({name, w, h, sheet, std::move(draw)});
}

// The pointer leads into the list, so a later add may invalidate it.
const Picture* Catalog::find(const std::string& name) const
{
    for (const Picture& p : pictures_)
        if (p.name == name)
            return &p;
    return nullptr;
}

const std::vector<std::string>& sheetNames()
{
    static const std::vector<std::string> names = {
        "popup_frame.plist", "popup_parts.plist", "parts.plist",    "parts2.plist", "movie.plist",
        "items.plist",       "clear_items.plist", "sp_items.plist", "charas.plist", "pigfront.plist"};
    return names;
}

const Catalog& catalog()
{
    // Built once, even when threads call together. If an add function throws, the next call tries
    // again.
    static const Catalog table = [] {
        Catalog c;
        addBoardPictures(c);
        addPopupPictures(c);
        addParticleTextures(c);
        addHudPictures(c);
        addMoviePictures(c);
        addMenuPictures(c);
        addItemPictures(c);
        addScenePictures(c);
        addCollectionPictures(c);
        addCharacterPictures(c);
        return c;
    }();
    return table;
}

// The pattern must take exactly the ints given; text beyond 127 characters is cut.
std::string format(const char* pattern, int a)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a);
    return buf;
}

std::string format(const char* pattern, int a, int b)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

std::string format(const char* pattern, int a, int b, int c)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a, b, c);
    return buf;
}

} // namespace assetgen
