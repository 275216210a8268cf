// The designer's gallery: every picture of every generated sheet with its name, in a grid that scrolls.
#pragma once

#include "engine/Layer.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class ParticleSystem;
class Scene;
} // namespace engine

class GalleryScene : public engine::Layer {
public:
    // One picture to show: its sheet ("file" for a standalone picture) and its name.
    struct Entry {
        std::string sheet;
        std::string name;
    };

    // Reads the listing (lines "<sheet> <frame>" or "file <name>"; "particle <name>" for an effect, "sound
    // <name>" for a sound); malformed lines are skipped.
    static std::vector<Entry> parseListing(const std::string& text);
    // The particle effects of the asset folder: its property lists that are not sheets of the listing.
    static std::vector<std::string> particleFiles(const std::vector<Entry>& entries);
    // The music and sound files under the asset root.
    static std::vector<std::string> soundFiles();
    // A scene showing the listing "gallery.txt" of the asset root, then the particle effects and the sounds.
    static engine::RefPtr<engine::Scene> scene();
    // A gallery of the given pictures (sheets are loaded as needed).
    static engine::RefPtr<GalleryScene> create(const std::vector<Entry>& entries);

    // Moves the grid by `dy` points (positive shows what lies further down), kept within the content.
    void scrollBy(float dy);
    // How far the grid is scrolled, in points from the top.
    float getScroll() const { return scroll_; }
    // How far it can scroll.
    float getMaxScroll() const;
    // Pictures that were listed but could not be found.
    const std::vector<std::string>& getMissing() const { return missing_; }
    // How many pictures are shown.
    size_t getShownCount() const { return shown_; }

    // The sound a tap played last (empty before any).
    const std::string& getLastPlayed() const { return lastPlayed_; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

private:
    bool initWithEntries(const std::vector<Entry>& entries);
    void addHeader(const std::string& text);
    void addPicture(const Entry& entry);
    void addEffect(engine::Node* cell, const Entry& entry, float cellWidth);
    void addSound(engine::Node* cell, const Entry& entry, float cellWidth);
    void placeCell(engine::Node* cell);
    static std::string headerFor(const std::string& sheet);
    void replayEffects(float dt);
    void placeGrid();
    void showRowsInView();

    engine::RefPtr<engine::Node> content_;
    std::vector<engine::Node*> cells_;
    std::vector<engine::ParticleSystem*> effects_;
    std::vector<std::pair<engine::Node*, std::string>> sounds_; // play button, sound file
    std::string lastPlayed_;
    std::vector<float> cellTops_;
    float contentHeight_ = 0;
    float cursorY_ = 0; // top of the next row, in points below the content's top
    int column_ = 0;
    float scroll_ = 0;
    size_t shown_ = 0;
    std::vector<std::string> missing_;
};
