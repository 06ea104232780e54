#pragma once

#include <QString>
#include <QStringList>

// Objects of an opening document that are kept, with their stored data, but cannot be shown: a model whose
// file does not read, a text held only as a picture this system cannot draw. The document's open report takes
// the list once everything is read, so the user hears of them in the alert and saving writes them back.
class UnshownObjects
{
public:
    // One line of the report: the sprite's name and why it shows nothing.
    static void note(const QString& spriteName, const QString& reason);
    // The lines noted since the last take, and a fresh start.
    static QStringList take();
};
