/*
 * Builds the browser's pane from a row of buttons, a line of notice and a splitter that holds the
 * grid above a two-page preview. A height asked for the grid waits until the splitter has a real
 * height, is applied once, and from then on the splitter's own height counts. The movie view sits
 * in no layout: layOutMovieView() places it by hand from the size of its page and of the loaded
 * movie, so it has to run again when either changes.
 */
#include "Browser/OVBrowserPane.h"

#include "Browser/OVBrowserImageView.h"
#include "Browser/OVBrowserMovieView.h"
#include "Browser/OVBrowserSplitView.h"
#include "Browser/OVBrowserTableView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QToolButton* toolButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

OVBrowserPane::OVBrowserPane(BrowserGridSource& source, QWidget* parent)
    : QWidget(parent), mFolderPopUp(new QComboBox(this)),
      mBack(toolButton(this, QStyle::SP_ArrowBack, tr("Back"))),
      mForward(toolButton(this, QStyle::SP_ArrowForward, tr("Forward"))),
      mDisks(toolButton(this, QStyle::SP_DriveHDIcon, tr("Places"))), mUndecodable(new QLabel(this)),
      mSplitView(new OVBrowserSplitView(this)), mGrid(new OVBrowserTableView(source, mSplitView)),
      mPreview(new QStackedWidget(mSplitView)), mImageView(new OVBrowserImageView(mPreview)),
      mMoviePage(new QWidget(mPreview)), mMovieView(new OVBrowserMovieView(mMoviePage))
{
    // The width follows the minimum of 8 characters and not the longest entry, so a long folder
    // name does not widen the pane.
    mFolderPopUp->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    mFolderPopUp->setMinimumContentsLength(8);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 2);
    bar->addWidget(mFolderPopUp, 1);
    bar->addWidget(mBack);
    bar->addWidget(mForward);
    bar->addWidget(mDisks);
    mUndecodable->setWordWrap(true);
    mUndecodable->setContentsMargins(6, 0, 6, 2);
    QFont small = mUndecodable->font();
    small.setPointSize(10);
    mUndecodable->setFont(small);
    mUndecodable->hide();
    // The page shows beside and below a movie view smaller than itself, so it is painted black
    // like the view.
    mMoviePage->setAutoFillBackground(true);
    QPalette black = mMoviePage->palette();
    black.setColor(QPalette::Window, Qt::black);
    mMoviePage->setPalette(black);
    // The order of adding must match the values of PreviewPage, which showPage() passes on as the
    // index.
    mPreview->addWidget(mImageView);
    mPreview->addWidget(mMoviePage);
    mSplitView->addWidget(mGrid);
    mSplitView->addWidget(mPreview);
    // Extra height goes to the grid, while the preview keeps its own when the pane is resized.
    mSplitView->setStretchFactor(0, 1);
    mSplitView->setStretchFactor(1, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(mUndecodable);
    layout->addWidget(mSplitView, 1);
    // Moving the divider resizes the preview but not the pane, so resizeEvent() does not cover
    // this case.
    connect(mSplitView, &QSplitter::splitterMoved, this, [this] { layOutMovieView(); });
}

void OVBrowserPane::showUndecodableCount(int count)
{
    mUndecodable->setText(count == 1
                              ? tr("1 item is not shown: its name is not valid UTF-8.")
                              : tr("%1 items are not shown: their names are not valid UTF-8.").arg(count));
    mUndecodable->setVisible(count > 0);
}

void OVBrowserPane::showPage(PreviewPage page)
{
    mPreview->setCurrentIndex(page);
}

int OVBrowserPane::shownPage() const
{
    return mPreview->currentIndex();
}

int OVBrowserPane::topSplitViewHeight() const
{
    // A request still waiting is returned as it was asked, unchecked, because the splitter has no
    // meaningful height yet.
    if (!mHeightApplied && mRequestedTopHeight)
        return static_cast<int>(*mRequestedTopHeight);
    return mSplitView->topHeight();
}

void OVBrowserPane::requestTopSplitViewHeight(std::optional<double> height)
{
    mRequestedTopHeight = height;
    // Clearing the flag leaves the request to the next resizeEvent() when the splitter has no
    // usable height now.
    mHeightApplied = false;
    if (mSplitView->height() > OVBrowserSplitView::kDividerThickness)
        applyRequestedHeight();
}

void OVBrowserPane::applyRequestedHeight()
{
    const double total = mSplitView->height();
    // With a total of 600, a request of 450 is kept, while 700, a negative number, NaN or no
    // request gives 400.
    double top = total * 2.0 / 3.0;
    if (mRequestedTopHeight && std::isfinite(*mRequestedTopHeight) && *mRequestedTopHeight >= 0 &&
        *mRequestedTopHeight < total)
        top = *mRequestedTopHeight;
    mSplitView->setTopHeight(static_cast<int>(top));
    mHeightApplied = true;
    layOutMovieView();
}

void OVBrowserPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Applied only once for each request, so later resizes do not undo a divider the user has
    // moved.
    if (!mHeightApplied && mSplitView->height() > OVBrowserSplitView::kDividerThickness)
        applyRequestedHeight();
    layOutMovieView();
}

void OVBrowserPane::layOutMovieView()
{
    const int available = mMoviePage->width();
    const int high = mMoviePage->height();
    const QSize natural = mMovieView->naturalSize();
    if (!mMovieView->hasPicture() || natural.width() < 1 || natural.height() < 1) {
        mMovieView->setGeometry(0, 0, available, high);
        return;
    }
    // The controller's height is taken off before scaling and added back after, so only the
    // picture shrinks. On a page of 400 by 256, a 640 by 480 movie has 240 for its height, is
    // halved to 320 by 240, and the view becomes 320 by 256 at x 40.
    const int pictureHigh = qMax(1, high - OVBrowserMovieView::kControllerHeight);
    QSizeF picture = natural;
    const double reduction = std::max(picture.width() / qMax(1, available), picture.height() / pictureHigh);
    if (reduction > 1.0)
        picture /= reduction;
    const int width = static_cast<int>(picture.width());
    const int height = static_cast<int>(picture.height()) + OVBrowserMovieView::kControllerHeight;
    mMovieView->setGeometry((available - width) / 2, 0, width, height);
}
