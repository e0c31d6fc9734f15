#pragma once
// The posting engine: every document's transaction with its voucher row,
// ledger lines and stock lines, numbering and duplicate numbers, the ledger,
// group, item and type records with their look-ups, the opening entries, the
// deletion of documents, and ledger balances on a date. Windows and later
// subsystems call it; it shows no window (questions go through korvana::Messages).
#include "account.h"
#include "balances.h"
#include "inventory.h"
#include "postingcommands.h"
#include "transaction.h"
#include "voucher.h"
