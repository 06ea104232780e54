#pragma once

#include <QString>
#include <QStringList>

// What opening a document could not bring in: values of the document left out because of their type or
// their range, sprites left out because their data is damaged and values of sprites that could not be read,
// objects kept with their data but not shown, media files that are missing or cannot be read, and media
// paths refused unread because they lead out of the document folder (the document keeps naming both). Shown
// to the user in one alert once the document is open.
class DocumentOpenReport
{
public:
    QString documentPath;
    QStringList leftOutKeys;
    QStringList outOfRangeKeys;
    QStringList leftOutItems;
    QStringList missingMedia;
    QStringList refusedMedia;
    QStringList unshownObjects;

    bool isEmpty() const
    {
        return leftOutKeys.isEmpty() && outOfRangeKeys.isEmpty() && leftOutItems.isEmpty() &&
               missingMedia.isEmpty() && refusedMedia.isEmpty() && unshownObjects.isEmpty();
    }
    // The alert's message, naming the document, and its details.
    QString title() const;
    QString text() const;
    // One alert when anything was left out; nothing otherwise.
    void show() const;
};
