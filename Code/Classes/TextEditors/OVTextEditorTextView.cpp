#include "TextEditors/OVTextEditorTextView.h"

#include "Objects/InspectorTag.h"
#include "Platform/Text/RichTextAttributes.h"

#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <vector>

namespace {

constexpr int kBackdropRefreshMs = 100;
// White with alpha 0.05.
const QColor kSeeThroughVeil(255, 255, 255, 13);

void paintWell(QAbstractButton& well, const QColor& colour)
{
    well.setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 2px solid %2; }")
                           .arg(colour.name(QColor::HexArgb), well.isChecked() ? "#3a7bd5" : "#888"));
}

} // namespace

OVTextEditorTextView::OVTextEditorTextView(QWidget* parent)
    : QTextEdit(parent), mStrokeWidthSlider(new QSlider(Qt::Horizontal, parent)),
      mStrokeColorWell(new QPushButton(parent))
{
    setAcceptRichText(true);
    setUndoRedoEnabled(true);
    mStrokeWidthSlider->setRange(0, kMaxStrokeWidth);
    mStrokeWidthSlider->setProperty("tag", InspectorTag::kTextStrokeWidth);
    mStrokeWidthSlider->setToolTip(tr("Outline width"));
    mStrokeColorWell->setCheckable(true);
    mStrokeColorWell->setFixedSize(28, 20);
    mStrokeColorWell->setToolTip(
        tr("Outline colour: while it is pressed, the colour panel sets the outline"));
    paintWell(*mStrokeColorWell, mStrokeColor);
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { textViewDidChangeSelection(); });
    connect(mStrokeWidthSlider, &QSlider::valueChanged, this, [this] {
        if (mCanChangeColor)
            ChooseTextStrokeColor();
    });
    connect(mStrokeColorWell, &QAbstractButton::toggled, this,
            [this] { paintWell(*mStrokeColorWell, mStrokeColor); });
    mBackdropTimer.setInterval(kBackdropRefreshMs);
    connect(&mBackdropTimer, &QTimer::timeout, this, [this] {
        if (isVisible())
            refreshBackdrop();
    });
    setTransparent(false);
}

void OVTextEditorTextView::setStrokeColor(const QColor& colour)
{
    mStrokeColor = colour;
    paintWell(*mStrokeColorWell, colour);
}

void OVTextEditorTextView::textViewDidChangeSelection()
{
    mCanChangeColor = false;
    const QTextCursor cursor = textCursor();
    const int position = cursor.selectionStart();
    if (position < document()->characterCount() - 1) {
        QTextCursor at(document());
        at.setPosition(position + 1);
        const QTextCharFormat format = at.charFormat();
        const double width = format.doubleProperty(RichTextAttributes::kStrokeWidth);
        mStrokeWidthSlider->setValue(width != 0 ? static_cast<int>(-width) : 0);
        if (format.hasProperty(RichTextAttributes::kStrokeColor))
            setStrokeColor(format.colorProperty(RichTextAttributes::kStrokeColor));
    }
    mCanChangeColor = true;
}

QTextCharFormat OVTextEditorTextView::convertAttributes(const QTextCharFormat& format) const
{
    QTextCharFormat converted = format;
    const int width = mStrokeWidthSlider->value();
    if (width != 0) {
        converted.setProperty(RichTextAttributes::kStrokeWidth, static_cast<double>(-width));
        converted.setProperty(RichTextAttributes::kStrokeColor, mStrokeColor);
    } else {
        converted.clearProperty(RichTextAttributes::kStrokeWidth);
        converted.clearProperty(RichTextAttributes::kStrokeColor);
    }
    return converted;
}

void OVTextEditorTextView::ChooseTextStrokeColor()
{
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection())
        return;
    struct Run
    {
        int from;
        int to;
        QTextCharFormat format;
    };
    std::vector<Run> runs;
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from < to)
                runs.push_back({from, to, convertAttributes(fragment.charFormat())});
        }
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (const Run& run : runs) {
        cursor.setPosition(run.from);
        cursor.setPosition(run.to, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.format);
    }
    cursor.endEditBlock();
}

void OVTextEditorTextView::changeColor(const QColor& colour)
{
    if (mStrokeColorWell->isChecked()) {
        setStrokeColor(colour);
        ChooseTextStrokeColor();
        return;
    }
    setTextColor(colour);
}

void OVTextEditorTextView::setBackdrop(Backdrop backdrop)
{
    mBackdrop = std::move(backdrop);
    refreshBackdrop();
}

void OVTextEditorTextView::setTransparent(bool transparent)
{
    mTransparent = transparent;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, transparent ? QColor(Qt::transparent) : QColor(Qt::white));
    setPalette(colours);
    viewport()->setAutoFillBackground(!transparent);
    if (transparent)
        mBackdropTimer.start();
    else
        mBackdropTimer.stop();
    refreshBackdrop();
}

void OVTextEditorTextView::refreshBackdrop()
{
    mBehind = mTransparent && mBackdrop && isVisible()
                  ? mBackdrop(QRect(viewport()->mapToGlobal(QPoint(0, 0)), viewport()->size()))
                  : QImage();
    viewport()->update();
}

void OVTextEditorTextView::paintEvent(QPaintEvent* event)
{
    if (mTransparent) {
        QPainter painter(viewport());
        if (!mBehind.isNull())
            painter.drawImage(viewport()->rect(), mBehind);
        painter.fillRect(viewport()->rect(), kSeeThroughVeil);
    }
    QTextEdit::paintEvent(event);
}

void OVTextEditorTextView::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    refreshBackdrop();
}
