/*
 * Gives inspector tests a document tree, an undo manager and a ZTInspector wired together, plus
 * builders for items and senders of synthetic events. Tests usually call load() with dictionaries
 * from item() or cube(), then select(), then find a widget with control() and act on it. The
 * events go through QCoreApplication::sendEvent(), so a handler has finished when the helper
 * returns. The undo manager, the clock and the ruler units are globals shared with the program, so
 * a derived SetUp() or TearDown() must call the one here.
 */
#pragma once

#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteLinkData.h"
#include "Animation/SpriteSelection.h"
#include "DocumentTreeFixture.h"
#include "Inspector/GeometryPane.h"
#include "Inspector/InspectorWindow.h"
#include "Inspector/OVSlider.h"
#include "Inspector/SpriteLinkField.h"
#include "Inspector/ZTInspector.h"
#include "Inspector/ZTInspectorField.h"
#include "Objects/CastKind.h"
#include "Objects/InspectorTag.h"
#include "Platform/Undo/UndoManager.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <initializer_list>
#include <memory>
#include <utility>

// A document of real objects shown by a real inspector, with the program's default locks and the clock at
// frame 0. The inspector's window is not shown unless a test shows it.
class InspectorFixture : public DocumentTreeFixture
{
protected:
    // The undo global is set and the preferences are filled before the inspector is built, since
    // it receives a pointer to them and InitVariables() reads them.
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        gUndoManager = &undoManager;
        gSpriteRulerUnits = 0;
        preferences = Dict{{"LockSizeX", true},
                           {"LockSizeY", true},
                           {"LockSizeZ", true},
                           {"LockSizeCamera", true},
                           {"LockPathControlPoints", true}};
        inspector = std::make_unique<ZTInspector>(&preferences);
        inspector->InitVariables(preferences);
    }
    void TearDown() override
    {
        // The inspector goes first, while the undo manager and the document tree it shows still
        // exist. The global is cleared next so that it does not outlive the manager it points to.
        inspector.reset();
        gUndoManager = nullptr;
        DocumentTreeFixture::TearDown();
    }

    // Constant values by parameter index.
    static Dict timeDict(std::initializer_list<std::pair<int, float>> values)
    {
        Dict dict;
        // The index is turned into the key used in sprite dictionaries. If an index is listed
        // twice, set() is called twice for the same key.
        for (const auto& [axis, value] : values)
            dict.set(AnimatableParameterTable::TimeKeyFromIndex(axis), value);
        return dict;
    }
    // With the defaults the sprite has no time values and runs from 0 for 100.
    static Dict item(const QString& name, int kind, const char* className, Dict values = {}, int start = 0,
                     int duration = 100)
    {
        return SpriteFixtures::spriteItem(
            name, kind, SpriteFixtures::spriteDict(className, start, duration, std::move(values)));
    }
    // A cube of size 100 on each axis (6 to 8) with its anchors at 50 (12 to 14); x goes to index
    // 0.
    static Dict cube(const QString& name, float x = 0, int start = 0, int duration = 100)
    {
        return item(name, kCastKindCube, "ZTGLCube",
                    timeDict({{0, x}, {6, 100}, {7, 100}, {8, 100}, {12, 50}, {13, 50}, {14, 50}, {15, 100}}),
                    start, duration);
    }
    // A real drop of the data on the field; answers whether the field took it.
    static bool dropOn(SpriteLinkField* field, const QByteArray& data)
    {
        // The events keep a plain pointer to this data, so it must live until both have been sent.
        QMimeData mime;
        mime.setData(SpriteLinkData::mimeType(), data);
        const QPointF at(5, 5);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(field, &enter);
        // A refused enter ends the drag, as in a real one, where no drop follows. Otherwise the
        // field must be highlighted between enter and drop, and plain again after it.
        if (!enter.isAccepted())
            return false;
        EXPECT_TRUE(field->highlighted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(field, &drop);
        EXPECT_FALSE(field->highlighted());
        return drop.isAccepted();
    }
    // The order of the positions is kept, and it matters: the tests expect the first unlocked
    // sprite to be the one shown.
    void select(std::initializer_list<std::initializer_list<int>> positions)
    {
        std::vector<ZTTreeNode*> nodes;
        for (auto position : positions)
            nodes.push_back(node(position));
        tree->selection().SelectNodes(nodes);
    }

    // Looks through the geometry pane's sliders and gives null when none has the tag. Controls of
    // other panes have to be asked from those panes.
    OVSlider* control(int tag) const
    {
        for (OVSlider* slider : inspector->geometryPane().controls()) {
            if (slider->tag() == tag)
                return slider;
        }
        return nullptr;
    }

    // Mouse events straight to a control (x in its own points).
    static void mouse(OVSlider* slider, QEvent::Type type, double x, Qt::KeyboardModifiers modifiers = {})
    {
        const QPointF at(x, 10);
        // Qt reports a move with no causing button but the left one held, and a release with left
        // as the cause and nothing held any more. A press has left in both places.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, slider->mapToGlobal(at), button, buttons, modifiers);
        QCoreApplication::sendEvent(slider, &event);
    }
    static void drag(OVSlider* slider, double by, Qt::KeyboardModifiers modifiers = {})
    {
        mouse(slider, QEvent::MouseButtonPress, 40, modifiers);
        // The first move stays at the press point, so the whole distance comes from the second: by
        // = -12 goes from x 40 to x 28.
        mouse(slider, QEvent::MouseMove, 40, modifiers);
        mouse(slider, QEvent::MouseMove, 40 + by, modifiers);
        mouse(slider, QEvent::MouseButtonRelease, 40 + by, modifiers);
    }

    // Declared before the inspector, which holds a pointer to it, so that it is destroyed after
    // the inspector.
    Dict preferences;
    std::unique_ptr<ZTInspector> inspector;
};
