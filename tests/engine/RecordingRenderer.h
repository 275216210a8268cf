// A renderer for tests: remembers every call the node tree makes, in order.
#pragma once

#include "engine/Renderer.h"

#include <string>
#include <vector>

// Stores calls in place of drawing them. The quads and polygons lists keep the details of those
// two kinds, while calls keeps the order across all kinds. The lists are emptied when a frame
// begins, not when it ends, so a test reads them after the frame.
struct RecordingRenderer : engine::Renderer {
    struct Quad {
        // A plain pointer that keeps no texture alive.
        engine::Texture* texture;
        engine::Rect src;
        // Copied, since the argument points into the caller's array.
        engine::Point corners[4];
        engine::Color4B tint;
        bool flipX;
    };
    struct Polygon {
        std::vector<engine::Point> points;
        engine::Color4B color;
    };
    std::vector<Quad> quads;
    std::vector<Polygon> polygons;
    std::vector<std::string> calls; // "quad", "fill", "segment", "text", "clip", "unclip" in order
    // Not reset by beginFrame, so an unmatched push or pop still shows in later frames.
    int clipDepth = 0;
    int deepestClip = 0;

    void beginFrame(engine::Color4B) override
    {
        quads.clear();
        polygons.clear();
        calls.clear();
        deepestClip = 0;
    }
    void endFrame() override { }
    void drawTexturedQuad(engine::Texture* t, const engine::Rect& src, bool, const engine::Point c[4],
                          engine::Color4B tint, bool flipX, bool) override
    {
        quads.push_back({t, src, {c[0], c[1], c[2], c[3]}, tint, flipX});
        calls.push_back("quad");
    }
    void fillPolygon(const engine::Point* p, int n, engine::Color4B color) override
    {
        polygons.push_back({std::vector<engine::Point>(p, p + n), color});
        calls.push_back("fill");
    }
    void drawSegment(engine::Point, engine::Point, float, engine::Color4B) override { calls.push_back("segment"); }
    void drawText(const engine::TextBlock&, const engine::AffineTransform&, engine::Color4B) override
    {
        calls.push_back("text");
    }
    void pushClip(const engine::Point*, int) override
    {
        calls.push_back("clip");
        // The depth is raised before the comparison: push, push, pop, push gives 1, 2, 1, 2 and a
        // deepest of 2.
        deepestClip = std::max(deepestClip, ++clipDepth);
    }
    void popClip() override
    {
        calls.push_back("unclip");
        --clipDepth;
    }
};
