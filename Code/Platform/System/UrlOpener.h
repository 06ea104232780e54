#pragma once

#include <QUrl>

#include <functional>

// Opens web and mail addresses in the user's default programs: http, https and mailto only; anything else
// is refused and logged. Tests install a handler of their own in place of the desktop's.
class UrlOpener
{
public:
    using Handler = std::function<bool(const QUrl&)>;

    // False when the address is refused or could not be handed on.
    static bool open(const QUrl& url);
    static bool isOpenable(const QUrl& url);
    // An empty handler restores the desktop's.
    static void setHandler(Handler handler);
};
