#pragma once

#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"

#include "Animation/OVUndo.h"
#include "Animation/SpriteTreeObjectServices.h"
#include "Animation/ZTSprites.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/ObjectServices.h"
#include "Platform/Undo/UndoManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// An empty document's sprite tree with its undo and object services installed as the program has them, a
// folder for the files a command reads, and alerts that the test answers. A fixture that adds commands over
// the tree makes them after this SetUp and drops them before this TearDown.
class SpriteTreeCommandFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AnimatableParameterTable::MakeDefaulParameterList();
        gPlayBackTime = 0;
        gSpritesSelectedSprite = nullptr;
        tree = std::make_unique<ZTSprites>();
        gSpritesObj = tree.get();
        undo = std::make_unique<OVUndo>(undoManager, *tree);
        gUndoObj = undo.get();
        services = std::make_unique<SpriteTreeObjectServices>(*tree);
        ObjectServices::install(services.get());
        ASSERT_TRUE(tree->LoadSpritesDict(Dict{{"checkBoxEnabled", true}, {"onOff", true}}));
    }

    void TearDown() override
    {
        ObjectServices::install(nullptr);
        undo.reset();
        tree.reset();
        gSpritesObj = nullptr;
        gUndoObj = nullptr;
    }

    // A file of the folder, its own folders made.
    QString write(const QString& name, const QByteArray& bytes = "x")
    {
        const QString path = folder.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    int itemCount() const { return int(tree->GetSpritesDict().getArray("subItems").size()); }

    QTemporaryDir folder;
    ScriptedAlertService alerts;
    ScopedAlertService scopedAlerts{alerts};
    UndoManager undoManager;
    std::unique_ptr<ZTSprites> tree;
    std::unique_ptr<OVUndo> undo;
    std::unique_ptr<SpriteTreeObjectServices> services;
};
