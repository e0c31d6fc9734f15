-- Korvana company database: tables the database keeps itself from the rows
-- of the documents, through triggers, so that balances on a date and the next
-- voucher numbers are read from small indexed tables instead of every line.
-- Run after company.sql and before company_rows.sql (the reserved rows then
-- fill them). The program creates the same objects, filled from the stored
-- rows, when it opens a company file made before they existed.
--
-- Because the triggers live in the file, every writer keeps these tables
-- right: the posting engine, record sets writing through, maintenance SQL,
-- the cascading deletes from "Transaction", and any other tool. Nothing else
-- ever writes them.
--
-- A transaction without a date keeps its lines under the day 9999-12-31: they
-- count in a ledger's balance over all dates and on no date, as with the lines.

-- ---------------------------------------------------------------------------
-- Ledger totals: per ledger, the sums of its lines of one day and of one month
-- (Date1 = the month's first day). A ledger's balance on a date is its month
-- totals before that month plus its day totals of that month up to the date.
-- A row exists while at least one line is in it (Lines > 0).
-- ---------------------------------------------------------------------------
CREATE TABLE "LedgerDayTotal" (
    Ledger_ID  INTEGER NOT NULL,
    Date1      DATE NOT NULL,
    Debit      MONEY NOT NULL,
    Credit     MONEY NOT NULL,
    Lines      INTEGER NOT NULL,
    PRIMARY KEY (Ledger_ID, Date1)
);

-- The trial balance reads the days of one month for every ledger.
CREATE INDEX "ix_LedgerDayTotal_Date1" ON "LedgerDayTotal"(Date1, Ledger_ID, Debit, Credit, Lines);

CREATE TABLE "LedgerMonthTotal" (
    Ledger_ID  INTEGER NOT NULL,
    Date1      DATE NOT NULL,             -- the month's first day
    Debit      MONEY NOT NULL,
    Credit     MONEY NOT NULL,
    Lines      INTEGER NOT NULL,
    PRIMARY KEY (Ledger_ID, Date1)
);

-- Every change to the totals goes through this view: a row inserted into it
-- adds its amounts and line count (negative to take lines out) to the day's
-- and the month's totals, and a total left with no line goes.
CREATE VIEW "LedgerTotalChange" AS
    SELECT Ledger_ID, Date1, Debit, Credit, Lines FROM "LedgerDayTotal" WHERE 0;

CREATE TRIGGER "trg_LedgerTotalChange" INSTEAD OF INSERT ON "LedgerTotalChange"
BEGIN
    INSERT INTO "LedgerDayTotal" (Ledger_ID, Date1, Debit, Credit, Lines)
        VALUES (NEW.Ledger_ID, NEW.Date1, NEW.Debit, NEW.Credit, NEW.Lines)
        ON CONFLICT (Ledger_ID, Date1) DO UPDATE
            SET Debit = Debit + excluded.Debit, Credit = Credit + excluded.Credit, Lines = Lines + excluded.Lines;
    DELETE FROM "LedgerDayTotal" WHERE Ledger_ID = NEW.Ledger_ID AND Date1 = NEW.Date1 AND Lines = 0;
    INSERT INTO "LedgerMonthTotal" (Ledger_ID, Date1, Debit, Credit, Lines)
        VALUES (NEW.Ledger_ID, substr(NEW.Date1, 1, 7) || '-01', NEW.Debit, NEW.Credit, NEW.Lines)
        ON CONFLICT (Ledger_ID, Date1) DO UPDATE
            SET Debit = Debit + excluded.Debit, Credit = Credit + excluded.Credit, Lines = Lines + excluded.Lines;
    DELETE FROM "LedgerMonthTotal" WHERE Ledger_ID = NEW.Ledger_ID AND Date1 = substr(NEW.Date1, 1, 7) || '-01' AND Lines = 0;
END;

-- A line counts on its transaction's date. A line deleted by the cascade from
-- its transaction finds the transaction gone and changes nothing: the
-- transaction's own trigger took its lines out before.
CREATE TRIGGER "trg_Ledger_detail_insert" AFTER INSERT ON "Ledger_detail"
BEGIN
    INSERT INTO "LedgerTotalChange"
        SELECT NEW.Ledger_ID, ifnull(T.Date1, '9999-12-31'), ifnull(NEW.Debit, 0), ifnull(NEW.Credit, 0), 1
        FROM "Transaction" T WHERE T.T_ID = NEW.T_ID;
END;

CREATE TRIGGER "trg_Ledger_detail_delete" AFTER DELETE ON "Ledger_detail"
BEGIN
    INSERT INTO "LedgerTotalChange"
        SELECT OLD.Ledger_ID, ifnull(T.Date1, '9999-12-31'), -ifnull(OLD.Debit, 0), -ifnull(OLD.Credit, 0), -1
        FROM "Transaction" T WHERE T.T_ID = OLD.T_ID;
END;

CREATE TRIGGER "trg_Ledger_detail_update" AFTER UPDATE OF Ledger_ID, T_ID, Debit, Credit ON "Ledger_detail"
BEGIN
    INSERT INTO "LedgerTotalChange"
        SELECT OLD.Ledger_ID, ifnull(T.Date1, '9999-12-31'), -ifnull(OLD.Debit, 0), -ifnull(OLD.Credit, 0), -1
        FROM "Transaction" T WHERE T.T_ID = OLD.T_ID;
    INSERT INTO "LedgerTotalChange"
        SELECT NEW.Ledger_ID, ifnull(T.Date1, '9999-12-31'), ifnull(NEW.Debit, 0), ifnull(NEW.Credit, 0), 1
        FROM "Transaction" T WHERE T.T_ID = NEW.T_ID;
END;

-- A transaction takes its lines out before it goes (the cascade then deletes
-- them), moves them when its date or id changes, and takes in lines that name
-- it before it exists (only possible with foreign keys off).
CREATE TRIGGER "trg_Transaction_delete_totals" BEFORE DELETE ON "Transaction"
BEGIN
    INSERT INTO "LedgerTotalChange"
        SELECT Ledger_ID, ifnull(OLD.Date1, '9999-12-31'), -sum(ifnull(Debit, 0)), -sum(ifnull(Credit, 0)), -count(*)
        FROM "Ledger_detail" WHERE T_ID = OLD.T_ID GROUP BY Ledger_ID;
END;

CREATE TRIGGER "trg_Transaction_move_totals" AFTER UPDATE OF T_ID, Date1 ON "Transaction"
    WHEN OLD.T_ID IS NOT NEW.T_ID OR OLD.Date1 IS NOT NEW.Date1
BEGIN
    INSERT INTO "LedgerTotalChange"
        SELECT Ledger_ID, ifnull(OLD.Date1, '9999-12-31'), -sum(ifnull(Debit, 0)), -sum(ifnull(Credit, 0)), -count(*)
        FROM "Ledger_detail" WHERE T_ID = OLD.T_ID GROUP BY Ledger_ID;
    INSERT INTO "LedgerTotalChange"
        SELECT Ledger_ID, ifnull(NEW.Date1, '9999-12-31'), sum(ifnull(Debit, 0)), sum(ifnull(Credit, 0)), count(*)
        FROM "Ledger_detail" WHERE T_ID = NEW.T_ID GROUP BY Ledger_ID;
END;

CREATE TRIGGER "trg_Transaction_insert_totals" AFTER INSERT ON "Transaction"
BEGIN
    INSERT INTO "LedgerTotalChange"
        SELECT Ledger_ID, ifnull(NEW.Date1, '9999-12-31'), sum(ifnull(Debit, 0)), sum(ifnull(Credit, 0)), count(*)
        FROM "Ledger_detail" WHERE T_ID = NEW.T_ID GROUP BY Ledger_ID;
END;

-- ---------------------------------------------------------------------------
-- Voucher numbers: one row per voucher row with what numbering asks of it:
-- the document's type, its number and, for a document with a sale detail row,
-- that row's bill type (one row per detail row, as the join gives). The next
-- number of a type, of sales with their detail and of each sale book is the
-- largest VNo of one index range.
-- ---------------------------------------------------------------------------
CREATE TABLE "VoucherNumber" (
    T_ID        INTEGER NOT NULL,
    Trans_Type  INTEGER,
    VNo         INTEGER,
    Sale        INTEGER NOT NULL,         -- 1 when the document has a SaleDetail row
    BillType    INTEGER                   -- that row's BillType
);
CREATE INDEX "ix_VoucherNumber_T_ID" ON "VoucherNumber"(T_ID);
CREATE INDEX "ix_VoucherNumber_Type_VNo" ON "VoucherNumber"(Trans_Type, VNo);
CREATE INDEX "ix_VoucherNumber_Sale_VNo" ON "VoucherNumber"(Trans_Type, VNo) WHERE Sale = 1;
CREATE INDEX "ix_VoucherNumber_Sale_Book_VNo" ON "VoucherNumber"(Trans_Type, BillType, VNo) WHERE Sale = 1;

-- What VoucherNumber holds for the documents, computed from their rows.
CREATE VIEW "VoucherNumberSource" AS
    SELECT V.T_ID AS T_ID, T.Trans_Type AS Trans_Type, V.VNo AS VNo, S.T_ID IS NOT NULL AS Sale, S.BillType AS BillType
    FROM "Voucher" V JOIN "Transaction" T ON T.T_ID = V.T_ID LEFT JOIN "SaleDetail" S ON S.T_ID = V.T_ID;

-- A T_ID inserted into this view computes that document's rows again. Each
-- change to a document's voucher row, sale detail row or transaction row
-- passes the document through it.
CREATE VIEW "VoucherNumberChange" AS
    SELECT T_ID FROM "VoucherNumber" WHERE 0;

CREATE TRIGGER "trg_VoucherNumberChange" INSTEAD OF INSERT ON "VoucherNumberChange"
BEGIN
    DELETE FROM "VoucherNumber" WHERE T_ID = NEW.T_ID;
    INSERT INTO "VoucherNumber" SELECT * FROM "VoucherNumberSource" WHERE T_ID = NEW.T_ID;
END;

CREATE TRIGGER "trg_Voucher_insert" AFTER INSERT ON "Voucher"
BEGIN
    INSERT INTO "VoucherNumberChange" VALUES (NEW.T_ID);
END;

CREATE TRIGGER "trg_Voucher_delete" AFTER DELETE ON "Voucher"
BEGIN
    INSERT INTO "VoucherNumberChange" VALUES (OLD.T_ID);
END;

CREATE TRIGGER "trg_Voucher_update" AFTER UPDATE OF T_ID, VNo ON "Voucher"
BEGIN
    INSERT INTO "VoucherNumberChange" VALUES (OLD.T_ID), (NEW.T_ID);
END;

CREATE TRIGGER "trg_SaleDetail_insert" AFTER INSERT ON "SaleDetail"
BEGIN
    INSERT INTO "VoucherNumberChange" VALUES (NEW.T_ID);
END;

CREATE TRIGGER "trg_SaleDetail_delete" AFTER DELETE ON "SaleDetail"
BEGIN
    INSERT INTO "VoucherNumberChange" VALUES (OLD.T_ID);
END;

CREATE TRIGGER "trg_SaleDetail_update" AFTER UPDATE OF T_ID, BillType ON "SaleDetail"
BEGIN
    INSERT INTO "VoucherNumberChange" VALUES (OLD.T_ID), (NEW.T_ID);
END;

CREATE TRIGGER "trg_Transaction_insert_numbers" AFTER INSERT ON "Transaction"
BEGIN
    INSERT INTO "VoucherNumberChange" VALUES (NEW.T_ID);
END;

CREATE TRIGGER "trg_Transaction_delete_numbers" AFTER DELETE ON "Transaction"
BEGIN
    INSERT INTO "VoucherNumberChange" VALUES (OLD.T_ID);
END;

CREATE TRIGGER "trg_Transaction_update_numbers" AFTER UPDATE OF T_ID, Trans_Type ON "Transaction"
    WHEN OLD.T_ID IS NOT NEW.T_ID OR OLD.Trans_Type IS NOT NEW.Trans_Type
BEGIN
    INSERT INTO "VoucherNumberChange" VALUES (OLD.T_ID), (NEW.T_ID);
END;
