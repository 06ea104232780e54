#pragma once

#include <QWidget>

#include <vector>

class OVSlider;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class ValueControlOwner;
class ZTGLPath;

// The path's part of the parameters pane, shown while a path is selected: which node is selected ("Selected
// node 2 of 5"), its point (8000-8002), its outgoing handle (8003-8005), its incoming handle (8006-8008,
// only when the node has a predecessor), the handles' lengths (8009, 8010) and its twist (8011); the lock
// that keeps the two handles opposite (preference "LockPathControlPoints"); the buttons that put a handle
// onto its node and step through the nodes; the Closed box, the profile and the SVG import.
class PathPane : public QWidget
{
    Q_OBJECT

public:
    explicit PathPane(ValueControlOwner& owner, QWidget* parent = nullptr);

    OVSlider* control(int tag) const;
    QLabel* nodeLabel() const { return mNodeLabel; }
    QToolButton* lockButton() const { return mLock; }
    QCheckBox* closedBox() const { return mClosed; }
    QComboBox* profilePopUp() const { return mProfile; }
    QPushButton* button(const QString& objectName) const;

    // Shown, enabled and filled for the selected sprite's path; hidden for other kinds.
    void showSelection();
    // The node controls follow the path's node selection, when it is the shown sprite's path.
    void showNodeOf(const ZTGLPath* path);

Q_SIGNALS:
    void lockClicked(int tag);
    // A command changed what other controls show (the profile's parameters).
    void pathChanged();

private:
    void addNodeControls(ValueControlOwner& owner);
    QPushButton* addButton(QLayout* row, const QString& name, const QString& title, const QString& tip);
    static const ZTGLPath* shownPath();

    QLabel* mNodeLabel;
    std::vector<OVSlider*> mControls;
    QToolButton* mLock = nullptr;
    QCheckBox* mClosed = nullptr;
    QComboBox* mProfile = nullptr;
    std::vector<QPushButton*> mButtons;
};
