#pragma once

#include <QString>

// Names from strangers (file names, sprite names, settings' keys) are shown in alerts and written to the
// log. A control character in one would vanish, draw as a box, move a terminal's cursor or start a line
// that looks like the program's own, and a direction override reverses what follows it
// ("photo\u202egnp.sh" reads as "photohs.png"). Such characters are shown as escapes instead: "\n", "\t",
// "\r", "\x1b" for the controls below U+0100, "\u202e" for the invisible ones above; a lone surrogate
// (half a character) shows as U+FFFD. Joiners and every other character stay as they are.
class VisibleText
{
public:
    // A name on one line: line breaks are escaped as well.
    static QString name(const QString& text);
    // A message of several lines: its line breaks stay, everything else is escaped as in a name.
    static QString lines(const QString& text);
};
