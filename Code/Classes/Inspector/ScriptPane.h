#pragma once

#include "Inspector/ScriptPaneCommands.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class SpriteLinkField;
class ZTGLScript;

// The inspector's script pane: the event the selected sprite's script waits for (choosing one attaches a
// script to an object, none removes it), the hot keys of the key event, the action, and below it the views
// the action needs: the link (web address, frame, stage size or document path) with its append-key box, the
// document chooser, the go-to sprite, and the exit conditions (a click, exit keys, seconds, repetitions).
class ScriptPane : public QWidget
{
    Q_OBJECT

public:
    explicit ScriptPane(QWidget* parent = nullptr);

    // Fills the pane from the selected sprite's script (none: everything disabled and empty).
    void EnabledScriptOutlets();

    QComboBox* eventPopUp() const { return mEvent; }
    QComboBox* actionPopUp() const { return mAction; }
    QLineEdit* field(int tag) const;
    QCheckBox* checkBox(int tag) const;
    QLabel* linkLabel() const { return mLinkLabel; }
    QWidget* linkView() const { return mLinkView; }
    QWidget* exitView() const { return mExitView; }
    QWidget* fileView() const { return mFileView; }
    QWidget* spriteView() const { return mSpriteView; }
    SpriteLinkField* goToSpriteField() const { return mGoToName; }
    QToolButton* goToLinkButton() const { return mGoToLink; }
    QCheckBox* relativePathBox() const { return mRelativePath; }
    const ScriptPaneCommands& commands() const { return mCommands; }

    // The file panel's answer, kept apart so that it can be given without the panel.
    void ChooseAnimationFile(const QString& path);

private:
    QWidget* makeLinkView();
    QWidget* makeExitView();
    QWidget* makeFileView();
    QWidget* makeSpriteView();
    QLineEdit* addExitRow(QWidget* view, int tag, const QString& title, QCheckBox** box);
    void EnableScriptEventOutlets();
    void EnableScriptActionOutlets();
    void layOutAction(int event, int action);
    void showDefaultLink(int action);
    void showScriptValues(const ZTGLScript* script);
    void showGoToSprite(const ZTGLScript* script);
    void openGoToMenu();
    void chooseAnimationFileToPlay();
    void commitField(QLineEdit* field);
    int chosenEvent() const;
    int chosenAction() const;

    ScriptPaneCommands mCommands;
    QComboBox* mEvent;
    QLineEdit* mHotKeys;
    QComboBox* mAction;
    QWidget* mLinkView = nullptr;
    QLabel* mLinkLabel = nullptr;
    QLineEdit* mLink = nullptr;
    QCheckBox* mAppendKey = nullptr;
    QWidget* mFileView = nullptr;
    QCheckBox* mRelativePath = nullptr;
    QWidget* mSpriteView = nullptr;
    QToolButton* mGoToLink = nullptr;
    SpriteLinkField* mGoToName = nullptr;
    QToolButton* mGoToUnlink = nullptr;
    QWidget* mExitGap = nullptr;
    QWidget* mExitView = nullptr;
    QCheckBox* mExitClick = nullptr;
    QCheckBox* mExitKey = nullptr;
    QLineEdit* mExitKeys = nullptr;
    QCheckBox* mExitSeconds = nullptr;
    QLineEdit* mSeconds = nullptr;
    QCheckBox* mExitRepetitions = nullptr;
    QLineEdit* mRepetitions = nullptr;
};
