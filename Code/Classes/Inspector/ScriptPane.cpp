/*
 * Builds the script pane and keeps it in step with the script of gSpritesSelectedSprite. User
 * choices go to mCommands, which holds a callback to EnabledScriptOutlets, the refill that reads
 * the script back into the widgets. That refill has a fixed order: event, the outlets the event
 * enables, action, layout, then values, because later steps read or override what earlier ones
 * set. Pop-up entries carry their ZTGLScript number as item data, and the "tag" property of a
 * field or box tells the commands which script value it edits.
 */
#include "Inspector/ScriptPane.h"

#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Inspector/SpriteLinkCommands.h"
#include "Inspector/SpriteLinkField.h"
#include "ObjectKinds/ZTGLScript.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/InspectorTag.h"
#include "Objects/ObjectServices.h"
#include "Platform/System/NameOnlyFileIconProvider.h"
#include "Platform/Text/VisibleText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Tag = InspectorTag;

namespace {

// A title's position becomes its item data and is compared with the ZTGLScript action numbers, so
// the order must follow those numbers. "Go to Frame", the fourth title, gets 3; a title inserted
// above it would shift the meaning of all that follow.
const char* const kActionTitles[] = {"Open a Web Page",
                                     "Request a Web Page Silently",
                                     "Run Script Text (not available here)",
                                     "Go to Frame",
                                     "Go to the Start of a Sprite",
                                     "Go Past the End of a Sprite",
                                     "Stay on the Current Frame",
                                     "Quit",
                                     "Set the Stage Size",
                                     "Enter Full Screen",
                                     "Leave Full Screen",
                                     "Toggle Full Screen",
                                     "Open an Animation File"};

constexpr int kExitGap = 12;
constexpr int kPopUpMinimumCharacters = 10;

// True when the selected sprite's object is the script itself, false when the script comes from
// elsewhere, such as one attached to a sprite of another kind. The wording of the click event
// depends on it.
bool ownScriptObject(const ZTGLScript* script)
{
    return script && gSpritesSelectedSprite && gSpritesSelectedSprite->gCastOfSprite() == script;
}

// findData answers -1 for a number the pop-up lacks, and the maximum turns that into 0, the first
// entry. Setting the index in code does not emit activated, so filling the pane sends no command.
void selectTag(QComboBox* popUp, int tag)
{
    popUp->setCurrentIndex(std::max(popUp->findData(tag), 0));
}

} // namespace

ScriptPane::ScriptPane(QWidget* parent)
    : QWidget(parent), mCommands([this] { EnabledScriptOutlets(); }), mEvent(new QComboBox(this)),
      mHotKeys(new QLineEdit(this)), mAction(new QComboBox(this))
{
    setObjectName("scriptPane");
    mEvent->addItem(tr("None"), ZTGLScript::kEventNone);
    mEvent->addItem(tr("User presses a key"), ZTGLScript::kEventKey);
    mEvent->addItem(tr("User clicks on the Stage"), ZTGLScript::kEventClick);
    mEvent->addItem(tr("Sprite starts"), ZTGLScript::kEventFirstFrame);
    mEvent->addItem(tr("Sprite ends"), ZTGLScript::kEventLastFrame);
    for (int action = 0; action < int(std::size(kActionTitles)); ++action)
        mAction->addItem(tr(kActionTitles[action]), action);
    // The pop-ups shrink to the pane's width rather than widen it to their longest title.
    for (QComboBox* popUp : {mEvent, mAction}) {
        popUp->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        popUp->setMinimumContentsLength(kPopUpMinimumCharacters);
    }
    mHotKeys->setProperty("tag", Tag::kScriptHotKeys);
    mHotKeys->setPlaceholderText(tr("a,B,return,escape,leftArrow"));

    auto* form = new QFormLayout;
    form->addRow(tr("Event"), mEvent);
    form->addRow(tr("Keys"), mHotKeys);
    form->addRow(tr("Action"), mAction);
    auto* actionView = new QWidget(this);
    auto* actionLayout = new QVBoxLayout(actionView);
    actionLayout->setContentsMargins(0, 0, 0, 0);
    actionLayout->setSpacing(0);
    actionLayout->addWidget(makeLinkView());
    actionLayout->addWidget(makeFileView());
    actionLayout->addWidget(makeSpriteView());
    // The gap is a widget rather than layout spacing so that layOutAction can hide it along with
    // the views around it.
    mExitGap = new QWidget(actionView);
    mExitGap->setFixedHeight(kExitGap);
    actionLayout->addWidget(mExitGap);
    actionLayout->addWidget(makeExitView());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addLayout(form);
    layout->addWidget(actionView);
    layout->addStretch(1);

    // The outlets are brought up to date first, because the new event decides whether an action
    // can be chosen and which exit controls show. The command then gets event, action and link
    // text together.
    connect(mEvent, &QComboBox::activated, this, [this] {
        EnableScriptEventOutlets();
        EnableScriptActionOutlets();
        mCommands.ChooseScriptEvent(chosenEvent(), chosenAction(), mLink->text());
    });
    connect(mAction, &QComboBox::activated, this, [this] {
        EnableScriptActionOutlets();
        // The default argument must be in the field before the command reads it: choosing "Set the
        // Stage Size" sends "1000 x 500" with the action, not the text left by the previous one.
        showDefaultLink(chosenAction());
        mCommands.ChooseScriptAction(chosenAction(), mLink->text());
    });
    connect(mHotKeys, &QLineEdit::editingFinished, this, [this] { commitField(mHotKeys); });
    // Comes last because the refill touches the widgets made by all the make functions above.
    EnabledScriptOutlets();
}

// One line edit serves as the argument of several actions: link, script text, frame number, stage
// size or file path. layOutAction changes its label to suit.
QWidget* ScriptPane::makeLinkView()
{
    mLinkView = new QWidget(this);
    auto* layout = new QVBoxLayout(mLinkView);
    layout->setContentsMargins(0, 0, 0, 0);
    mLinkLabel = new QLabel(tr("Link"), mLinkView);
    mLink = new QLineEdit(mLinkView);
    mLink->setProperty("tag", Tag::kScriptLink);
    mAppendKey = new QCheckBox(tr("Append key to the link"), mLinkView);
    mAppendKey->setProperty("tag", Tag::kScriptAppendHotKey);
    layout->addWidget(mLinkLabel);
    layout->addWidget(mLink);
    layout->addWidget(mAppendKey);
    connect(mLink, &QLineEdit::editingFinished, this, [this] { commitField(mLink); });
    // clicked comes only from the user, unlike toggled, so the setChecked calls of a refill do not
    // write back to the script.
    connect(mAppendKey, &QCheckBox::clicked, this,
            [this](bool on) { mCommands.ChooseScriptCheckBox(Tag::kScriptAppendHotKey, on); });
    return mLinkView;
}

// The box has no command of its own: it is read when a file is chosen, so ticking it later leaves
// the stored path as it is.
QWidget* ScriptPane::makeFileView()
{
    mFileView = new QWidget(this);
    auto* layout = new QVBoxLayout(mFileView);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* choose = new QPushButton(tr("Choose…"), mFileView);
    mRelativePath = new QCheckBox(tr("Relative to the document"), mFileView);
    layout->addWidget(choose, 0, Qt::AlignLeft);
    layout->addWidget(mRelativePath);
    connect(choose, &QPushButton::clicked, this, [this] { chooseAnimationFileToPlay(); });
    return mFileView;
}

// The target can be set in two ways, from the menu of mGoToLink or by a drop on mGoToName.
// Unlinking passes null as the target, which the pane then shows as "me".
QWidget* ScriptPane::makeSpriteView()
{
    mSpriteView = new QWidget(this);
    auto* layout = new QHBoxLayout(mSpriteView);
    layout->setContentsMargins(0, 0, 0, 0);
    mGoToLink = new QToolButton(mSpriteView);
    mGoToLink->setText(tr("Link"));
    mGoToName = new SpriteLinkField({[] { return ScriptPaneCommands::acceptsGoToDrop(); },
                                     [this](ZTSprite* dragged) { return mCommands.DropGoToSprite(dragged); }},
                                    mSpriteView);
    mGoToName->setToolTip(tr("Drop a sprite from the timeline here"));
    mGoToUnlink = new QToolButton(mSpriteView);
    mGoToUnlink->setText(tr("Unlink"));
    mGoToUnlink->setProperty("tag", Tag::kScriptWhole);
    layout->addWidget(new QLabel(tr("Sprite"), mSpriteView));
    layout->addWidget(mGoToLink);
    layout->addWidget(mGoToName, 1);
    layout->addWidget(mGoToUnlink);
    connect(mGoToLink, &QToolButton::clicked, this, [this] { openGoToMenu(); });
    connect(mGoToUnlink, &QToolButton::clicked, this, [this] { mCommands.LinkGoToSprite(nullptr); });
    return mSpriteView;
}

// Box and field get the same tag but reach the script by different commands: the box switches the
// exit condition on or off, the field sets its value. The box is handed back through the pointer,
// the field as the result.
QLineEdit* ScriptPane::addExitRow(QWidget* view, int tag, const QString& title, QCheckBox** box)
{
    auto* row = new QHBoxLayout;
    *box = new QCheckBox(title, view);
    (*box)->setProperty("tag", tag);
    auto* field = new QLineEdit(view);
    field->setProperty("tag", tag);
    field->setMaximumWidth(90);
    row->addWidget(*box, 1);
    row->addWidget(field);
    // The cast is unchecked, so view must already have a QVBoxLayout.
    static_cast<QVBoxLayout*>(view->layout())->addLayout(row);
    connect(*box, &QCheckBox::clicked, this,
            [this, tag](bool on) { mCommands.ChooseScriptCheckBox(tag, on); });
    connect(field, &QLineEdit::editingFinished, this, [this, field] { commitField(field); });
    return field;
}

QWidget* ScriptPane::makeExitView()
{
    mExitView = new QWidget(this);
    auto* layout = new QVBoxLayout(mExitView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("Exit"), mExitView));
    mExitClick = new QCheckBox(tr("If click on the Stage"), mExitView);
    mExitClick->setProperty("tag", Tag::kScriptExitOnClick);
    layout->addWidget(mExitClick);
    connect(mExitClick, &QCheckBox::clicked, this,
            [this](bool on) { mCommands.ChooseScriptCheckBox(Tag::kScriptExitOnClick, on); });
    mExitKeys = addExitRow(mExitView, Tag::kScriptExitHotKeys, tr("If press keys"), &mExitKey);
    mSeconds = addExitRow(mExitView, Tag::kScriptExitAfterSeconds, tr("After seconds"), &mExitSeconds);
    // QLineEdit holds back editingFinished while the validator does not accept the text, so such
    // input never reaches commitField. Two decimals are allowed: 2.25 can be entered, 2.255
    // cannot.
    mSeconds->setValidator(new QDoubleValidator(0.0, 1e6, 2, mSeconds));
    mRepetitions =
        addExitRow(mExitView, Tag::kScriptExitAfterRepetitions, tr("After repetitions"), &mExitRepetitions);
    mRepetitions->setValidator(new QIntValidator(0, ZTGLScript::kMaxRepetitions, mRepetitions));
    return mExitView;
}

// Searches line edits only, since an exit row's box has the same tag as its field; checkBox does
// the same for the boxes. An unknown tag gives null.
QLineEdit* ScriptPane::field(int tag) const
{
    for (QLineEdit* field : {mHotKeys, mLink, mExitKeys, mSeconds, mRepetitions}) {
        if (field->property("tag").toInt() == tag)
            return field;
    }
    return nullptr;
}

// mRelativePath is not in the list: it has no tag and stands for no value of the script.
QCheckBox* ScriptPane::checkBox(int tag) const
{
    for (QCheckBox* box : {mAppendKey, mExitClick, mExitKey, mExitSeconds, mExitRepetitions}) {
        if (box->property("tag").toInt() == tag)
            return box;
    }
    return nullptr;
}

int ScriptPane::chosenEvent() const
{
    return mEvent->currentData().toInt();
}

int ScriptPane::chosenAction() const
{
    return mAction->currentData().toInt();
}

// ---- Filling ----

void ScriptPane::EnabledScriptOutlets()
{
    const ZTGLScript* script = ScriptPaneCommands::scriptOf(gSpritesSelectedSprite);
    const bool own = ownScriptObject(script);
    // The event stays available for a selected sprite that has no script yet; the controls below
    // need a script.
    mEvent->setEnabled(gSpritesSelectedSprite != nullptr);
    for (QWidget* control : std::initializer_list<QWidget*>{mGoToLink, mLink, mAppendKey, mExitClick,
                                                            mExitKey, mExitSeconds, mExitRepetitions})
        control->setEnabled(script != nullptr);
    selectTag(mEvent, mEvent->isEnabled() && script ? script->GetEvent() : ZTGLScript::kEventNone);
    // The entry is looked up by its number, so rewording it does not depend on its row.
    const int click = mEvent->findData(ZTGLScript::kEventClick);
    mEvent->setItemText(click, own ? tr("User clicks on the Stage") : tr("User clicks on me"));
    mExitClick->setText(own ? tr("If click on the Stage") : tr("If click on me"));
    // Must run between choosing the event and filling keys and action, because the next two lines
    // ask whether those controls are enabled. With any event but a key press the keys are shown
    // empty.
    EnableScriptEventOutlets();
    mHotKeys->setText(mHotKeys->isEnabled() && script ? script->GetHotKeysString() : QString());
    selectTag(mAction, mAction->isEnabled() && script ? script->GetAction() : 0);
    // Has to follow the enabling above, since it decides anew whether mAppendKey is enabled, and
    // precede showScriptValues, which sets the check marks that layOutAction may have cleared.
    layOutAction(chosenEvent(), chosenAction());
    showGoToSprite(script);
    showScriptValues(script);
}

// Without a script every field is emptied and every box unticked. setText also resets a line
// edit's modified flag, so values filled in here are not taken for edits by commitField.
void ScriptPane::showScriptValues(const ZTGLScript* script)
{
    mLink->setText(script ? script->GetLink() : QString());
    mAppendKey->setChecked(script && script->GetExitParam(Tag::kScriptAppendHotKey));
    mExitClick->setChecked(script && script->GetExitParam(Tag::kScriptExitOnClick));
    mExitKey->setChecked(script && script->GetExitParam(Tag::kScriptExitHotKeys));
    mExitKeys->setText(script ? script->GetExitHotKeysString() : QString());
    mExitSeconds->setChecked(script && script->GetExitParam(Tag::kScriptExitAfterSeconds));
    mSeconds->setText(script ? QString::number(script->GetExitAfterSeconds()) : QString());
    mExitRepetitions->setChecked(script && script->GetExitParam(Tag::kScriptExitAfterRepetitions));
    mRepetitions->setText(script ? QString::number(script->GetExitAfterRepetitions()) : QString());
    // A value stays visible when its condition is off: a script with 2.5 seconds and the box
    // unticked shows 2.5 in a disabled field.
    mExitKeys->setEnabled(mExitKey->isChecked());
    mSeconds->setEnabled(mExitSeconds->isChecked());
    mRepetitions->setEnabled(mExitRepetitions->isChecked());
}

void ScriptPane::showGoToSprite(const ZTGLScript* script)
{
    const ObjectSprite* target = script ? script->GetSpriteToGoStartOrEnd() : nullptr;
    // The cast gives null both for no target and for a target that is not a ZTSprite; either way
    // the pane shows "me" and offers no unlinking.
    const auto* sprite = dynamic_cast<const ZTSprite*>(target);
    // Without a sprite of its own to go to, the script goes to its own sprite's start or end: "me".
    mGoToName->setText(QStringLiteral("     ") + (sprite ? VisibleText::name(sprite->name()) : tr("me")));
    mGoToUnlink->setEnabled(sprite != nullptr);
    mGoToLink->setIcon(SpriteLinkCommands::kindIcon(sprite));
}

// ---- Layout by event and action ----

void ScriptPane::EnableScriptEventOutlets()
{
    const int event = chosenEvent();
    mHotKeys->setEnabled(mEvent->isEnabled() && event == ZTGLScript::kEventKey);
    // An action needs an event to set it off and a script to hold it, so with "None" the pop-up is
    // disabled.
    mAction->setEnabled(mEvent->isEnabled() && event != ZTGLScript::kEventNone &&
                        ScriptPaneCommands::scriptOf(gSpritesSelectedSprite) != nullptr);
}

void ScriptPane::EnableScriptActionOutlets()
{
    layOutAction(chosenEvent(), chosenAction());
}

// Hides every view first, then lets the chosen action show its own, so nothing remains from the
// previous action. The event matters too: it decides about the exit controls and, for the web
// actions, the key box.
void ScriptPane::layOutAction(int event, int action)
{
    for (QWidget* view : {mLinkView, mFileView, mSpriteView, mExitGap, mExitView})
        view->hide();
    mAppendKey->hide();
    mAppendKey->setEnabled(false);
    // Staying on the current frame offers no limit by repetitions, so box and field are hidden and
    // the box is unticked.
    const bool repetitions = action != ZTGLScript::kActionStay;
    if (!repetitions)
        mExitRepetitions->setChecked(false);
    mExitRepetitions->setVisible(repetitions);
    mRepetitions->setVisible(repetitions);
    // Exit conditions are offered only for events tied to a sprite's start or end. "Go to Frame"
    // on "Sprite ends" shows the frame field, the gap and the exit controls; on a key press it
    // shows the frame field alone.
    const bool framed = event == ZTGLScript::kEventFirstFrame || event == ZTGLScript::kEventLastFrame;
    switch (action) {
    case ZTGLScript::kActionOpenUrl:
    case ZTGLScript::kActionRequestUrl:
        mLinkView->show();
        mLinkLabel->setText(tr("Link"));
        mAppendKey->setText(tr("Append key to the link"));
        // A key can be appended only when a key is what sets the script off.
        mAppendKey->setVisible(event == ZTGLScript::kEventKey);
        mAppendKey->setEnabled(event == ZTGLScript::kEventKey);
        break;
    case ZTGLScript::kActionAppleScript:
        mLinkView->show();
        mLinkLabel->setText(tr("Script Text (kept, never run here)"));
        mAppendKey->setText(tr("Use key as variable \"theKey\""));
        // For script text the same box has another meaning and shows for every event.
        mAppendKey->show();
        mAppendKey->setEnabled(true);
        break;
    case ZTGLScript::kActionGoToFrame:
        mLinkView->show();
        mLinkLabel->setText(tr("Frame Number"));
        mExitGap->setVisible(framed);
        mExitView->setVisible(framed);
        break;
    case ZTGLScript::kActionStageSize:
        mLinkView->show();
        mLinkLabel->setText(tr("Stage Size (width x height):"));
        break;
    case ZTGLScript::kActionOpenDocument:
        mLinkView->show();
        mLinkLabel->setText(tr("File Path:"));
        mFileView->show();
        break;
    case ZTGLScript::kActionGoToSpriteStart:
    case ZTGLScript::kActionGoToSpriteEnd:
        mSpriteView->show();
        mExitView->setVisible(framed);
        break;
    case ZTGLScript::kActionStay:
    case ZTGLScript::kActionQuit:
        mExitView->setVisible(framed);
        break;
    // The full screen actions land here: they take no argument and have no exit, so everything
    // stays hidden.
    default:
        break;
    }
}

// A new choice of action starts its argument afresh; the layout alone, which a change of event redoes, keeps
// the argument the script has.
void ScriptPane::showDefaultLink(int action)
{
    // Actions not named here keep the text, so a link survives the switch from opening a web page
    // to requesting it silently.
    if (action == ZTGLScript::kActionGoToFrame)
        mLink->setText(QStringLiteral("0"));
    else if (action == ZTGLScript::kActionStageSize)
        mLink->setText(QStringLiteral("1000 x 500"));
    else if (action == ZTGLScript::kActionOpenDocument)
        mLink->clear();
}

// ---- Commands ----

void ScriptPane::commitField(QLineEdit* field)
{
    const ZTGLScript* script = ScriptPaneCommands::scriptOf(gSpritesSelectedSprite);
    // editingFinished also comes when the field merely loses focus. The modified flag, set by
    // typing and not by setText, tells a real edit from that.
    if (!script || !field->isModified())
        return;
    // Cleared before the command, so that a further editingFinished, such as the loss of focus
    // after Return, does not send the same text twice.
    field->setModified(false);
    mCommands.SetScriptField(field->property("tag").toInt(), field->text());
    // Reads the value back, so the field shows what the script holds rather than what was typed.
    EnabledScriptOutlets();
}

void ScriptPane::openGoToMenu()
{
    if (!gRootNode || !ScriptPaneCommands::canChoose())
        return;
    QMenu menu(this);
    const auto link = [this](ZTSprite* sprite) { mCommands.LinkGoToSprite(sprite); };
    // Starts at the root's children, so the root itself is not offered as a target.
    for (int child = 0; child < gRootNode->numberOfChildren(); ++child)
        SpriteLinkCommands::PutSpriteHierarchyFromItem(*gRootNode->childAtIndex(child), menu, link, false);
    // exec returns only once the menu has closed, so the menu can live on the stack. It opens at
    // the button's lower left corner.
    menu.exec(mGoToLink->mapToGlobal(QPoint(0, mGoToLink->height())));
}

void ScriptPane::chooseAnimationFileToPlay()
{
    if (!ScriptPaneCommands::canChoose())
        return;
    QFileDialog dialog(this, tr("Choose an Orvanti animation file"), QString(),
                       tr("Orvanti animations (*.ovx *.ovxx)"));
    dialog.setIconProvider(NameOnlyFileIconProvider::shared());
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QString path = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    // The selection is tested again because it may have changed while the dialog was open; an
    // empty path means nothing was chosen.
    if (path.isEmpty() || !gSpritesSelectedSprite)
        return;
    ChooseAnimationFile(path);
}

void ScriptPane::ChooseAnimationFile(const QString& path)
{
    QString stored = path;
    if (mRelativePath->isChecked()) {
        // The script reads a relative path from the document's folder; the folder is where a bare name
        // lands.
        const QString probe = ObjectServices::current().GetAbsolutePathName(QStringLiteral("probe"));
        const QString folder = QFileInfo(probe).path();
        const QString relative = QDir(folder).relativeFilePath(path);
        // The full path is kept when there is no probe path, when the folder is the root, or when
        // the relative form resolves to something else. cleanPath removes differences of spelling,
        // such as doubled slashes, before comparing.
        if (!probe.isEmpty() && folder != QStringLiteral("/") &&
            ObjectServices::current().GetAbsolutePathName(relative) == QDir::cleanPath(path))
            stored = relative;
    }
    mCommands.SetAnimationFile(stored);
}
