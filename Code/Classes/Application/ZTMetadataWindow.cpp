/*
 * Shows a set of metadata texts in a modal form and turns the edited texts back into a dictionary.
 * The static run drives it: it fills a window, waits for the modal loop to end, and reads the
 * fields back unless the result is the cancel tag. Labels, outlet names, line edits and text lists
 * are all matched by the same index, so they must keep one order.
 */
#include "Application/ZTMetadataWindow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The constructor pairs entry i with MetadataFields::fields()[i], so moving a label here alone
// would caption the wrong field. QT_TRANSLATE_NOOP only marks the text; tr translates it when the
// row is built.
const char* const kLabels[MetadataFields::kCount] = {
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "Authors:"),
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "Company:"),
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "City:"),
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "State:"),
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "Country:"),
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "Contacts:"),
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "Phone:"),
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "Email:"),
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "URL:"),
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "Title:"),
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "Album:"),
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "Artist:"),
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "Composer:"),
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "Genre:"),
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "Year:"),
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "Description:"),
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "Comments:"),
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "Keywords:"),
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "Copyright:"),
    QT_TRANSLATE_NOOP("ZTMetadataWindow", "Rights:"),
};

} // namespace

ZTMetadataWindow::ZTMetadataWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName("metadataWindow");
    setWindowTitle(tr("Metadata"));
    auto* form = new QFormLayout;
    for (int index = 0; index < MetadataFields::kCount; ++index) {
        auto* field = new QLineEdit;
        field->setObjectName(MetadataFields::fields()[index].outlet);
        field->setMinimumWidth(320);
        form->addRow(tr(kLabels[index]), field);
        mFields[index] = field;
    }
    auto* cancel = new QPushButton(tr("Cancel"));
    cancel->setObjectName("metadataCancel");
    auto* ok = new QPushButton(tr("OK"));
    ok->setObjectName("metadataOK");
    ok->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, [this] { ApplyMetadata(kCancelTag); });
    connect(ok, &QPushButton::clicked, this, [this] { ApplyMetadata(kOKTag); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    // The form and its line edits have no parent until this call; from here the dialog owns them.
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void ZTMetadataWindow::FillMetadataWindowWith(const Dict& metadata)
{
    const QStringList texts = MetadataFields::FieldTextsFrom(metadata);
    for (int index = 0; index < MetadataFields::kCount; ++index)
        mFields[index]->setText(texts[index]);
}

Dict ZTMetadataWindow::GetMetadataFromWindow() const
{
    QStringList texts;
    // mFields is in index order, so each text lands at the position MetadataFromFieldTexts
    // expects.
    for (const QLineEdit* field : mFields)
        texts.append(field->text());
    return MetadataFields::MetadataFromFieldTexts(texts);
}

void ZTMetadataWindow::ApplyMetadata(int tag)
{
    done(tag);
}

std::optional<Dict> ZTMetadataWindow::run(const Dict& shown, QWidget* parent)
{
    ZTMetadataWindow window(parent);
    window.FillMetadataWindowWith(shown);
    // Escape and the close box end the run with QDialog::Rejected, which is 0 like kCancelTag, so
    // they also give nullopt.
    if (window.exec() == kCancelTag)
        return std::nullopt;
    return window.GetMetadataFromWindow();
}
