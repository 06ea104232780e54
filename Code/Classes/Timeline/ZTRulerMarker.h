#pragma once

#include <QImage>
#include <QPointF>
#include <QVariant>

// A marker on a ruler: a location in the client's units, drawn as an image whose `imageOrigin` (from the
// image's left and bottom) sits on the location at the ruler's edge next to the client. The ruler owns its
// markers; clients keep plain pointers until they remove them through the ruler. The kind tells the client's
// callbacks which marker they are handed.
class ZTRulerMarker
{
public:
    enum class Kind
    {
        Time,
        End,
        KeyFrame,
        Other
    };

    ZTRulerMarker(Kind kind, double location, QImage image, QPointF imageOrigin);

    Kind kind() const { return mKind; }
    double markerLocation() const { return mLocation; }
    void setMarkerLocation(double location) { mLocation = location; }
    const QImage& image() const { return mImage; }
    void setImage(const QImage& image) { mImage = image; }
    QPointF imageOrigin() const { return mImageOrigin; }
    bool isMovable() const { return mMovable; }
    void setMovable(bool movable) { mMovable = movable; }
    bool isRemovable() const { return mRemovable; }
    void setRemovable(bool removable) { mRemovable = removable; }
    // Whatever the client attaches (the time marker's colour, a key frame's curve).
    const QVariant& representedObject() const { return mRepresentedObject; }
    void setRepresentedObject(const QVariant& object) { mRepresentedObject = object; }

    // The images the timeline and the curve window give their markers.
    static QImage timeMarkerImage();
    static QImage endMarkerImage();
    static QImage keyFrameMarkerImage();

private:
    Kind mKind;
    double mLocation;
    QImage mImage;
    QPointF mImageOrigin;
    bool mMovable = true;
    bool mRemovable = false;
    QVariant mRepresentedObject;
};
