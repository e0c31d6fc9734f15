#include "billdocument.h"

namespace korvana {

BillDocumentHooks::~BillDocumentHooks() = default;

namespace {
std::shared_ptr<BillDocumentHooks>& installed()
{
    static std::shared_ptr<BillDocumentHooks> h;
    return h;
}

class StoredBills : public BillDocumentHooks {
public:
    BillLoadResult loadForModify(BillFormController& form, std::int32_t tId) override
    {
        BillLoadResult r = LoadBillForModify(form.document(), tId);
        // A stored sale's series is the one the next party choice compares with.
        if (form.traits().form().partyDecidesBillType && r.complete)
            form.memory().SaleBillType = form.document().header.billType;
        return r;
    }
    BillSaveResult save(BillFormController& form, const BillSaveAnswers& answers) override
    {
        BillDocument& doc = form.document();
        // The sale's series is the one its party decided.
        if (form.traits().form().partyDecidesBillType)
            doc.header.billType = form.memory().SaleBillType;
        return SaveBill(doc, answers);
    }
    QString startNextBill(BillFormController& form) override
    {
        const QString status = StartNextBill(form.document());
        form.headerToGrid(); // the next bill starts at its first line
        return status;
    }
};
} // namespace

void SetBillDocumentHooks(std::shared_ptr<BillDocumentHooks> hooks) { installed() = std::move(hooks); }
std::shared_ptr<BillDocumentHooks> InstalledBillDocumentHooks() { return installed(); }
std::shared_ptr<BillDocumentHooks> StoredBillHooks() { return std::make_shared<StoredBills>(); }

} // namespace korvana
