#include "reportpreview.h"

#include "printing/reportrender.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace korvana {

namespace {
int firstCountMs = ReportPreview::kFirstCountMs;
} // namespace

void ReportPreview::setFirstCountMsForTests(int ms) { firstCountMs = ms < 0 ? kFirstCountMs : ms; }

// A page as laid out, with the fonts and pictures it refers to.
struct ReportPreview::Kept {
    ReportPage page;
    std::vector<QFont> fonts;
    std::vector<QImage> images;
    quint64 used = 0;
};

class ReportPreview::PageView : public QWidget {
public:
    explicit PageView(ReportPreview* owner) : QWidget(owner), owner_(owner) { setAutoFillBackground(false); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::gray);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        if (owner_->current_ < 0)
            return;
        if (owner_->report_ && owner_->report_->drawnElsewhere() && !owner_->kept_.count(owner_->current_)) {
            // Its rows are the print's meanwhile: the page shows once it has ended.
            p.setPen(Qt::darkGray);
            p.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignTop | Qt::AlignHCenter,
                       QStringLiteral("The report is being printed."));
            owner_->awaitPrint_->start();
            return;
        }
        if (owner_->needsTotal_ && owner_->counting()) {
            // Its pages print their total: none is shown before it is known.
            p.setPen(Qt::darkGray);
            p.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignTop | Qt::AlignHCenter,
                       QStringLiteral("Counting the pages: %1").arg(owner_->pageCount_));
            return;
        }
        const Kept* k = owner_->page(owner_->current_);
        if (!k) {
            p.setPen(Qt::red);
            p.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, owner_->error_);
            return;
        }
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const double s = owner_->pixelsPerTwip();
        p.scale(s, s);
        paintReportPage(p, k->page, k->fonts, k->images, owner_->current_, owner_->pageCount_);
    }

private:
    ReportPreview* owner_;
};

ReportPreview::ReportPreview(QWidget* parent) : QScrollArea(parent)
{
    view_ = new PageView(this);
    setWidget(view_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    setFocusPolicy(Qt::StrongFocus);
    countTimer_ = new QTimer(this);
    countTimer_->setSingleShot(true);
    countTimer_->setInterval(0);
    connect(countTimer_, &QTimer::timeout, this, &ReportPreview::countSlice);
    awaitPrint_ = new QTimer(this);
    awaitPrint_->setSingleShot(true);
    awaitPrint_->setInterval(100);
    connect(awaitPrint_, &QTimer::timeout, this, [this] {
        if (report_ && report_->drawnElsewhere())
            awaitPrint_->start();
        else
            view_->update();
    });
    resizePage();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::setReport(std::shared_ptr<const Report> report)
{
    stopCounting();
    report_ = std::move(report);
    needsTotal_ = report_ && reportNeedsPageTotal(*report_);
    stream_.reset();
    kept_.clear();
    pageCount_ = 0;
    current_ = -1;
    error_.clear();
    resizePage();
    view_->update();
}

void ReportPreview::updatePreview()
{
    stopCounting();
    stream_.reset();
    kept_.clear();
    error_.clear();
    const int was = current_;
    pageCount_ = 0;
    current_ = -1;
    if (report_) {
        counter_ = std::make_unique<ReportPageStream>(*report_);
        try {
            countFor(firstCountMs);
        } catch (...) {
            stopCounting();
            resizePage();
            view_->update();
            emit previewChanged();
            throw;
        }
        if (counting()) {
            current_ = std::max(0, std::min(was, pageCount_ - 1));
            countTimer_->start(0);
        } else {
            current_ = pageCount_ > 0 ? std::clamp(was, 0, pageCount_ - 1) : -1;
        }
    }
    resizePage();
    view_->update();
    emit previewChanged();
}

void ReportPreview::stopCounting()
{
    countedWhole_ = false;
    countTimer_->stop();
    counter_.reset();
    counted_.clear();
    lastWanted_ = false;
}

// A page the count laid out, kept with the fonts and pictures it refers to.
void ReportPreview::keep(int index, ReportPageStream& from)
{
    auto k = std::make_shared<Kept>();
    k->page = from.takePage();
    k->fonts = from.fonts();
    k->images = from.images();
    k->used = ++tick_;
    // The first pages are the ones looked at first; the last ones wait for Ctrl+End.
    if (index < kPagesKept / 2 && !kept_.count(index))
        kept_[index] = k;
    counted_[index] = std::move(k);
    while (int(counted_.size()) > kPagesKept / 2)
        counted_.erase(counted_.begin());
}

bool ReportPreview::countFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    bool more = true;
    do {
        more = counter_->next();
        if (more) {
            keep(pageCount_, *counter_);
            ++pageCount_;
        }
    } while (more && clock.elapsed() < ms);
    if (more)
        return true;
    // Counted: the last pages are ready for Ctrl+End.
    for (auto& [index, k] : counted_)
        kept_[index] = std::move(k);
    counted_.clear();
    counter_.reset();
    countedWhole_ = true;
    if (lastWanted_ && pageCount_ > 0) {
        current_ = pageCount_ - 1;
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    }
    lastWanted_ = false;
    dropOldPages(current_);
    return true;
}

void ReportPreview::countSlice()
{
    if (!counter_)
        return;
    if (report_ && report_->drawnElsewhere()) {
        // The print has the rows: the count goes on once it has ended.
        countTimer_->start(100);
        return;
    }
    const int was = pageCount_;
    try {
        countFor(kCountSliceMs);
    } catch (const std::exception& e) {
        const QString why = QString::fromUtf8(e.what());
        stopCounting();
        error_ = why;
        view_->update();
        emit previewChanged();
        emit countFailed(why);
        return;
    }
    if (counting())
        countTimer_->start(0);
    // The first page of a report that prints its total, or the last page
    // asked for, shows when the count ends.
    if (!counting() || was == 0) {
        resizePage();
        view_->update();
    } else if (needsTotal_) {
        view_->update(); // the count it shows in place of the page moves on
    }
    emit previewChanged();
}

void ReportPreview::goToLastPage()
{
    if (counting()) {
        lastWanted_ = true;
        emit previewChanged();
        return;
    }
    setCurrentPage(pageCount_);
}

void ReportPreview::restartLayout()
{
    stream_ = std::make_unique<ReportPageStream>(*report_);
    streamAt_ = 0;
}

// The page, laid out when it is not kept: forward from where the layout
// stands, or from the first page again when it lies behind.
const ReportPreview::Kept* ReportPreview::page(int index)
{
    auto found = kept_.find(index);
    if (found != kept_.end()) {
        found->second->used = ++tick_;
        return found->second.get();
    }
    if (!report_ || report_->drawnElsewhere())
        return nullptr;
    try {
        if (!stream_ || streamAt_ > index)
            restartLayout();
        while (streamAt_ <= index) {
            if (!stream_->next())
                return nullptr;
            ++streamAt_;
            // The pages just before the one asked for are kept too: paging back a little is free.
            if (streamAt_ - 1 >= index - kPagesKept / 2) {
                auto k = std::make_shared<Kept>();
                k->page = stream_->takePage();
                k->fonts = stream_->fonts();
                k->images = stream_->images();
                k->used = ++tick_;
                kept_[streamAt_ - 1] = std::move(k);
            }
        }
    } catch (const std::exception& e) {
        error_ = QString::fromUtf8(e.what());
        stream_.reset();
        return nullptr;
    }
    dropOldPages(index);
    found = kept_.find(index);
    return found == kept_.end() ? nullptr : found->second.get();
}

// Keeps the pages used last, `keepIndex` among them.
void ReportPreview::dropOldPages(int keepIndex)
{
    while (int(kept_.size()) > kPagesKept) {
        auto oldest = kept_.end();
        for (auto it = kept_.begin(); it != kept_.end(); ++it)
            if (it->first != keepIndex && (oldest == kept_.end() || it->second->used < oldest->second->used))
                oldest = it;
        kept_.erase(oldest);
    }
}

void ReportPreview::setCurrentPage(int page)
{
    lastWanted_ = false; // a page chosen by hand stands
    if (pageCount_ == 0)
        return;
    int index = std::clamp(page, 1, pageCount_) - 1;
    // Ahead of the count: the page is laid out now, when the report goes on that far.
    if (counting() && page > pageCount_ && !needsTotal_ && this->page(page - 1))
        index = page - 1;
    if (index == current_)
        return;
    current_ = index;
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    view_->update();
    emit previewChanged();
}

double ReportPreview::pixelsPerTwip() const { return logicalDpiY() / 1440.0 * zoom_; }

void ReportPreview::resizePage()
{
    int w = 11906, h = 16838; // A4 in twips until there is a report
    if (report_) {
        w = report_->pageWidth();
        h = report_->pageHeight();
    }
    const double s = pixelsPerTwip();
    view_->resize(std::max(1, int(w * s)), std::max(1, int(h * s)));
}

void ReportPreview::setZoomFactor(qreal zoom)
{
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    resizePage();
    view_->update();
    emit previewChanged();
}

void ReportPreview::fitToWidth()
{
    const int w = report_ ? report_->pageWidth() : 11906;
    const int room = viewport()->width() - 8;
    if (room > 0)
        setZoomFactor(room / (w * logicalDpiY() / 1440.0));
}

void ReportPreview::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_PageDown: setCurrentPage(currentPage() + 1); return;
    case Qt::Key_PageUp: setCurrentPage(currentPage() - 1); return;
    case Qt::Key_Home:
        if (ctrl) {
            setCurrentPage(1);
            return;
        }
        break;
    case Qt::Key_End:
        if (ctrl) {
            goToLastPage();
            return;
        }
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomIn(); return;
    case Qt::Key_Minus: zoomOut(); return;
    default: break;
    }
    QScrollArea::keyPressEvent(e);
}

} // namespace korvana
