#include "billdocument.h"

namespace korvana {

BillDocumentHooks::~BillDocumentHooks() = default;

namespace {
std::shared_ptr<BillDocumentHooks>& installed()
{
    static std::shared_ptr<BillDocumentHooks> h;
    return h;
}
} // namespace

void SetBillDocumentHooks(std::shared_ptr<BillDocumentHooks> hooks) { installed() = std::move(hooks); }
std::shared_ptr<BillDocumentHooks> InstalledBillDocumentHooks() { return installed(); }

} // namespace korvana
