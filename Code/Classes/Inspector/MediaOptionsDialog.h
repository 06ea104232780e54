#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class ZTGLObject;
class ZTGLSong;
class ZTSprite;

// How a face's movie texture or a song plays: its start offset, whether it repeats when it ends, whether it
// keeps playing when the animation loops, the media file itself and, for a movie, its high-resolution
// replacement used for export. Modal; opened for one face of the selected sprite or for the selected song.
// Paths are shown absolute; each has a choice of bringing the file into the document (0) or keeping its
// absolute path (1); a new song is always brought in. What one OK changes is one undo step: "Set Movie
// Options" ("Set Texture" when only the movie file changed), or "Set Song Options", which also covers the
// song sprite taking the new file's name.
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
    // The same for the selected sprite's song; nothing when it is not a song.
    void MediaOptionsOpenWindow();
    bool prepareForSong();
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
    ZTGLSong* editedSong() const;
    void enableHighResolutionPath(bool enabled);
    // The path the document stores for a typed one, by the choice; empty (after an alert) when the file
    // cannot be brought in.
    static QString storedPathOf(const QString& typed, const QButtonGroup* choice);
    bool refuse(const QString& title, const QString& text);
    bool applyMovie(float startAt);
    bool applyMovieFile(const QString& typed);
    void applyMovieSettings(float startAt, const QString& hrPath);
    bool applySong(float startAt);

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
    bool mEditsSong = false;
};
