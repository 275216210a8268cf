// Typing into the edit box being edited: text, edit keys, the input method's composition holding the keys back.
#include "host/EditBoxInput.h"

#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/Scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

class EditBoxInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::getInstance()->reset();
        scene = Scene::create();
        box = EditBox::create(Size(200, 30));
        box->setMaxLength(6);
        scene->addChild(box.get());
        Director::getInstance()->runWithScene(scene.get());
        Director::getInstance()->tick(0);
        box->beginEditing();
    }
    void TearDown() override
    {
        if (box->isEditing())
            box->endEditing(false);
        Director::getInstance()->reset();
    }

    RefPtr<Scene> scene;
    RefPtr<EditBox> box;
    EditBoxInput input;
};

TEST_F(EditBoxInputTest, TypedTextAndBackspaceEditTheBox)
{
    input.typed("猪猪");
    input.typed("ab");
    input.editKey(SDLK_BACKSPACE);
    EXPECT_EQ(box->getText(), "猪猪a");
    input.typed("cdefg"); // the box keeps its limit of six characters
    EXPECT_EQ(box->getText(), "猪猪acde");
}

TEST_F(EditBoxInputTest, ComposingHoldsTheEditKeysUntilTheTextArrives)
{
    input.typed("a");
    input.composing("zhu");
    input.editKey(SDLK_BACKSPACE); // edits the composition, not the box
    input.editKey(SDLK_RETURN);
    EXPECT_EQ(box->getText(), "a");
    EXPECT_TRUE(box->isEditing());
    input.typed("猪");
    EXPECT_EQ(box->getText(), "a猪");
    input.editKey(SDLK_RETURN);
    EXPECT_FALSE(box->isEditing());
    input.typed("x"); // nobody is editing now
    EXPECT_EQ(box->getText(), "a猪");
}

TEST_F(EditBoxInputTest, EscapeStopsEditingAndKeepsTheText)
{
    input.typed("ok");
    input.editKey(SDLK_ESCAPE);
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(box->getText(), "ok");
}
