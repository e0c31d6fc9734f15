#pragma once
namespace korvana {
// Makes the quotation window reachable: the entry "Quotation" of the main
// window's (hidden) Quotation menu opens it for a new quotation.
void RegisterQuotationWindows();
} // namespace korvana
