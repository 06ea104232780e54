#pragma once

#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>

class OVTextEditorWindow;
class QTextDocument;
class QWidget;
class ZTSprite;
class ZTSprites;
class ZTTreeNode;

// The editors of the text objects: the rich-text editor of 2D texts and counters (and of lettering, which
// creates nothing) and the 3D text editor. Each runs modally, creates the object of a new text or gives an
// edited object its new text as one undo step, and answers the new tree node or nullptr. An edited 2D text
// or counter is hidden on the stage while its editor is open.
class TextEditorCommands
{
public:
    // The kinds the rich-text editor accepts besides the 3D text.
    static constexpr int kKindLettering = 26;

    // Without `dialogParent` the windows belong to the active window. `stageBounds` is the stage view's
    // rectangle: a new 2D text takes the part of the editor's view that lies inside it as its frame.
    TextEditorCommands(ZTSprites& tree, QWidget* dialogParent, std::function<QRectF()> stageBounds);

    // Runs the rich-text editor for the sprite's object, or for a new object of `kind` without a sprite.
    // Kinds other than 2D text, counter, lettering and 3D text beep, and so does a locked sprite.
    ZTTreeNode* Open2DTextEditorWindowWithCast(ZTSprite* sprite, int kind);
    // Runs the 3D text editor for the sprite's 3D text, or for a new one without a sprite. A locked sprite
    // beeps.
    ZTTreeNode* New3DText(ZTSprite* sprite);
    // The editor of the sprite's kind: what Edit Sprite and a double click on the stage open for text
    // objects. False (nothing opened) for other kinds.
    bool EditSprite(ZTSprite* sprite);
    // Cancels an open editor when its document closes or the program quits. The editor then leaves the
    // edited sprite alone: it goes with the document.
    void CloseTextEditorWindow();

    // The message that refuses a counter text, or an empty string for a text with a number field.
    static QString CounterTextProblem(const QString& text);
    // "Edit 2D Counter "Speed "" for a counter named Speed; "New 2D Text" without a sprite.
    static QString EditorTitle(int kind, const ZTSprite* sprite);

    // The transparency of the rich-text editor's view (a preference; on without one).
    void setTransparency(std::function<bool()> query, std::function<void(bool)> store);
    // Tests run the windows through this in place of a modal loop: it answers the window's result.
    static void setModalRunner(std::function<int(OVTextEditorWindow&)> runner);

private:
    QWidget* dialogParent() const;
    // Answers 0 (Cancel) when the document closed or the sprite went meanwhile; `sprite` is then null.
    int runModal(OVTextEditorWindow& window, ZTSprite*& sprite);
    static bool refusesEdits(const ZTSprite* sprite);
    ZTTreeNode* createText(int kind, const OVTextEditorWindow& window);
    void applyEdit(ZTSprite& sprite, const QString& key, const QString& actionName,
                   const QTextDocument& text);

    ZTSprites& mTree;
    QWidget* mDialogParent;
    std::function<QRectF()> mStageBounds;
    std::function<bool()> mTransparentQuery;
    std::function<void(bool)> mTransparentStore;
    QPointer<OVTextEditorWindow> mOpenWindow;
    bool mDocumentClosed = false;
    // The rich-text editor opens with its ruler as it was last closed.
    bool mRulerShown = false;
};
