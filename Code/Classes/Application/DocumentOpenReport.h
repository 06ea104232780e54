#pragma once

#include <QString>
#include <QStringList>

// What opening a document could not bring in: values of the document left out because of their type,
// sprites left out because their data is damaged, objects kept with their data but not shown, and media
// files that are missing or cannot be read (the document keeps naming them). Shown to the user in one alert once the document is open.
class DocumentOpenReport
{
public:
    QString documentPath;
    QStringList leftOutKeys;
    QStringList leftOutItems;
    QStringList missingMedia;
    QStringList unshownObjects;

    bool isEmpty() const
    {
        return leftOutKeys.isEmpty() && leftOutItems.isEmpty() && missingMedia.isEmpty() &&
               unshownObjects.isEmpty();
    }
    // The alert's message, naming the document, and its details.
    QString title() const;
    QString text() const;
    // One alert when anything was left out; nothing otherwise.
    void show() const;
};
