#pragma once
// The preview of a report on screen: one page at a time, laid out and painted
// when it is shown. Paging forward continues the layout where it stands; the
// few pages laid out last are kept, so paging back a little costs nothing and
// a long report never stands in memory whole. Keys: Page Down / Page Up turn
// the page, Ctrl+Home / Ctrl+End go to the first / last page, + and - zoom.
#include <QScrollArea>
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

    int pageCount() const { return pageCount_; }
    int currentPage() const { return current_ + 1; } // from 1; 0 when there is no page
    void setCurrentPage(int page);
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

signals:
    void previewChanged();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    class PageView;
    struct Kept;
    const Kept* page(int index);
    void restartLayout();
    void resizePage();
    double pixelsPerTwip() const;

    std::shared_ptr<const Report> report_;
    std::unique_ptr<ReportPageStream> stream_; // stands after page `streamAt_`
    int streamAt_ = 0;
    std::map<int, std::shared_ptr<Kept>> kept_;
    quint64 tick_ = 0;
    int pageCount_ = 0;
    int current_ = -1;
    qreal zoom_ = 1.0;
    QString error_;
    PageView* view_ = nullptr;
};

} // namespace korvana
