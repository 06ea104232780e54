/*
 * Fills a modal form from the selected sprite and, on OK, checks the typed values and writes them
 * back to a movie face or a song. The two prepare methods record the sprite and the mode, which
 * later decides the path that MediaOptionsApply takes. Both paths finish their file checks before
 * the first write, so a refused value leaves the object as it was and the form open. The object is
 * looked up again through editedObject at each stage instead of being kept, so a lost selection
 * ends in no write. The open methods clear the recorded sprite once the form closes.
 */
#include "Inspector/MediaOptionsDialog.h"

#include "Animation/OVUndo.h"
#include "Animation/SpriteItemCommands.h"
#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Inspector/PaneCommandBracket.h"
#include "ObjectKinds/ZTGLSong.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/InspectorTag.h"
#include "Objects/MediaTexture.h"
#include "Objects/ObjectServices.h"
#include "Objects/TextureSlot.h"
#include "Objects/ZTGLObject.h"
#include "Platform/Media/MoviePlayer.h"
#include "Platform/System/AlertService.h"
#include "Platform/Text/VisibleText.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/StageDropServices.h"
#include "Stage/StageSelectionCommands.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace Tag = InspectorTag;

namespace {

constexpr int kMovieUnit = TextureSlot::kMovieUnit;

// A path the document cannot find again (outside its folder) is still shown as it is stored.
QString absolute(const QString& stored)
{
    // An empty stored path stays empty and is not sent for resolving, so a face without a
    // replacement movie shows an empty field.
    const QString full = stored.isEmpty() ? QString() : ObjectServices::current().GetAbsolutePathName(stored);
    return full.isEmpty() ? stored : full;
}

// Letter case is ignored, so "/Clips/Intro.mov" and "/clips/intro.MOV" count as one file. Two
// empty paths also match, which lets an unused high-resolution field pass as unchanged.
bool samePath(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A movie the document can show: a regular file of a movie kind.
bool isDialogMovieFile(const QString& path)
{
    // isFile() is false for an empty path, a missing file and a folder, even one whose name ends
    // like a movie's.
    const QFileInfo info(path);
    return info.isFile() && ObjectServices::current().isFileMovie(path);
}

// Whether the file holds picture or sound the face's movie can play, opened as the movie texture opens it;
// when not, the reason, naming the file. Its name alone would let a damaged file replace the movie the face
// shows, which then shows nothing.
bool canPlayMovie(const QString& path, QString* reason)
{
    // The player lives only for this test and is gone on return; the texture the face shows now is
    // not involved.
    MoviePlayer player;
    return player.open(path, reason);
}

bool isSoundFile(const QString& path)
{
    // The same test as for movies, but by the sound kind; it says nothing yet about whether the
    // file can be played.
    const QFileInfo info(path);
    return info.isFile() && ObjectServices::current().WhichFileKind(path) == ObjectServices::kSoundFile;
}

// What a song's undo step restores: the file and how it plays.
const QStringList kSongKeys{"songPath", "mStartAt", "mAutoRepeat", "mDontRestartWhenLoop"};

} // namespace

// Builds the form once; the prepare methods fill it for each use. The path fields and their
// choices are null until makePathRow has run, so nothing may read them before both rows are added.
MediaOptionsDialog::MediaOptionsDialog(QWidget* parent)
    : QDialog(parent), mStartAt(new QLineEdit(this)),
      mAutoRepeat(new QCheckBox(tr("Repeat when it ends"), this)),
      mDontRestart(new QCheckBox(tr("Do not restart when the animation loops"), this))
{
    setObjectName("mediaOptionsWindow");
    setWindowTitle(tr("Media Options"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(new QLabel(tr("Start at"), this));
    mStartAt->setMaximumWidth(90);
    startRow->addWidget(mStartAt);
    startRow->addWidget(new QLabel(tr("seconds"), this));
    startRow->addStretch(1);
    layout->addLayout(startRow);
    layout->addWidget(mAutoRepeat);
    layout->addWidget(mDontRestart);
    layout->addWidget(makePathRow(tr("Media file"), mPath, mPathChoice));
    layout->addWidget(makePathRow(tr("High-resolution movie for export"), mHRPath, mHRPathChoice));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK does not close the dialog by itself: when MediaOptionsApply answers false, the form stays
    // open with the typed text in place for correcting.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (MediaOptionsApply())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(460);
}

// Takes the two pointers by reference, so that one routine creates the widgets of both rows and
// stores them straight in the members. The row is the parent of the field, the buttons and the
// group, and so owns them.
QWidget* MediaOptionsDialog::makePathRow(const QString& caption, QLineEdit*& field, QButtonGroup*& choice)
{
    auto* row = new QWidget(this);
    auto* layout = new QGridLayout(row);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->addWidget(new QLabel(caption, row), 0, 0, 1, 2);
    field = new QLineEdit(row);
    layout->addWidget(field, 1, 0, 1, 2);
    choice = new QButtonGroup(row);
    auto* copy = new QRadioButton(tr("Copy into the document folder"), row);
    auto* keep = new QRadioButton(tr("Keep the absolute path"), row);
    // The ids are the Choice values, so checkedId() and button() can be used with the enum
    // directly, without a table between.
    choice->addButton(copy, kCopyIntoDocument);
    choice->addButton(keep, kAbsolutePath);
    layout->addWidget(copy, 2, 0);
    layout->addWidget(keep, 2, 1);
    return row;
}

// The choice is read from the stored form, not from the absolute path put in the field, since that
// one would look absolute in both cases. A stored "/Clips/a.mov" checks the absolute choice, while
// "a.mov" or an empty path checks the copying one.
void MediaOptionsDialog::showPath(const QString& storedPath, QLineEdit* field, QButtonGroup* choice)
{
    field->setText(absolute(storedPath));
    choice->button(storedPath.startsWith(QLatin1Char('/')) ? kAbsolutePath : kCopyIntoDocument)
        ->setChecked(true);
}

ZTGLObject* MediaOptionsDialog::editedObject() const
{
    // The selection may not change under a modal dialog; a sprite that is no longer the selected one is not
    // written.
    if (!mSprite || mSprite != gSpritesSelectedSprite)
        return nullptr;
    // Reached only when the remembered pointer equals the current selection, so a sprite that was
    // deselected meanwhile is compared but not dereferenced.
    return mSprite->gCastOfSprite();
}

// Null in three cases: the dialog edits a movie, the selection has moved on, or the sprite's
// object is not a song. dynamic_cast passes a null object through as null.
ZTGLSong* MediaOptionsDialog::editedSong() const
{
    return mEditsSong ? dynamic_cast<ZTGLSong*>(editedObject()) : nullptr;
}

// Field and choice are switched together, and both prepare methods must call this, because the
// same dialog may have been used for the other kind before.
void MediaOptionsDialog::enableHighResolutionPath(bool enabled)
{
    mHRPath->setEnabled(enabled);
    for (QAbstractButton* button : mHRPathChoice->buttons())
        button->setEnabled(enabled);
}

// Checks everything before touching a member, so a false answer leaves the earlier contents and
// state alone. On success it records the sprite, the mode and the face that the apply methods use
// later.
bool MediaOptionsDialog::prepareForMovieFace(int face)
{
    ZTSprite* sprite = gSpritesSelectedSprite;
    ZTGLObject* object = sprite ? sprite->gCastOfSprite() : nullptr;
    MediaTexture* movie = object ? object->GetMovieObj(face) : nullptr;
    if (!movie || movie->texKind() != MediaTexture::kMovie)
        return false;
    mSprite = sprite;
    mEditsSong = false;
    gMediaFaceInEdiding = face;
    mStartAt->setText(
        QString::number(object->GetTextureParameterOfFaceOfTexture(Tag::kMovieStart, face, kMovieUnit)));
    mAutoRepeat->setChecked(object->GetTextureParameterOfFaceOfTexture(Tag::kMovieLoop, face, kMovieUnit) !=
                            0.0f);
    // The parameter and the checkbox have opposite senses: a stored 0 means the box is ticked.
    // applyMovieSettings turns it round again when writing.
    mDontRestart->setChecked(
        object->GetTextureParameterOfFaceOfTexture(Tag::kMovieRestart, face, kMovieUnit) == 0.0f);
    showPath(object->GetPathNameOfFaceOfTexture(face, kMovieUnit), mPath, mPathChoice);
    showPath(object->GetMoviePathHR(face), mHRPath, mHRPathChoice);
    enableHighResolutionPath(true);
    return true;
}

// Fills the same widgets from the song's own getters. Setting the mode here is what sends a later
// OK to applySong instead of applyMovie.
bool MediaOptionsDialog::prepareForSong()
{
    ZTSprite* sprite = gSpritesSelectedSprite;
    const auto* song = sprite ? dynamic_cast<const ZTGLSong*>(sprite->gCastOfSprite()) : nullptr;
    if (!song)
        return false;
    mSprite = sprite;
    mEditsSong = true;
    mStartAt->setText(QString::number(song->startAt()));
    mAutoRepeat->setChecked(song->autoRepeat());
    mDontRestart->setChecked(song->dontRestartWhenLoop());
    showPath(song->songPath(), mPath, mPathChoice);
    // A song has no export replacement.
    mHRPath->clear();
    // The group is given a definite choice even though it is disabled, so nothing remains from a
    // movie shown earlier.
    mHRPathChoice->button(kCopyIntoDocument)->setChecked(true);
    enableHighResolutionPath(false);
    return true;
}

void MediaOptionsDialog::MediaOptionsOpenWindow()
{
    if (!prepareForSong())
        return;
    exec();
    // exec() returns only when the dialog has closed. With the sprite cleared, editedObject
    // answers null, so an apply without a new prepare writes nothing and no old pointer is kept.
    mSprite = nullptr;
}

void MediaOptionsDialog::MediaOptionsOpenWindowFromInspector(int face)
{
    if (!prepareForMovieFace(face))
        return;
    exec();
    // Cleared here for the same reason as after editing a song; the face number may stay, as it is
    // not used without a sprite.
    mSprite = nullptr;
}

// The answer is false in every case, so a check can report its problem and keep the dialog open in
// a single return statement.
bool MediaOptionsDialog::refuse(const QString& title, const QString& text)
{
    AlertService::instance().beep();
    AlertService::instance().runAlert(title, text, {tr("OK")});
    return false;
}

// Call this only once the file has passed its checks, because bringing it in may leave a copy in
// the document folder.
QString MediaOptionsDialog::storedPathOf(const QString& typed, const QButtonGroup* choice)
{
    StageDropServices& services = StageDropServices::current();
    return choice->checkedId() == kAbsolutePath ? services.GetChosenAbsolutePathName(typed)
                                                : services.GetFinalPathName(typed);
}

// Checks what both kinds share, the target and the start offset, then hands over to the method for
// the kind. Those methods rely on this check and use the object without testing it for null again.
bool MediaOptionsDialog::MediaOptionsApply()
{
    ZTGLObject* object = editedObject();
    const bool editable =
        mEditsSong ? editedSong() != nullptr : object && object->GetMovieObj(gMediaFaceInEdiding);
    // With nothing left to edit, the answer is true, so that the dialog closes without an alert
    // and without writing.
    if (!editable)
        return true;
    bool isNumber = false;
    // toFloat() reads the C locale, the form in which the prepare methods write the number: "1.5"
    // is read, "1,5" and an empty field are not. Zero passes the test below and -0.5 is refused.
    const float startAt = mStartAt->text().trimmed().toFloat(&isNumber);
    // "nan" and "inf" read as numbers; neither is a moment of the media.
    if (!isNumber || !std::isfinite(startAt) || startAt < 0.0f)
        return refuse(tr("Value not valid:"), tr("The field “Start at” accepts only non-negative values."));
    return mEditsSong ? applySong(startAt) : applyMovie(startAt);
}

// Checks the movie and then its replacement, and only after that changes anything. A path that
// still names the present file skips its checks, so the other settings can be changed even when
// that file is missing. An empty replacement path is allowed and removes the replacement, whereas
// an emptied movie path fails the file test.
bool MediaOptionsDialog::applyMovie(float startAt)
{
    ZTGLObject* object = editedObject();
    const QString path = mPath->text().trimmed();
    // The movie shown now, typed again in other letters, is not read again.
    const bool sameMovie =
        samePath(path, absolute(object->GetPathNameOfFaceOfTexture(gMediaFaceInEdiding, kMovieUnit)));
    if (!sameMovie && !isDialogMovieFile(path))
        return refuse(tr("Media file not valid:"), tr("The new media must be a movie."));
    QString reason;
    if (!sameMovie && !canPlayMovie(path, &reason))
        return refuse(tr("Media file not valid:"),
                      tr("The new media cannot be played as a movie: %1.").arg(VisibleText::name(reason)));
    const QString hrPath = mHRPath->text().trimmed();
    // The export opens this file in place of the movie: it must be a movie too.
    const bool sameHRMovie = samePath(hrPath, absolute(object->GetMoviePathHR(gMediaFaceInEdiding)));
    if (!sameHRMovie && !hrPath.isEmpty() && !isDialogMovieFile(hrPath))
        return refuse(tr("Media file not valid:"), tr("The high-resolution media must be a movie."));
    if (!sameHRMovie && !hrPath.isEmpty() && !canPlayMovie(hrPath, &reason))
        return refuse(
            tr("Media file not valid:"),
            tr("The high-resolution media cannot be played as a movie: %1.").arg(VisibleText::name(reason)));
    // The file goes first, and the settings follow only if it was taken; otherwise the dialog
    // stays open with them unwritten.
    if (!sameMovie && !applyMovieFile(path))
        return false;
    applyMovieSettings(startAt, hrPath);
    return true;
}

// Expects a path that applyMovie has checked already, and turns it into its stored form before
// handing it to the stage's command.
bool MediaOptionsDialog::applyMovieFile(const QString& typed)
{
    const QString stored = storedPathOf(typed, mPathChoice);
    // The copy into the document folder failed and said why, or an absolute path was not typed.
    if (stored.isEmpty())
        return mPathChoice->checkedId() == kAbsolutePath
                   ? refuse(tr("Media file not valid:"), tr("Type the full path of the movie, from “/”."))
                   : false;
    StageSelectionCommands::SetTexPathFaceIndexTexIndex(stored, gMediaFaceInEdiding, kMovieUnit, false);
    return true;
}

// Looks the object and its movie up again, since applyMovieFile may just have given the face
// another file. Writes only the values that differ.
void MediaOptionsDialog::applyMovieSettings(float startAt, const QString& hrPath)
{
    ZTGLObject* object = editedObject();
    if (!object || !object->GetMovieObj(gMediaFaceInEdiding))
        return;
    const int face = gMediaFaceInEdiding;
    // The tags are held as floats so that each pair fits one array type, and are cast back to int
    // when used. A start of 2.5 with both boxes ticked gives the values 2.5, 1 and 0.
    const float values[][2] = {{float(Tag::kMovieStart), startAt},
                               {float(Tag::kMovieLoop), mAutoRepeat->isChecked() ? 1.0f : 0.0f},
                               {float(Tag::kMovieRestart), mDontRestart->isChecked() ? 0.0f : 1.0f}};
    // The bracket must open before the first setter runs, and count() is called only if something
    // was really written.
    PaneCommandBracket bracket(Tag::kAllFaces, {mSprite});
    bool changed = false;
    for (const auto& [tag, value] : values) {
        // The exact comparison works for values left alone: 1.5 is shown as "1.5" and read back as
        // the same float, so it is skipped.
        if (object->GetTextureParameterOfFaceOfTexture(int(tag), face, kMovieUnit) == value)
            continue;
        object->SetTextureParameterOfFaceOfTextureToValue(int(tag), face, kMovieUnit, value);
        changed = true;
    }
    if (!samePath(hrPath, absolute(object->GetMoviePathHR(face)))) {
        const QString stored = hrPath.isEmpty() ? QString() : storedPathOf(hrPath, mHRPathChoice);
        // An empty result has two meanings here. If the field was emptied, the replacement is
        // removed; if a typed file could not be brought in, the old replacement stays.
        if (hrPath.isEmpty() || !stored.isEmpty()) {
            object->SetMoviePathHRToFace(stored, face);
            changed = true;
        }
    }
    if (changed)
        bracket.count();
    bracket.close(tr("Set Movie Options"), tr("Set Movie Options"));
}

// Checks the file, brings it in, then renames the sprite and writes the options, in that order.
// The new name is the file name without its last suffix: "intro.final.mp3" gives "intro.final".
// Without an undo object the options are still written, just not recorded.
bool MediaOptionsDialog::applySong(float startAt)
{
    ZTGLSong* song = editedSong();
    const QString path = mPath->text().trimmed();
    const bool sameSong = samePath(path, absolute(song->songPath()));
    if (!sameSong && !isSoundFile(path))
        return refuse(tr("Media file not valid:"), tr("The new media must be a song."));
    // A damaged file of a sound kind is refused before anything changes: the song would give up the sound
    // it plays for silence, and a copy of the file would be left in the document folder.
    QString reason;
    if (!sameSong && !ZTGLSong::CanPlaySoundFile(path, &reason))
        return refuse(tr("Media file not valid:"),
                      tr("The new media cannot be played as a song: %1.").arg(VisibleText::name(reason)));
    // A new song always lives in the document, whatever the choice says; a failed copy said why.
    const QString stored = sameSong ? song->songPath() : StageDropServices::current().GetFinalPathName(path);
    if (stored.isEmpty())
        return false;
    // The sprite takes the file's name before the bracket opens, so that the rename joins this OK's step.
    if (!sameSong)
        SpriteItemCommands::SetSpriteName(mSprite->mItem(), QFileInfo(path).completeBaseName());
    // The old values must be taken before the setters below run, and with the same key list that
    // the registration uses.
    if (gUndoObj)
        gUndoObj->MemorizeValuesForUndoWithCastsKeys({mSprite}, kSongKeys);
    // Worked out before the setters, because afterwards the song's values would equal the form's
    // and nothing would seem changed.
    const bool changed = !sameSong || song->startAt() != startAt ||
                         song->autoRepeat() != mAutoRepeat->isChecked() ||
                         song->dontRestartWhenLoop() != mDontRestart->isChecked();
    if (!sameSong)
        song->SetSongPath(stored);
    song->SetStartAt(startAt);
    song->SetAutoRepeat(mAutoRepeat->isChecked());
    song->SetDontRestartWhenLoop(mDontRestart->isChecked());
    // Completes the memorizing above in either case; an unchanged song is registered with an empty
    // action name.
    if (gUndoObj)
        gUndoObj->RegisterUndoCastsWithActionNameKeys(changed ? tr("Set Song Options") : QString(),
                                                      kSongKeys);
    // A new file always counts as a change, so the group that holds the rename is closed here too.
    if (changed && gUndoManager)
        gUndoManager->closeEventGroup();
    return true;
}
