#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class ZTGLObject;
class ZTSprite;

// How a face's movie texture plays: its start offset, whether it repeats when it ends, whether it keeps
// playing when the animation loops, the movie file itself and its high-resolution replacement used for
// export. Modal; opened for one face of the selected sprite. Paths are shown absolute; each has a choice
// of bringing the file into the document (0) or keeping its absolute path (1). What one OK changes is one
// undo step: "Set Movie Options", or "Set Texture" when only the movie file changed.
class MediaOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    enum Choice
    {
        kCopyIntoDocument = 0,
        kAbsolutePath = 1
    };

    explicit MediaOptionsDialog(QWidget* parent = nullptr);

    // Fills the dialog for the movie of the face of the selected sprite's object and runs it; nothing
    // without a selected sprite or when that face shows no movie.
    void MediaOptionsOpenWindowFromInspector(int face);
    // Fills the dialog without running it; false when there is nothing to edit.
    bool prepareForMovieFace(int face);
    // The OK button: checks the fields and applies them. Answers false when an alert kept the dialog open.
    bool MediaOptionsApply();

    QLineEdit* startAtField() const { return mStartAt; }
    QCheckBox* autoRepeatCheckBox() const { return mAutoRepeat; }
    QCheckBox* dontRestartCheckBox() const { return mDontRestart; }
    QLineEdit* mediaPathField() const { return mPath; }
    QButtonGroup* mediaPathChoice() const { return mPathChoice; }
    QLineEdit* highResolutionPathField() const { return mHRPath; }
    QButtonGroup* highResolutionPathChoice() const { return mHRPathChoice; }

private:
    QWidget* makePathRow(const QString& caption, QLineEdit*& field, QButtonGroup*& choice);
    static void showPath(const QString& storedPath, QLineEdit* field, QButtonGroup* choice);
    ZTGLObject* editedObject() const;
    // The path the document stores for a typed one, by the choice; empty (after an alert) when the file
    // cannot be brought in.
    static QString storedPathOf(const QString& typed, const QButtonGroup* choice);
    bool refuse(const QString& title, const QString& text);
    bool applyMovieFile(const QString& typed);
    void applyMovieSettings(float startAt, const QString& hrPath);

    QLineEdit* mStartAt;
    QCheckBox* mAutoRepeat;
    QCheckBox* mDontRestart;
    QLineEdit* mPath = nullptr;
    QButtonGroup* mPathChoice = nullptr;
    QLineEdit* mHRPath = nullptr;
    QButtonGroup* mHRPathChoice = nullptr;
    // The sprite and face being edited; the sprite is checked again against the selection when applying.
    ZTSprite* mSprite = nullptr;
    int gMediaFaceInEdiding = -1;
};
