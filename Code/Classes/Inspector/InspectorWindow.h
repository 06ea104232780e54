#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class Dict;
class QButtonGroup;
class QUrl;
class QLabel;
class QStackedWidget;
class QToolButton;

// The inspector's window: a header with the shown sprite's icons and name, the row of nine pane buttons
// and the pane area. A Ctrl-click on a pane's button tears the pane off into a window of its own (a
// second one brings that window to the front); closing that window docks the pane back.
class InspectorWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPaneCount = 9;
    static constexpr int kDetachedWidth = 252;

    explicit InspectorWindow(QWidget* parent = nullptr);
    ~InspectorWindow() override;

    // The pane's content; the inspector puts its panes here once.
    void setPane(int index, QWidget* content);
    QWidget* pane(int index) const { return mPanes[size_t(index)]; }
    QStackedWidget* tabView() const { return mTabView; }
    QToolButton* paneButton(int index) const { return mButtons[size_t(index)]; }
    static QString paneTitle(int index);

    void showPane(int index);
    int shownPane() const;
    // Torn-off windows keep their frames in these preferences, under "Inspector_DetachedWindow_<title>":
    // a pane torn off again comes back where it was, also in a later run.
    void setFramePreferences(Dict* preferences) { mFramePreferences = preferences; }
    static QString frameKey(int index);
    // Writes the frames of the windows torn off now.
    void saveDetachedFrames(Dict& preferences) const;
    void PutTabViewInAWindow(int index);
    bool isDetached(int index) const { return mDetached[size_t(index)] != nullptr; }
    QWidget* detachedWindow(int index) const { return mDetached[size_t(index)]; }
    void dock(int index);

    // The header: a pane title in grey, or the sprite as its bar in the timeline shows it (the kind's bar
    // texture and icon, the name in the bar's name colour).
    void showTitle(const QString& title);
    void showSprite(const QString& name, int kind);
    QLabel* spriteNameLabel() const { return mName; }
    QLabel* spriteIconView() const { return mSpriteIcon; }
    QLabel* castIconView() const { return mCastIcon; }
    // The parameters pane's button wears the shown sprite's kind (-1: nothing selected, its own picture).
    void showParametersKind(int kind);
    void setPanesEnabled(bool enabled);
    bool panesEnabled() const;
    // A drag of one image or movie file over the pane area shows the surfaces pane (unless the stage,
    // surfaces or file browser pane is shown), so that the file can be dropped on a face's well; the pane
    // area itself takes no drop. Answers whether the pane was switched.
    bool dragFilesEntered(const QList<QUrl>& urls);

Q_SIGNALS:
    void paneChosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeSelector();
    QWidget* makeDetachedWindow(int index);
    void endEditing();
    void saveFrame(int index, Dict& preferences) const;
    std::optional<QRect> storedFrame(int index) const;
    void placeDetachedWindow(int index, QWidget& window, const QWidget& content) const;
    void showPaneIcons();

    QLabel* mSpriteIcon = nullptr;
    QLabel* mCastIcon = nullptr;
    QLabel* mName = nullptr;
    int mParametersKind = -1;
    std::array<QToolButton*, kPaneCount> mButtons{};
    QButtonGroup* mButtonGroup = nullptr;
    QStackedWidget* mTabView;
    std::array<QWidget*, kPaneCount> mPanes{};
    std::array<QWidget*, kPaneCount> mDetached{};
    Dict* mFramePreferences = nullptr;
};
