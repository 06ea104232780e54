#pragma once

#include <QByteArray>
#include <QString>

// Scans the tags of an XML property list before libplist parses it. libplist 2.2 builds arbitrarily deep
// trees from XML and then frees and walks them recursively, so deep nesting overflows the stack; this
// refuses lists nested deeper than the limit, or with more elements than the limit, without building
// anything. Comments, processing instructions, CDATA and the document type are skipped as XML does.
class XmlPropertyListValidator
{
public:
    // True when the list is safe to hand to libplist; otherwise `error` says why.
    static bool validate(const QByteArray& data, QString* error);
};
