#pragma once

#include "SpriteTreeCommandFixture.h"

#include "Application/NewObjectCommands.h"
#include "Stage/StageCommands.h"

#include <memory>

// The sprite tree fixture with the New and Import commands made over it, as the program's menus reach them.
class NewObjectCommandFixture : public SpriteTreeCommandFixture
{
protected:
    void SetUp() override
    {
        SpriteTreeCommandFixture::SetUp();
        commands = std::make_unique<NewObjectCommands>(*tree, &stage);
    }

    void TearDown() override
    {
        commands.reset();
        SpriteTreeCommandFixture::TearDown();
    }

    StageCommands stage;
    std::unique_ptr<NewObjectCommands> commands;
};
