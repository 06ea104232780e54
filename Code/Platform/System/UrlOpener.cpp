/*
 * Lets an address through only if its scheme is on a short list, then hands it to the installed
 * handler or, without one, to the desktop. The check comes first, so a handler never sees a
 * refused address.
 */
#include "Platform/System/UrlOpener.h"

#include "Platform/System/Log.h"

#include <QDesktopServices>

namespace {

UrlOpener::Handler& installedHandler()
{
    static UrlOpener::Handler handler;
    return handler;
}

} // namespace

bool UrlOpener::isOpenable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https" || scheme == "mailto");
}

bool UrlOpener::open(const QUrl& url)
{
    if (!isOpenable(url)) {
        // toDisplayString() leaves out a password.
        Log::write("UrlOpener: refused to open " + url.toDisplayString());
        return false;
    }
    if (const Handler& handler = installedHandler())
        return handler(url);
    return QDesktopServices::openUrl(url);
}

void UrlOpener::setHandler(Handler handler)
{
    installedHandler() = std::move(handler);
}
