#pragma once

#include <QAbstractFileIconProvider>

// The icons and type names of the file dialogs, told from the names alone. The standard provider opens
// every listed file to sniff its type, and in a tree like /proc a read can wait forever (and as root every
// file there can be opened), which hangs the dialog. One shared instance serves every dialog; it is asked
// from the dialogs' listing threads too, and holds no state.
class NameOnlyFileIconProvider : public QAbstractFileIconProvider
{
public:
    static NameOnlyFileIconProvider* shared();

    using QAbstractFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};
