#pragma once

#include <QDialog>

#include <functional>

class OVTextEditorTextView;
class QAbstractButton;
class OVTextRuler;
class QCheckBox;
class QPushButton;
class QTextDocument;

// The modal window the editors run: a rich-text view with buttons for the font, the colour and the
// alignment, the ruler, the outline controls and the transparency check box (2D texts and counters only),
// Cancel and OK. OK ends the window with result 1 unless the check says what is wrong with the text: then an
// alert under the check's title says it and the window stays open.
class OVTextEditorWindow : public QDialog
{
public:
    // The problem with the text, or an empty string when OK may close the window.
    using TextCheck = std::function<QString(const QTextDocument&)>;

    OVTextEditorWindow(const QString& title, bool outlineControls, QWidget* parent = nullptr);

    OVTextEditorTextView& textView() const { return *mTextView; }
    OVTextRuler& ruler() const { return *mRuler; }
    // The text replaces the view's whole content, all of it selected.
    void setText(const QTextDocument& text);
    void setTextCheck(const QString& alertTitle, TextCheck check);
    // The transparency check box and the view's background; the callback hears the user's changes.
    void setTransparency(bool transparent, std::function<void(bool)> changed);

    // OK (tag 1): checks the text, then ends the window with 1.
    void ChooseApply();
    // Shows or hides the ruler of the text's paragraphs.
    void ChooseToggleTextRuler();
    void setRulerShown(bool shown);
    bool isRulerShown() const;

private:
    QWidget* makeToolbar(bool outlineControls);
    void chooseFont();
    void chooseColor();

    OVTextEditorTextView* mTextView;
    OVTextRuler* mRuler;
    QAbstractButton* mRulerButton = nullptr;
    QCheckBox* mTransparentCheckBox = nullptr;
    QString mCheckTitle;
    TextCheck mCheck;
};
