// A strip across the screen that says progress was not saved, fading out by itself; it never blocks a touch.
#include "Classes/SaveNotice.h"

#include "Classes/GameColors.h"
#include "Classes/Translation.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

bool told = false;
int shown = 0;
// Above every popup a scene puts up.
const int kZNotice = 10000;

void showOn(engine::Scene* scene)
{
    engine::Size win = engine::Director::getInstance()->getWinSize();
    float s = win.width / 640;
    auto label = engine::Label::create(tr(SaveNotice::kText), "Helvetica-Bold", 28 * s);
    label->setColor(GameColors::kWarning);
    float height = label->getContentSize().height + 40 * s;
    auto strip = engine::LayerColor::create(engine::Color4B{255, 255, 255, 230}, win.width, height);
    // Across the top, over the scene's title rather than over the popup that says what did not happen.
    strip->setPosition(engine::Point(0, win.height - height - 10 * s));
    label->setPosition(engine::Point(win.width / 2, height / 2));
    strip->addChild(label.get());
    scene->addChild(strip.get(), kZNotice);
    strip->runAction(engine::Sequence::create(engine::DelayTime::create(3.0f), engine::FadeOut::create(0.5f),
                                              engine::RemoveSelf::create()));
}

} // namespace

const char* const SaveNotice::kText = trMark("进度无法保存。\n请确认手机的存储空间。");

void SaveNotice::tell()
{
    if (told)
        return;
    told = true;
    ++shown;
    engine::log("progress could not be saved; the player is told");
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        showOn(scene);
}

void SaveNotice::clear() { told = false; }

bool SaveNotice::isTold() { return told; }

int SaveNotice::shownCount() { return shown; }
