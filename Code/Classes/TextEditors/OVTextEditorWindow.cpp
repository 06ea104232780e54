#include "TextEditors/OVTextEditorWindow.h"

#include "Platform/System/AlertService.h"
#include "TextEditors/OVTextEditorTextView.h"
#include "TextEditors/OVTextRuler.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

OVTextEditorWindow::OVTextEditorWindow(const QString& title, bool outlineControls, QWidget* parent)
    : QDialog(parent), mTextView(new OVTextEditorTextView(this)), mRuler(new OVTextRuler(*mTextView, this))
{
    setWindowTitle(title);
    setModal(true);
    resize(900, 460);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeToolbar(outlineControls));
    auto* text = new QVBoxLayout;
    text->setSpacing(0);
    text->addWidget(mRuler);
    text->addWidget(mTextView, 1);
    layout->addLayout(text, 1);
    mRuler->hide();
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, [this] { ChooseApply(); });
    layout->addWidget(buttons);
}

QWidget* OVTextEditorWindow::makeToolbar(bool outlineControls)
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* font = new QPushButton(tr("Font…"), bar);
    connect(font, &QPushButton::clicked, this, [this] { chooseFont(); });
    auto* colour = new QPushButton(tr("Colour…"), bar);
    connect(colour, &QPushButton::clicked, this, [this] { chooseColor(); });
    row->addWidget(font);
    row->addWidget(colour);
    const std::pair<const char*, Qt::Alignment> alignments[] = {{QT_TR_NOOP("Left"), Qt::AlignLeft},
                                                                {QT_TR_NOOP("Center"), Qt::AlignHCenter},
                                                                {QT_TR_NOOP("Right"), Qt::AlignRight},
                                                                {QT_TR_NOOP("Justify"), Qt::AlignJustify}};
    for (const auto& [name, alignment] : alignments) {
        auto* button = new QToolButton(bar);
        button->setText(tr(name));
        connect(button, &QToolButton::clicked, this,
                [this, alignment = alignment] { mTextView->setAlignment(alignment); });
        row->addWidget(button);
    }
    if (outlineControls) {
        row->addSpacing(12);
        mRulerButton = new QToolButton(bar);
        mRulerButton->setText(tr("Ruler"));
        mRulerButton->setCheckable(true);
        connect(mRulerButton, &QAbstractButton::clicked, this, [this] { ChooseToggleTextRuler(); });
        row->addWidget(mRulerButton);
        row->addSpacing(12);
        row->addWidget(new QLabel(tr("Outline:"), bar));
        mTextView->strokeWidthSlider()->setParent(bar);
        mTextView->strokeWidthSlider()->setFixedWidth(120);
        row->addWidget(mTextView->strokeWidthSlider());
        mTextView->oStrokeColorWell()->setParent(bar);
        row->addWidget(mTextView->oStrokeColorWell());
        row->addSpacing(12);
        mTransparentCheckBox = new QCheckBox(tr("Transparent"), bar);
        row->addWidget(mTransparentCheckBox);
    } else {
        mTextView->strokeWidthSlider()->hide();
        mTextView->oStrokeColorWell()->hide();
    }
    row->addStretch(1);
    return bar;
}

void OVTextEditorWindow::setText(const QTextDocument& text)
{
    mTextView->setDocument(text.clone(mTextView));
    mTextView->selectAll();
    mTextView->textViewDidChangeSelection();
}

void OVTextEditorWindow::setTextCheck(const QString& alertTitle, TextCheck check)
{
    mCheckTitle = alertTitle;
    mCheck = std::move(check);
}

void OVTextEditorWindow::setTransparency(bool transparent, std::function<void(bool)> changed)
{
    mTextView->setTransparent(transparent);
    if (!mTransparentCheckBox)
        return;
    mTransparentCheckBox->setChecked(transparent);
    connect(mTransparentCheckBox, &QCheckBox::toggled, this, [this, changed = std::move(changed)](bool on) {
        mTextView->setTransparent(on);
        if (changed)
            changed(on);
    });
}

void OVTextEditorWindow::ChooseApply()
{
    if (mCheck) {
        const QString problem = mCheck(*mTextView->document());
        if (!problem.isEmpty()) {
            AlertService::instance().runAlert(mCheckTitle, problem, {tr("OK")});
            return;
        }
    }
    done(1);
}

void OVTextEditorWindow::ChooseToggleTextRuler()
{
    setRulerShown(!isRulerShown());
}

void OVTextEditorWindow::setRulerShown(bool shown)
{
    mRuler->setVisible(shown);
    if (mRulerButton)
        mRulerButton->setChecked(shown);
}

bool OVTextEditorWindow::isRulerShown() const
{
    return !mRuler->isHidden();
}

void OVTextEditorWindow::chooseFont()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, mTextView->currentFont(), this, tr("Font"));
    if (ok)
        mTextView->setCurrentFont(font);
}

void OVTextEditorWindow::chooseColor()
{
    const QColor initial =
        mTextView->oStrokeColorWell()->isChecked() ? mTextView->strokeColor() : mTextView->textColor();
    const QColor colour = QColorDialog::getColor(initial, this, tr("Colour"), QColorDialog::ShowAlphaChannel);
    if (colour.isValid())
        mTextView->changeColor(colour);
}
