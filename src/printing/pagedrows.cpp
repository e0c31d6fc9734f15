#include "pagedrows.h"

#include "printframe.h"

#include <algorithm>

namespace korvana {

namespace {

class PagedRows : public ReportData {
public:
    PagedRows(Connection& c, const PagedQuerySpec& query, int pageSize) : conn_(c), query_(query), pageSize_(pageSize)
    {
        PagedQuery q(conn_, query_, pageSize_);
        for (int i = 0; i < q.allColumnCount(); ++i)
            columns_ << q.allColumnName(i);
    }
    QStringList columns() const override { return columns_; }
    Connection* connection() const override { return &conn_; }
    std::unique_ptr<ReportCursor> open() const override
    {
        return std::make_unique<Cursor>(std::make_unique<PagedQuery>(conn_, query_, pageSize_), int(columns_.size()));
    }

private:
    // Page after page, each continuing after the last row of the one before.
    class Cursor : public ReportCursor {
        static constexpr int kFirstRows = 64;
    public:
        Cursor(std::unique_ptr<PagedQuery> q, int columns) : q_(std::move(q)), columns_(size_t(columns)), row_(size_t(columns))
        {
        }
        bool next() override
        {
            if (++at_ >= page_.rows) {
                if (started_ && page_.atEnd)
                    return false;
                // A print reads on to the end: longer pages, as a list read on;
                // the first is no longer than a printed page's rows, so that the
                // first page shows without waiting for the pages after it.
                page_ = started_ ? q_->fetch(page_.lastKey, page_.runningAfter, q_->nextPageRows(page_.rows))
                                 : q_->fetch(std::nullopt, {}, std::min(q_->pageSize(), kFirstRows));
                started_ = true;
                at_ = 0;
                if (page_.rows == 0)
                    return false;
            }
            // Each cell is read once: moved out of the page, not copied.
            const auto first = page_.cells.begin() + std::ptrdiff_t(size_t(at_) * columns_);
            std::move(first, first + std::ptrdiff_t(columns_), row_.begin());
            return true;
        }
        const std::vector<QVariant>& row() const override { return row_; }

    private:
        std::unique_ptr<PagedQuery> q_;
        size_t columns_;
        PagedQuery::Page page_;
        bool started_ = false;
        int at_ = -1;
        std::vector<QVariant> row_;
    };

    Connection& conn_;
    PagedQuerySpec query_;
    int pageSize_;
    QStringList columns_;
};

} // namespace

std::shared_ptr<const ReportData> PagedReportRows(Connection& c, const PagedQuerySpec& query, int pageSize)
{
    return std::make_shared<const PagedRows>(c, query, pageSize);
}

std::shared_ptr<const ReportData> BuiltReportRows(Connection& c, const PagedQuerySpec& query, const WorkTableBuild& built,
                                                  const QString& report)
{
    if (PrintsBuild(built, report))
        return PagedReportRows(c, query);
    PagedQuerySpec none = query;
    none.sql = QStringLiteral("SELECT * FROM (%1) WHERE 0").arg(query.sql);
    return PagedReportRows(c, none);
}

} // namespace korvana
