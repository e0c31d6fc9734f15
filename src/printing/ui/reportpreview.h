#pragma once
// The preview of a report on screen: one page at a time, laid out and painted
// when it is shown. Paging forward continues the layout where it stands; the
// few pages laid out last are kept, so paging back a little costs nothing and
// a long report never stands in memory whole. Keys: Page Down / Page Up turn
// the page, Ctrl+Home / Ctrl+End go to the first / last page, + and - zoom.
//
// The pages are counted by a second layout that runs ahead of the view. A
// short report is counted before it is first shown; a long one shows its
// first page at once and goes on counting a slice at a time between the
// window's events, so that the window repaints and takes its keys while it
// counts (countingChanged tells how far it has come). The last page asked
// for while counting is shown once the count reaches it; a report that
// prints its own page total is shown once its total is known.
//
// While the report is printed or exported (Report::drawnElsewhere), its
// rows are the print's: the count waits, and a page not kept shows once the
// print has ended.
#include <QScrollArea>

class QTimer;
#include <map>
#include <memory>

namespace korvana {

class Report;
class ReportPageStream;
struct ReportPage;

class ReportPreview : public QScrollArea {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget* parent = nullptr);
    ~ReportPreview() override;

    // The report shown (null: an empty view). Call updatePreview to show it.
    void setReport(std::shared_ptr<const Report> report);
    // Lays the report out again from its first page (after it changed) and
    // counts its pages. Throws ReportError or DbError when it cannot be laid
    // out; the view is then empty.
    void updatePreview();

    // The pages counted so far: all of them once counting() is false.
    int pageCount() const { return pageCount_; }
    bool counting() const { return counter_ != nullptr; }
    // Every page once the count has ended whole; -1 while it counts or after
    // it failed.
    int countedPages() const { return countedWhole_ ? pageCount_ : -1; }
    // Whether the last page was asked for while counting: it is shown when
    // the count ends.
    bool goingToLastPage() const { return lastWanted_; }
    int currentPage() const { return current_ + 1; } // from 1; 0 when there is no page
    void setCurrentPage(int page);
    // Ctrl+End: the last page, at once when the pages are counted, else when
    // the count ends.
    void goToLastPage();
    qreal zoomFactor() const { return zoom_; }
    void setZoomFactor(qreal zoom);
    void zoomIn(qreal step = 1.25) { setZoomFactor(zoom_ * step); }
    void zoomOut(qreal step = 1.25) { setZoomFactor(zoom_ / step); }
    void fitToWidth();
    // Pages laid out and kept now (a few, whatever the report's length).
    int pagesKept() const { return int(kept_.size()); }
    // Why the page shown could not be laid out ("" when it could).
    QString lastError() const { return error_; }

    static constexpr int kPagesKept = 8;
    // How long updatePreview counts before the first page is shown, and how
    // long each later slice of the count runs before the window's events are
    // let through again, in milliseconds.
    static constexpr int kFirstCountMs = 100;
    static constexpr int kCountSliceMs = 40;
    // Tests: a smaller first count (0 shows the first page at once; a
    // negative value goes back to kFirstCountMs).
    static void setFirstCountMsForTests(int ms);

signals:
    void previewChanged();
    // The count stopped on a failure (`why`); the pages counted so far stay.
    void countFailed(const QString& why);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    class PageView;
    struct Kept;
    const Kept* page(int index);
    void restartLayout();
    // Counts on for up to `ms` milliseconds; false when the count failed.
    bool countFor(int ms);
    void countSlice();
    void stopCounting();
    void keep(int index, ReportPageStream& from);
    void dropOldPages(int keepIndex);
    void resizePage();
    double pixelsPerTwip() const;

    std::shared_ptr<const Report> report_;
    std::unique_ptr<ReportPageStream> stream_; // stands after page `streamAt_`
    int streamAt_ = 0;
    std::map<int, std::shared_ptr<Kept>> kept_;
    quint64 tick_ = 0;
    // The count's own layout, ahead of the view; null once the count ended.
    std::unique_ptr<ReportPageStream> counter_;
    // The last pages the count laid out: the last page is ready when it ends.
    std::map<int, std::shared_ptr<Kept>> counted_;
    bool lastWanted_ = false;
    bool needsTotal_ = false;
    bool countedWhole_ = false;
    QTimer* awaitPrint_ = nullptr; // looks again once a print of the report has ended
    QTimer* countTimer_ = nullptr;
    int pageCount_ = 0;
    int current_ = -1;
    qreal zoom_ = 1.0;
    QString error_;
    PageView* view_ = nullptr;
};

} // namespace korvana
