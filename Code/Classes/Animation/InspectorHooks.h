#pragma once

#include <QString>
#include <Qt>

#include <vector>

class ZTGLObject;

// What the model tells the inspector and asks of it. The inspector installs its own implementation; until
// then (and in tests) every notice is ignored and every question gets the answer of a program without an
// inspector. The defaults of the other view seams (SpriteTreeViews, PlaybackClockDisplays,
// CameraLightServices) pass their inspector notices on to these hooks.
class InspectorHooks
{
public:
    virtual ~InspectorHooks() = default;

    static InspectorHooks& current();
    // Installs hooks that outlive their use; nullptr goes back to the defaults.
    static void install(InspectorHooks* hooks);

    // Shows a timing value (frames) in the field of tag 1101 start, 1102 end or 1103 duration.
    virtual void SetTimingFieldTo(int /*tag*/, float /*frames*/) {}
    // A face's picture or movie was deleted: no image well keeps the focus (-1), and editing ends.
    virtual void SelectImageField(int /*face*/) {}
    virtual void EndEditing() {}
    // A sprite was made or went away while a value control may be held: its edit ends at once without
    // reading the sprites it held and records nothing; the control does nothing more until the next press.
    virtual void AbandonValueEdit() {}
    // The selection or the make-up of the selected sprite changed: every control is filled again.
    virtual void EnableOutlets() {}
    // The current frame or an animated value changed: the parameter controls follow.
    virtual void ActiveParameterOutlets_UpdateToCurrentTime() {}
    virtual void ActiveParameterOutlets_UpdateValues() {}
    // The parameter control of a tag shows the selected sprite's present value.
    virtual void SetCurrentValueToParameterOutletWithTag(int /*tag*/) {}
    // Whether the key-frame button of a parameter shows "on".
    virtual bool IsKeyFrameOnNow(int /*parameter*/) const { return false; }
    // A key-frame button of a parameter (or axis group) was clicked elsewhere (the curve window's rows): it
    // does what the inspector's button does with those modifier keys, on every selected sprite.
    virtual void AddKeyFrame(int /*tag*/, Qt::KeyboardModifiers /*modifiers*/) {}
    // A sprite was renamed: wherever the inspector shows it (the title, a link's field) it shows the name.
    virtual void SetSpriteNameInInspector(const QString& /*name*/) {}
    // A link of some object to a sprite was made, removed, restored or lost with its sprite: the link fields
    // follow.
    virtual void SpriteLinksChanged() {}
    // The user opened a script sprite: the inspector comes forward on its script pane.
    virtual void OpenScriptPane() {}

    // The stage pane: the animation duration (frames) and the time unit's name ("Ticks" or "Seconds"), which
    // the duration and timing fields then follow; and everything it shows of a document's stage once a
    // document was opened, made or closed.
    virtual void SetAnimationDurationField(int /*frames*/) {}
    virtual void SetMeasurementUnits(const QString& /*unit*/) {}
    virtual void ShowStageSettings() {}
    // The media options dialog of the selected sprite's song.
    virtual void MediaOptionsOpenWindow() {}

    // The camera pane's fields: the eye-target distance, and a viewport width (7004) or height (7005).
    virtual void SetCameraDistanceField(float /*distance*/) {}
    virtual void SetCameraViewportField(int /*tag*/, float /*pixels*/) {}
    // A path-node control (8000-8011) shows a value.
    virtual void SetPointSliderTo(int /*tag*/, float /*value*/) {}
    // The nodes or the node selection of a path changed: when it is the shown sprite's path, the node
    // controls are enabled for its selected node, show its values and say which node it is.
    virtual void ShowPathNodeSelection(const ZTGLObject* /*path*/) {}
    // The faces of the surfaces table's selected rows, ascending; and a face row's control of a surface
    // tag (1211-1213) showing a value.
    virtual std::vector<int> selectedSurfaceRows() const { return {}; }
    virtual void SetSurfaceRowValue(int /*face*/, int /*tag*/, float /*value*/) {}
    // Surfaces were appended: rows first to first + count - 1 become the table's selection.
    virtual void SelectSurfaceRows(int /*first*/, int /*count*/) {}
};
