// The picture-story movies: the opening (1) and the two endings (2, 3).
#pragma once

#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
}

class MovieScene : public engine::Layer {
public:
    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up.
    static engine::RefPtr<MovieScene> create();
    bool init() override;
    // Builds and starts the movie.
    virtual void showMovie(int movie);
    // The movie shown (0 before showMovie).
    int getMovie() const { return m_movie; }

private:
    int m_movie = 0;
};
