// The desktop icon: a pig face on a rounded green tile, at the sizes the freedesktop icon theme looks for.
#include "tools/assetgen/Icon.h"

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/art/Pig.h"

#include <filesystem>
#include <stdexcept>

namespace assetgen {

namespace {

// Draws a green rounded tile with a pig face on it and saves it as a PNG, once for each icon size.
// iconJobs only builds the list; directories and files are made when a job runs. A failed write is
// thrown as an exception, which runJobs turns into a message.
void writeIcon(const std::string& file, int size)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    inBox(cr, size, size, [&] {
        roundRect(cr, 4, 4, 92, 92, 18);
        fillVertical(cr, 4, 96, hex(0x9fe07a), hex(0x3f9a3a));
        strokeKeep(cr, hex(0x2d5f25), 3);
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, 12, 12);
        // With the shift of 12, a 100-unit drawing would span 12 to 88, inside the tile's 4 to 96.
        cairo_scale(cr, 0.76, 0.76);
        drawPigFace(cr, PigLook{});
        cairo_restore(cr);
    });
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    // The surface is released before the status is tested, so a failed write doesn't leak it.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + file);
}

} // namespace

std::vector<Job> iconJobs(const std::string& root)
{
    std::vector<Job> jobs;
    for (int size : {48, 128, 256}) {
        std::string dir = root + "/icons/" + std::to_string(size) + "x" + std::to_string(size);
        // The directory and size are copied into the job, because it runs after this loop's
        // variables are gone.
        jobs.push_back({"icon " + std::to_string(size), [dir, size] {
                            std::filesystem::create_directories(dir);
                            writeIcon(dir + "/grumbo.png", size);
                        }});
    }
    return jobs;
}

} // namespace assetgen
