// Frame animations.
#include "engine/Animation.h"

#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Plays a list of sprite frames over time. Animation holds the frames, the delay per frame and the
// loop count, while Animate is the action that shows them on a sprite. Animate takes its duration
// from the animation at creation, so frames, delay and loops should be set before that. On each
// update it turns progress into a frame index and changes the sprite only when the index differs
// from the last one. On a node that is not a Sprite it runs its time without effect.
Animation::Animation() = default;
Animation::~Animation() = default;

RefPtr<Animation> Animation::create() { return RefPtr<Animation>(new Animation); }

RefPtr<Animation> Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay,
                                                    unsigned loops)
{
    RefPtr<Animation> a = create();
    for (SpriteFrame* f : frames)
        a->addSpriteFrame(f);
    a->delay_ = delay;
    a->loops_ = loops;
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    if (frame)
        frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithName(const std::string& name)
{
    addSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(name));
}

// 4 frames at 0.1 s with 2 loops last 0.8 s.
float Animation::getDuration() const { return delay_ * static_cast<float>(frames_.size() * loops_); }

Animate::Animate(Animation* animation) : ActionInterval(animation->getDuration()), animation_(animation) { }

Animate::~Animate() = default;

RefPtr<Animate> Animate::create(Animation* animation)
{
    // Checked here because the constructor reads the duration through the pointer.
    return animation ? RefPtr<Animate>(new Animate(animation)) : nullptr;
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    originalFrame_ = sprite ? sprite->displayFrame() : nullptr;
    // No index equals -1, so the first update always sets a frame, also on a rerun.
    lastIndex_ = -1;
}

void Animate::stop()
{
    // The frame is restored before the base call, while the target is still set.
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite && animation_->getRestoreOriginalFrame() && originalFrame_)
        sprite->setDisplayFrame(originalFrame_.get());
    ActionInterval::stop();
}

void Animate::update(float t)
{
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty())
        return;
    size_t n = frames.size();
    // At least one loop, so `total - 1` below cannot wrap round.
    size_t total = n * std::max(1u, animation_->getLoops());
    // The last frame stays up at the end rather than wrapping round to the first.
    size_t step = std::min(total - 1, static_cast<size_t>(std::floor(t * static_cast<float>(total))));
    // With 4 frames and 2 loops, t 0.6 gives step 4, the first frame again; t 1 is capped at step
    // 7, the last frame.
    int index = static_cast<int>(step % n);
    if (index != lastIndex_) {
        sprite->setDisplayFrame(frames[static_cast<size_t>(index)].get());
        lastIndex_ = index;
    }
}

} // namespace engine
