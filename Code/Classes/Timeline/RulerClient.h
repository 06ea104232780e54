#pragma once

#include <Qt>

class ZTRulerMarker;
class ZTSpritesRulerView;

// What a ruler asks and tells the view it measures. Locations are in the client's units (frames on a time
// ruler). Modifiers are those of the event; read them through the program's table (ModifierKeys).
class RulerClient
{
public:
    virtual ~RulerClient() = default;

    // A press on the ruler begins and its release ends it, whatever the press does in between (the
    // timeline pauses playback for the gesture).
    virtual void rulerViewMousePressed(ZTSpritesRulerView&) {}
    virtual void rulerViewMouseReleased(ZTSpritesRulerView&) {}
    // A press outside every marker.
    virtual void rulerViewHandleMouseDown(ZTSpritesRulerView&, double /*location*/, Qt::KeyboardModifiers) {}
    // A drag of the marker is about to begin; false keeps it in place.
    virtual bool rulerViewShouldMoveMarker(ZTSpritesRulerView&, ZTRulerMarker&) { return true; }
    // One step of the drag: answers the location the marker takes.
    virtual double rulerViewWillMoveMarkerToLocation(ZTSpritesRulerView&, ZTRulerMarker&, double location,
                                                     Qt::KeyboardModifiers)
    {
        return location;
    }
    // The drag ended after at least one step.
    virtual void rulerViewDidMoveMarker(ZTSpritesRulerView&, ZTRulerMarker&) {}
    // A removable marker was dragged off the ruler; true lets it go when the button is released.
    virtual bool rulerViewShouldRemoveMarker(ZTSpritesRulerView&, ZTRulerMarker&, Qt::KeyboardModifiers)
    {
        return false;
    }
    virtual void rulerViewWillRemoveMarker(ZTSpritesRulerView&, ZTRulerMarker&) {}
    // The marker left the ruler; it is destroyed when this returns.
    virtual void rulerViewDidRemoveMarker(ZTSpritesRulerView&, ZTRulerMarker&) {}
};
