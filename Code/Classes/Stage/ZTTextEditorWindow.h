#pragma once

#include <QWidget>

class QTextEdit;
class ZTGLObject;

// The window in which the text of a text object is edited: it keeps who opened it and which object's text
// it shows; its text view is set by whoever builds its contents.
class ZTTextEditorWindow : public QWidget
{
    Q_OBJECT

public:
    ZTTextEditorWindow(ZTGLObject* objectToEdit, QObject* owner, QWidget* parent = nullptr);

    ZTGLObject* ObjectInEditing() const { return gObjectToEdit; }
    QObject* owner() const { return mOwner; }
    QTextEdit* gTextView() const { return mTextView; }
    void SetTextView(QTextEdit* textView) { mTextView = textView; }

private:
    QObject* mOwner;
    QTextEdit* mTextView = nullptr;
    ZTGLObject* gObjectToEdit;
};
