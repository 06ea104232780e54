#pragma once

#include <QWidget>

#include <optional>

class BrowserGridSource;
class OVBrowserImageView;
class OVBrowserMovieView;
class OVBrowserSplitView;
class OVBrowserTableView;
class QComboBox;
class QLabel;
class QStackedWidget;
class QToolButton;

// The media browser's pane of the inspector: the folder pop-up with the back, forward and places buttons
// above; the grid, the divider with the file's name and information, and the preview below.
class OVBrowserPane : public QWidget
{
    Q_OBJECT

public:
    enum PreviewPage
    {
        kImagePage = 0,
        kMoviePage = 1
    };

    explicit OVBrowserPane(BrowserGridSource& source, QWidget* parent = nullptr);

    QComboBox& folderPopUp() const { return *mFolderPopUp; }
    QToolButton& backButton() const { return *mBack; }
    QToolButton& forwardButton() const { return *mForward; }
    QToolButton& disksButton() const { return *mDisks; }
    OVBrowserTableView& grid() const { return *mGrid; }
    OVBrowserSplitView& splitView() const { return *mSplitView; }
    OVBrowserImageView& imageView() const { return *mImageView; }
    OVBrowserMovieView& movieView() const { return *mMovieView; }

    void showPage(PreviewPage page);
    int shownPage() const;
    // The grid's height: the one asked for until the pane has its size.
    int topSplitViewHeight() const;
    // Asked for before the pane is shown; a height that does not leave room for the preview, or none, gives
    // two thirds of the split view.
    void requestTopSplitViewHeight(std::optional<double> height);
    // Places the movie view in the preview: a picture at its size or scaled down, centred; a sound or a movie
    // without a size over the whole preview.
    void layOutMovieView();
    // The line above the grid telling how many entries of the folder are not shown because their names are
    // not valid UTF-8; hidden for none.
    void showUndecodableCount(int count);
    const QLabel& undecodableLine() const { return *mUndecodable; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyRequestedHeight();

    QComboBox* mFolderPopUp;
    QToolButton* mBack;
    QToolButton* mForward;
    QToolButton* mDisks;
    QLabel* mUndecodable;
    OVBrowserSplitView* mSplitView;
    OVBrowserTableView* mGrid;
    QStackedWidget* mPreview;
    OVBrowserImageView* mImageView;
    QWidget* mMoviePage;
    OVBrowserMovieView* mMovieView;
    std::optional<double> mRequestedTopHeight;
    bool mHeightApplied = false;
};
