// The picture-story movies: the opening (1) and the two endings (2, 3).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class LayerColor;
class Node;
class Scene;
class Sprite;
} // namespace engine

class MovieScene : public engine::Layer {
public:
    static constexpr int kTagBackground = 1;
    static constexpr int kTagBlackLayer = 2;
    static constexpr int kTagSkipMenu = 3;
    static constexpr int kTagPlane = 4;
    static constexpr int kTagTitleDrop = 5; // "向世界!!" of ending 2
    static constexpr int kTagRibbon = 6;    // the ribbon of ending 3
    static constexpr int kTagPicture = 10;  // + 0, 1, 2
    static constexpr int kTagLine = 100;    // + the line's place in the crawl
    static constexpr int kTagSkipButton = 2;

    // Seconds between the starts of two crawl lines, and a line's rise.
    static constexpr float kLineInterval = 0.7f;
    static constexpr float kLineRise = 15.0f;

    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up.
    static engine::RefPtr<MovieScene> create();
    bool init() override;
    // Builds and starts the movie.
    virtual void showMovie(int movie);
    // The skip button.
    void menuBtnCB(engine::Ref* sender);
    // The crawl is over or skipped: the opening leaves for the title menu, an ending starts its close.
    void startMenu(float dt);
    // The close of an ending: the crawl goes, the picture behind shows, the plane flies.
    void messageEnd(engine::Node* node);
    // The plane has flown: the title menu.
    void endingEnd(engine::Node* plane);

    // The movie shown (0 before showMovie).
    int getMovie() const { return m_movie; }
    // The crawl lines of a movie, blanks as empty texts, read from the asset "movies.txt".
    static std::vector<std::string> crawlLines(int movie);
    // Where the lines turn pink; past the end for a movie without pink lines.
    static size_t pinkFrom(int movie);

private:
    // A point of the window in the background's space.
    engine::Point onBackground(const engine::Point& window) const;
    void addCrawl();
    void addPictures();
    void leaveForTitleMenu();

    engine::Sprite* m_background = nullptr;
    engine::LayerColor* m_blackLayer = nullptr;
    engine::Size m_winSize;
    float m_scale = 1;
    int m_movie = 0;
    bool m_menuStarted = false;
    bool m_left = false;
};
