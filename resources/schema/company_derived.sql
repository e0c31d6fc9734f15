-- Korvana company database: tables the database keeps itself from the rows
-- of the documents, through triggers, so that balances on a date, stock on a
-- date with the rates that value it, and the next voucher numbers are read
-- from small indexed tables instead of every line.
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

-- ---------------------------------------------------------------------------
-- Item stock totals: per item, what its stock lines (Production: goods in,
-- Consumption: goods out) of one day, of one month and of one year (Date1 =
-- the month's or the year's first day) add up to: the quantities in and out (PQuantity, the primary
-- unit, free goods included) and what the stock valuation's rates are made
-- of: the count and sum of the line rates (PRate) of goods in and of goods
-- out whose entered quantity is not 0, the count, sum, lowest and highest rate
-- of the sale (type 1) and of the purchase (type 5) lines, and the T_ID and
-- rate of the last line saved in each direction (the highest T_ID, the last
-- of its lines); and what the item-wise trading account reads: the lines'
-- amounts in and out, and the quantity and amount of the production (type 6,
-- in) and consumption (type 7, out) entries. An item's stock on a date is its
-- year totals before that year, its month totals of that year before that
-- month and its day totals of that month up to the date: a few rows an item
-- however old the books. A row exists while at least one line is in it. Lines
-- of a transaction without a date count under 9999-12-31, as with the ledger
-- totals. The tables are kept in the order of their key, so one item's days,
-- months or years are read in place.
-- ---------------------------------------------------------------------------
CREATE TABLE "ItemDayTotal" (
    Item_No      INTEGER NOT NULL,
    Date1        DATE NOT NULL,
    LowT_ID      INTEGER NOT NULL,        -- the lowest and highest T_ID of the day's lines:
    HighT_ID     INTEGER NOT NULL,        -- a recount reads the item's lines in that range
    InQty        REAL NOT NULL,
    OutQty       REAL NOT NULL,
    InLines      INTEGER NOT NULL,
    OutLines     INTEGER NOT NULL,
    InRates      INTEGER NOT NULL,        -- goods in with a rate and an entered quantity
    InRateSum    MONEY NOT NULL,
    OutRates     INTEGER NOT NULL,        -- goods out with a rate and an entered quantity
    OutRateSum   MONEY NOT NULL,
    BuyRates     INTEGER NOT NULL,        -- purchase lines with a rate
    BuyRateSum   MONEY NOT NULL,
    BuyRateMin   MONEY,
    BuyRateMax   MONEY,
    SaleRates    INTEGER NOT NULL,        -- sale lines with a rate
    SaleRateSum  MONEY NOT NULL,
    SaleRateMin  MONEY,
    SaleRateMax  MONEY,
    LastInT_ID   INTEGER,                 -- the last line in: its T_ID and rate
    LastInRate   MONEY,
    LastOutT_ID  INTEGER,                 -- the last line out
    LastOutRate  MONEY,
    InAmt        MONEY NOT NULL,          -- the lines' amounts in and out
    OutAmt       MONEY NOT NULL,
    ProdQty      REAL NOT NULL,           -- production entries (goods in of type 6)
    ProdAmt      MONEY NOT NULL,
    ConsQty      REAL NOT NULL,           -- consumption entries (goods out of type 7)
    ConsAmt      MONEY NOT NULL,
    PRIMARY KEY (Item_No, Date1)
) WITHOUT ROWID;

-- The stock valuation reads the days of one month for every item.
CREATE INDEX "ix_ItemDayTotal_Date1" ON "ItemDayTotal"(Date1, Item_No);

CREATE TABLE "ItemMonthTotal" (
    Item_No      INTEGER NOT NULL,
    Date1        DATE NOT NULL,           -- the month's first day
    InQty        REAL NOT NULL,
    OutQty       REAL NOT NULL,
    InLines      INTEGER NOT NULL,
    OutLines     INTEGER NOT NULL,
    InRates      INTEGER NOT NULL,
    InRateSum    MONEY NOT NULL,
    OutRates     INTEGER NOT NULL,
    OutRateSum   MONEY NOT NULL,
    BuyRates     INTEGER NOT NULL,
    BuyRateSum   MONEY NOT NULL,
    BuyRateMin   MONEY,
    BuyRateMax   MONEY,
    SaleRates    INTEGER NOT NULL,
    SaleRateSum  MONEY NOT NULL,
    SaleRateMin  MONEY,
    SaleRateMax  MONEY,
    LastInT_ID   INTEGER,
    LastInRate   MONEY,
    LastOutT_ID  INTEGER,
    LastOutRate  MONEY,
    InAmt        MONEY NOT NULL,
    OutAmt       MONEY NOT NULL,
    ProdQty      REAL NOT NULL,
    ProdAmt      MONEY NOT NULL,
    ConsQty      REAL NOT NULL,
    ConsAmt      MONEY NOT NULL,
    PRIMARY KEY (Item_No, Date1)
) WITHOUT ROWID;

-- The stock valuation reads the months of one year for every item.
CREATE INDEX "ix_ItemMonthTotal_Date1" ON "ItemMonthTotal"(Date1, Item_No);

CREATE TABLE "ItemYearTotal" (
    Item_No      INTEGER NOT NULL,
    Date1        DATE NOT NULL,           -- the year's first day
    InQty        REAL NOT NULL,
    OutQty       REAL NOT NULL,
    InLines      INTEGER NOT NULL,
    OutLines     INTEGER NOT NULL,
    InRates      INTEGER NOT NULL,
    InRateSum    MONEY NOT NULL,
    OutRates     INTEGER NOT NULL,
    OutRateSum   MONEY NOT NULL,
    BuyRates     INTEGER NOT NULL,
    BuyRateSum   MONEY NOT NULL,
    BuyRateMin   MONEY,
    BuyRateMax   MONEY,
    SaleRates    INTEGER NOT NULL,
    SaleRateSum  MONEY NOT NULL,
    SaleRateMin  MONEY,
    SaleRateMax  MONEY,
    LastInT_ID   INTEGER,
    LastInRate   MONEY,
    LastOutT_ID  INTEGER,
    LastOutRate  MONEY,
    InAmt        MONEY NOT NULL,
    OutAmt       MONEY NOT NULL,
    ProdQty      REAL NOT NULL,
    ProdAmt      MONEY NOT NULL,
    ConsQty      REAL NOT NULL,
    ConsAmt      MONEY NOT NULL,
    PRIMARY KEY (Item_No, Date1)
) WITHOUT ROWID;

-- Every stock line with what the totals read of it: its direction (Inward 1
-- for goods in), its transaction's type and its day.
CREATE VIEW "ItemLine" AS
    SELECT P.Item_No AS Item_No, P.T_ID AS T_ID, P.rowid AS Line, 1 AS Inward, P.PQuantity AS PQuantity,
           P.Quantity AS Quantity, P.PRate AS PRate, P.Amount AS Amount, T.Trans_Type AS Trans_Type,
           ifnull(T.Date1, '9999-12-31') AS Day
    FROM "Production" P JOIN "Transaction" T ON T.T_ID = P.T_ID
    UNION ALL
    SELECT C.Item_No, C.T_ID, C.rowid, 0, C.PQuantity, C.Quantity, C.PRate, C.Amount, T.Trans_Type, ifnull(T.Date1, '9999-12-31')
    FROM "Consumption" C JOIN "Transaction" T ON T.T_ID = C.T_ID;

-- What one line adds to its day's, month's and year's totals: a row inserted
-- into this view is added to all three (Lines 1 with the line's figures; a line of a
-- T_ID at least the last one's becomes the last line, as lines are saved in
-- order within their transaction).
CREATE VIEW "ItemTotalAdd" AS
    SELECT Item_No, Date1, LowT_ID AS T_ID, InQty, OutQty, InLines, OutLines, InRates, InRateSum, OutRates, OutRateSum,
           BuyRates, BuyRateSum, BuyRateMin, BuyRateMax, SaleRates, SaleRateSum, SaleRateMin, SaleRateMax,
           LastInT_ID, LastInRate, LastOutT_ID, LastOutRate, InAmt, OutAmt, ProdQty, ProdAmt, ConsQty, ConsAmt
    FROM "ItemDayTotal" WHERE 0;

CREATE TRIGGER "trg_ItemTotalAdd" INSTEAD OF INSERT ON "ItemTotalAdd"
BEGIN
    INSERT INTO "ItemDayTotal" (Item_No, Date1, LowT_ID, HighT_ID, InQty, OutQty, InLines, OutLines, InRates, InRateSum,
                                OutRates, OutRateSum, BuyRates, BuyRateSum, BuyRateMin, BuyRateMax, SaleRates, SaleRateSum,
                                SaleRateMin, SaleRateMax, LastInT_ID, LastInRate, LastOutT_ID, LastOutRate, InAmt, OutAmt,
                                ProdQty, ProdAmt, ConsQty, ConsAmt)
        VALUES (NEW.Item_No, NEW.Date1, NEW.T_ID, NEW.T_ID, NEW.InQty, NEW.OutQty, NEW.InLines, NEW.OutLines, NEW.InRates,
                NEW.InRateSum, NEW.OutRates, NEW.OutRateSum, NEW.BuyRates, NEW.BuyRateSum, NEW.BuyRateMin, NEW.BuyRateMax,
                NEW.SaleRates, NEW.SaleRateSum, NEW.SaleRateMin, NEW.SaleRateMax, NEW.LastInT_ID, NEW.LastInRate,
                NEW.LastOutT_ID, NEW.LastOutRate, NEW.InAmt, NEW.OutAmt, NEW.ProdQty, NEW.ProdAmt, NEW.ConsQty, NEW.ConsAmt)
        ON CONFLICT (Item_No, Date1) DO UPDATE SET
            LowT_ID = min(LowT_ID, excluded.LowT_ID), HighT_ID = max(HighT_ID, excluded.HighT_ID),
            InQty = InQty + excluded.InQty, OutQty = OutQty + excluded.OutQty,
            InLines = InLines + excluded.InLines, OutLines = OutLines + excluded.OutLines,
            InRates = InRates + excluded.InRates, InRateSum = InRateSum + excluded.InRateSum,
            OutRates = OutRates + excluded.OutRates, OutRateSum = OutRateSum + excluded.OutRateSum,
            BuyRates = BuyRates + excluded.BuyRates, BuyRateSum = BuyRateSum + excluded.BuyRateSum,
            BuyRateMin = coalesce(min(BuyRateMin, excluded.BuyRateMin), BuyRateMin, excluded.BuyRateMin),
            BuyRateMax = coalesce(max(BuyRateMax, excluded.BuyRateMax), BuyRateMax, excluded.BuyRateMax),
            SaleRates = SaleRates + excluded.SaleRates, SaleRateSum = SaleRateSum + excluded.SaleRateSum,
            SaleRateMin = coalesce(min(SaleRateMin, excluded.SaleRateMin), SaleRateMin, excluded.SaleRateMin),
            SaleRateMax = coalesce(max(SaleRateMax, excluded.SaleRateMax), SaleRateMax, excluded.SaleRateMax),
            LastInRate = CASE WHEN excluded.LastInT_ID >= ifnull(LastInT_ID, excluded.LastInT_ID) THEN excluded.LastInRate ELSE LastInRate END,
            LastInT_ID = CASE WHEN excluded.LastInT_ID >= ifnull(LastInT_ID, excluded.LastInT_ID) THEN excluded.LastInT_ID ELSE LastInT_ID END,
            LastOutRate = CASE WHEN excluded.LastOutT_ID >= ifnull(LastOutT_ID, excluded.LastOutT_ID) THEN excluded.LastOutRate ELSE LastOutRate END,
            LastOutT_ID = CASE WHEN excluded.LastOutT_ID >= ifnull(LastOutT_ID, excluded.LastOutT_ID) THEN excluded.LastOutT_ID ELSE LastOutT_ID END,
            InAmt = InAmt + excluded.InAmt, OutAmt = OutAmt + excluded.OutAmt,
            ProdQty = ProdQty + excluded.ProdQty, ProdAmt = ProdAmt + excluded.ProdAmt,
            ConsQty = ConsQty + excluded.ConsQty, ConsAmt = ConsAmt + excluded.ConsAmt;
    INSERT INTO "ItemMonthTotal" (Item_No, Date1, InQty, OutQty, InLines, OutLines, InRates, InRateSum, OutRates, OutRateSum,
                                  BuyRates, BuyRateSum, BuyRateMin, BuyRateMax, SaleRates, SaleRateSum, SaleRateMin, SaleRateMax,
                                  LastInT_ID, LastInRate, LastOutT_ID, LastOutRate, InAmt, OutAmt, ProdQty, ProdAmt, ConsQty,
                                  ConsAmt)
        VALUES (NEW.Item_No, substr(NEW.Date1, 1, 7) || '-01', NEW.InQty, NEW.OutQty, NEW.InLines, NEW.OutLines, NEW.InRates,
                NEW.InRateSum, NEW.OutRates, NEW.OutRateSum, NEW.BuyRates, NEW.BuyRateSum, NEW.BuyRateMin, NEW.BuyRateMax,
                NEW.SaleRates, NEW.SaleRateSum, NEW.SaleRateMin, NEW.SaleRateMax, NEW.LastInT_ID, NEW.LastInRate,
                NEW.LastOutT_ID, NEW.LastOutRate, NEW.InAmt, NEW.OutAmt, NEW.ProdQty, NEW.ProdAmt, NEW.ConsQty, NEW.ConsAmt)
        ON CONFLICT (Item_No, Date1) DO UPDATE SET
            InQty = InQty + excluded.InQty, OutQty = OutQty + excluded.OutQty,
            InLines = InLines + excluded.InLines, OutLines = OutLines + excluded.OutLines,
            InRates = InRates + excluded.InRates, InRateSum = InRateSum + excluded.InRateSum,
            OutRates = OutRates + excluded.OutRates, OutRateSum = OutRateSum + excluded.OutRateSum,
            BuyRates = BuyRates + excluded.BuyRates, BuyRateSum = BuyRateSum + excluded.BuyRateSum,
            BuyRateMin = coalesce(min(BuyRateMin, excluded.BuyRateMin), BuyRateMin, excluded.BuyRateMin),
            BuyRateMax = coalesce(max(BuyRateMax, excluded.BuyRateMax), BuyRateMax, excluded.BuyRateMax),
            SaleRates = SaleRates + excluded.SaleRates, SaleRateSum = SaleRateSum + excluded.SaleRateSum,
            SaleRateMin = coalesce(min(SaleRateMin, excluded.SaleRateMin), SaleRateMin, excluded.SaleRateMin),
            SaleRateMax = coalesce(max(SaleRateMax, excluded.SaleRateMax), SaleRateMax, excluded.SaleRateMax),
            LastInRate = CASE WHEN excluded.LastInT_ID >= ifnull(LastInT_ID, excluded.LastInT_ID) THEN excluded.LastInRate ELSE LastInRate END,
            LastInT_ID = CASE WHEN excluded.LastInT_ID >= ifnull(LastInT_ID, excluded.LastInT_ID) THEN excluded.LastInT_ID ELSE LastInT_ID END,
            LastOutRate = CASE WHEN excluded.LastOutT_ID >= ifnull(LastOutT_ID, excluded.LastOutT_ID) THEN excluded.LastOutRate ELSE LastOutRate END,
            LastOutT_ID = CASE WHEN excluded.LastOutT_ID >= ifnull(LastOutT_ID, excluded.LastOutT_ID) THEN excluded.LastOutT_ID ELSE LastOutT_ID END,
            InAmt = InAmt + excluded.InAmt, OutAmt = OutAmt + excluded.OutAmt,
            ProdQty = ProdQty + excluded.ProdQty, ProdAmt = ProdAmt + excluded.ProdAmt,
            ConsQty = ConsQty + excluded.ConsQty, ConsAmt = ConsAmt + excluded.ConsAmt;
    INSERT INTO "ItemYearTotal" (Item_No, Date1, InQty, OutQty, InLines, OutLines, InRates, InRateSum, OutRates, OutRateSum,
                                  BuyRates, BuyRateSum, BuyRateMin, BuyRateMax, SaleRates, SaleRateSum, SaleRateMin, SaleRateMax,
                                  LastInT_ID, LastInRate, LastOutT_ID, LastOutRate, InAmt, OutAmt, ProdQty, ProdAmt, ConsQty,
                                  ConsAmt)
        VALUES (NEW.Item_No, substr(NEW.Date1, 1, 4) || '-01-01', NEW.InQty, NEW.OutQty, NEW.InLines, NEW.OutLines, NEW.InRates,
                NEW.InRateSum, NEW.OutRates, NEW.OutRateSum, NEW.BuyRates, NEW.BuyRateSum, NEW.BuyRateMin, NEW.BuyRateMax,
                NEW.SaleRates, NEW.SaleRateSum, NEW.SaleRateMin, NEW.SaleRateMax, NEW.LastInT_ID, NEW.LastInRate,
                NEW.LastOutT_ID, NEW.LastOutRate, NEW.InAmt, NEW.OutAmt, NEW.ProdQty, NEW.ProdAmt, NEW.ConsQty, NEW.ConsAmt)
        ON CONFLICT (Item_No, Date1) DO UPDATE SET
            InQty = InQty + excluded.InQty, OutQty = OutQty + excluded.OutQty,
            InLines = InLines + excluded.InLines, OutLines = OutLines + excluded.OutLines,
            InRates = InRates + excluded.InRates, InRateSum = InRateSum + excluded.InRateSum,
            OutRates = OutRates + excluded.OutRates, OutRateSum = OutRateSum + excluded.OutRateSum,
            BuyRates = BuyRates + excluded.BuyRates, BuyRateSum = BuyRateSum + excluded.BuyRateSum,
            BuyRateMin = coalesce(min(BuyRateMin, excluded.BuyRateMin), BuyRateMin, excluded.BuyRateMin),
            BuyRateMax = coalesce(max(BuyRateMax, excluded.BuyRateMax), BuyRateMax, excluded.BuyRateMax),
            SaleRates = SaleRates + excluded.SaleRates, SaleRateSum = SaleRateSum + excluded.SaleRateSum,
            SaleRateMin = coalesce(min(SaleRateMin, excluded.SaleRateMin), SaleRateMin, excluded.SaleRateMin),
            SaleRateMax = coalesce(max(SaleRateMax, excluded.SaleRateMax), SaleRateMax, excluded.SaleRateMax),
            LastInRate = CASE WHEN excluded.LastInT_ID >= ifnull(LastInT_ID, excluded.LastInT_ID) THEN excluded.LastInRate ELSE LastInRate END,
            LastInT_ID = CASE WHEN excluded.LastInT_ID >= ifnull(LastInT_ID, excluded.LastInT_ID) THEN excluded.LastInT_ID ELSE LastInT_ID END,
            LastOutRate = CASE WHEN excluded.LastOutT_ID >= ifnull(LastOutT_ID, excluded.LastOutT_ID) THEN excluded.LastOutRate ELSE LastOutRate END,
            LastOutT_ID = CASE WHEN excluded.LastOutT_ID >= ifnull(LastOutT_ID, excluded.LastOutT_ID) THEN excluded.LastOutT_ID ELSE LastOutT_ID END,
            InAmt = InAmt + excluded.InAmt, OutAmt = OutAmt + excluded.OutAmt,
            ProdQty = ProdQty + excluded.ProdQty, ProdAmt = ProdAmt + excluded.ProdAmt,
            ConsQty = ConsQty + excluded.ConsQty, ConsAmt = ConsAmt + excluded.ConsAmt;
END;

-- One line of ItemLine's shape as its totals count it: inserted into this
-- view, the line is added to its day, month and year.
CREATE VIEW "ItemLineAdd" AS
    SELECT Item_No, T_ID, Inward, PQuantity, Quantity, PRate, Amount, Trans_Type, Day FROM "ItemLine" WHERE 0;

CREATE TRIGGER "trg_ItemLineAdd" INSTEAD OF INSERT ON "ItemLineAdd"
BEGIN
    INSERT INTO "ItemTotalAdd" (Item_No, Date1, T_ID, InQty, OutQty, InLines, OutLines, InRates, InRateSum, OutRates,
                                OutRateSum, BuyRates, BuyRateSum, BuyRateMin, BuyRateMax, SaleRates, SaleRateSum, SaleRateMin,
                                SaleRateMax, LastInT_ID, LastInRate, LastOutT_ID, LastOutRate, InAmt, OutAmt, ProdQty, ProdAmt,
                                ConsQty, ConsAmt)
        SELECT NEW.Item_No, NEW.Day, NEW.T_ID, I * ifnull(NEW.PQuantity, 0), O * ifnull(NEW.PQuantity, 0), I, O,
               I * Rated, CASE WHEN I * Rated THEN NEW.PRate ELSE 0 END, O * Rated, CASE WHEN O * Rated THEN NEW.PRate ELSE 0 END,
               Buy, CASE WHEN Buy THEN NEW.PRate ELSE 0 END, CASE WHEN Buy THEN NEW.PRate END, CASE WHEN Buy THEN NEW.PRate END,
               Sale, CASE WHEN Sale THEN NEW.PRate ELSE 0 END, CASE WHEN Sale THEN NEW.PRate END, CASE WHEN Sale THEN NEW.PRate END,
               CASE WHEN I THEN NEW.T_ID END, CASE WHEN I THEN NEW.PRate END,
               CASE WHEN O THEN NEW.T_ID END, CASE WHEN O THEN NEW.PRate END,
               I * ifnull(NEW.Amount, 0), O * ifnull(NEW.Amount, 0),
               Prod * ifnull(NEW.PQuantity, 0), Prod * ifnull(NEW.Amount, 0),
               Cons * ifnull(NEW.PQuantity, 0), Cons * ifnull(NEW.Amount, 0)
        FROM (SELECT CASE WHEN NEW.Inward THEN 1 ELSE 0 END AS I, CASE WHEN NEW.Inward THEN 0 ELSE 1 END AS O,
                     CASE WHEN NEW.PRate IS NOT NULL AND NEW.Quantity <> 0 THEN 1 ELSE 0 END AS Rated,
                     CASE WHEN NEW.Inward AND NEW.Trans_Type = 5 AND NEW.PRate IS NOT NULL THEN 1 ELSE 0 END AS Buy,
                     CASE WHEN NOT NEW.Inward AND NEW.Trans_Type = 1 AND NEW.PRate IS NOT NULL THEN 1 ELSE 0 END AS Sale,
                     CASE WHEN NEW.Inward AND NEW.Trans_Type = 6 THEN 1 ELSE 0 END AS Prod,
                     CASE WHEN NOT NEW.Inward AND NEW.Trans_Type = 7 THEN 1 ELSE 0 END AS Cons);
END;

-- A day counted again from its lines: a row inserted into this view recounts
-- the item's day from the item's lines whose T_ID lies in the day's range
-- (widened by AlsoT_ID, a transaction whose lines may have come into the
-- day), leaving out the lines of GoneT_ID (a transaction about to go), then
-- its month from its days and its year from its months. Deletions and changes go this way, so the
-- lowest, highest and last rates never keep a line that has gone.
CREATE VIEW "ItemTotalRecount" AS
    SELECT Item_No, Date1, LowT_ID AS GoneT_ID, HighT_ID AS AlsoT_ID FROM "ItemDayTotal" WHERE 0;

CREATE TRIGGER "trg_ItemTotalRecount" INSTEAD OF INSERT ON "ItemTotalRecount"
BEGIN
    INSERT INTO "ItemDayTotal" (Item_No, Date1, LowT_ID, HighT_ID, InQty, OutQty, InLines, OutLines, InRates, InRateSum,
                                OutRates, OutRateSum, BuyRates, BuyRateSum, SaleRates, SaleRateSum, InAmt, OutAmt, ProdQty,
                                ProdAmt, ConsQty, ConsAmt)
        SELECT NEW.Item_No, NEW.Date1, NEW.AlsoT_ID, NEW.AlsoT_ID, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
        WHERE NEW.AlsoT_ID IS NOT NULL
        ON CONFLICT (Item_No, Date1) DO UPDATE
            SET LowT_ID = min(LowT_ID, excluded.LowT_ID), HighT_ID = max(HighT_ID, excluded.HighT_ID);
    -- The item's lines in the day's range, read through the stock lines'
    -- index on item and T_ID. The last line of a side is the greatest of
    -- "T_ID, line, rate" written as text of fixed width, its rate read back
    -- from the text's end.
    REPLACE INTO "ItemDayTotal" (Item_No, Date1, LowT_ID, HighT_ID, InQty, OutQty, InLines, OutLines, InRates, InRateSum,
                                 OutRates, OutRateSum, BuyRates, BuyRateSum, BuyRateMin, BuyRateMax, SaleRates, SaleRateSum,
                                 SaleRateMin, SaleRateMax, LastInT_ID, LastInRate, LastOutT_ID, LastOutRate, InAmt, OutAmt,
                                 ProdQty, ProdAmt, ConsQty, ConsAmt)
        SELECT NEW.Item_No, NEW.Date1, ifnull(min(T_ID), 0), ifnull(max(T_ID), 0),
               total(CASE WHEN Inward THEN PQuantity END), total(CASE WHEN NOT Inward THEN PQuantity END),
               ifnull(sum(Inward), 0), ifnull(sum(1 - Inward), 0),
               ifnull(sum(CASE WHEN Inward AND PRate IS NOT NULL AND Quantity <> 0 THEN 1 ELSE 0 END), 0),
               ifnull(sum(CASE WHEN Inward AND PRate IS NOT NULL AND Quantity <> 0 THEN PRate ELSE 0 END), 0),
               ifnull(sum(CASE WHEN NOT Inward AND PRate IS NOT NULL AND Quantity <> 0 THEN 1 ELSE 0 END), 0),
               ifnull(sum(CASE WHEN NOT Inward AND PRate IS NOT NULL AND Quantity <> 0 THEN PRate ELSE 0 END), 0),
               ifnull(sum(CASE WHEN Inward AND Trans_Type = 5 AND PRate IS NOT NULL THEN 1 ELSE 0 END), 0),
               ifnull(sum(CASE WHEN Inward AND Trans_Type = 5 THEN PRate ELSE 0 END), 0),
               min(CASE WHEN Inward AND Trans_Type = 5 THEN PRate END), max(CASE WHEN Inward AND Trans_Type = 5 THEN PRate END),
               ifnull(sum(CASE WHEN NOT Inward AND Trans_Type = 1 AND PRate IS NOT NULL THEN 1 ELSE 0 END), 0),
               ifnull(sum(CASE WHEN NOT Inward AND Trans_Type = 1 THEN PRate ELSE 0 END), 0),
               min(CASE WHEN NOT Inward AND Trans_Type = 1 THEN PRate END), max(CASE WHEN NOT Inward AND Trans_Type = 1 THEN PRate END),
               max(CASE WHEN Inward THEN T_ID END),
               CAST(nullif(substr(max(CASE WHEN Inward THEN printf('%010d%012d', T_ID, Line) || ifnull(PRate, '') END), 23), '') AS INTEGER),
               max(CASE WHEN NOT Inward THEN T_ID END),
               CAST(nullif(substr(max(CASE WHEN NOT Inward THEN printf('%010d%012d', T_ID, Line) || ifnull(PRate, '') END), 23), '') AS INTEGER),
               ifnull(sum(CASE WHEN Inward THEN Amount END), 0), ifnull(sum(CASE WHEN NOT Inward THEN Amount END), 0),
               total(CASE WHEN Inward AND Trans_Type = 6 THEN PQuantity END),
               ifnull(sum(CASE WHEN Inward AND Trans_Type = 6 THEN Amount END), 0),
               total(CASE WHEN NOT Inward AND Trans_Type = 7 THEN PQuantity END),
               ifnull(sum(CASE WHEN NOT Inward AND Trans_Type = 7 THEN Amount END), 0)
        FROM (SELECT 1 AS Inward, P.T_ID AS T_ID, P.rowid AS Line, P.PQuantity AS PQuantity, P.Quantity AS Quantity,
                     P.PRate AS PRate, P.Amount AS Amount, T.Trans_Type AS Trans_Type
              FROM "ItemDayTotal" R CROSS JOIN "Production" P ON P.Item_No = R.Item_No AND P.T_ID BETWEEN R.LowT_ID AND R.HighT_ID
                   JOIN "Transaction" T ON T.T_ID = P.T_ID
              WHERE R.Item_No = NEW.Item_No AND R.Date1 = NEW.Date1 AND ifnull(T.Date1, '9999-12-31') = NEW.Date1
                AND P.T_ID IS NOT NEW.GoneT_ID
              UNION ALL
              SELECT 0, C.T_ID, C.rowid, C.PQuantity, C.Quantity, C.PRate, C.Amount, T.Trans_Type
              FROM "ItemDayTotal" R CROSS JOIN "Consumption" C ON C.Item_No = R.Item_No AND C.T_ID BETWEEN R.LowT_ID AND R.HighT_ID
                   JOIN "Transaction" T ON T.T_ID = C.T_ID
              WHERE R.Item_No = NEW.Item_No AND R.Date1 = NEW.Date1 AND ifnull(T.Date1, '9999-12-31') = NEW.Date1
                AND C.T_ID IS NOT NEW.GoneT_ID);
    DELETE FROM "ItemDayTotal" WHERE Item_No = NEW.Item_No AND Date1 = NEW.Date1 AND InLines + OutLines = 0;
    REPLACE INTO "ItemMonthTotal" (Item_No, Date1, InQty, OutQty, InLines, OutLines, InRates, InRateSum, OutRates, OutRateSum,
                                   BuyRates, BuyRateSum, BuyRateMin, BuyRateMax, SaleRates, SaleRateSum, SaleRateMin, SaleRateMax,
                                   LastInT_ID, LastInRate, LastOutT_ID, LastOutRate, InAmt, OutAmt, ProdQty, ProdAmt, ConsQty,
                                   ConsAmt)
        SELECT NEW.Item_No, substr(NEW.Date1, 1, 7) || '-01', total(InQty), total(OutQty), ifnull(sum(InLines), 0),
               ifnull(sum(OutLines), 0), ifnull(sum(InRates), 0), ifnull(sum(InRateSum), 0), ifnull(sum(OutRates), 0),
               ifnull(sum(OutRateSum), 0), ifnull(sum(BuyRates), 0), ifnull(sum(BuyRateSum), 0), min(BuyRateMin),
               max(BuyRateMax), ifnull(sum(SaleRates), 0), ifnull(sum(SaleRateSum), 0), min(SaleRateMin), max(SaleRateMax),
               max(LastInT_ID),
               (SELECT LastInRate FROM "ItemDayTotal" WHERE Item_No = NEW.Item_No AND LastInT_ID IS NOT NULL
                       AND Date1 BETWEEN substr(NEW.Date1, 1, 7) || '-01' AND substr(NEW.Date1, 1, 7) || '-31'
                ORDER BY LastInT_ID DESC LIMIT 1),
               max(LastOutT_ID),
               (SELECT LastOutRate FROM "ItemDayTotal" WHERE Item_No = NEW.Item_No AND LastOutT_ID IS NOT NULL
                       AND Date1 BETWEEN substr(NEW.Date1, 1, 7) || '-01' AND substr(NEW.Date1, 1, 7) || '-31'
                ORDER BY LastOutT_ID DESC LIMIT 1),
               ifnull(sum(InAmt), 0), ifnull(sum(OutAmt), 0), total(ProdQty), ifnull(sum(ProdAmt), 0), total(ConsQty),
               ifnull(sum(ConsAmt), 0)
        FROM "ItemDayTotal"
        WHERE Item_No = NEW.Item_No AND Date1 BETWEEN substr(NEW.Date1, 1, 7) || '-01' AND substr(NEW.Date1, 1, 7) || '-31';
    DELETE FROM "ItemMonthTotal" WHERE Item_No = NEW.Item_No AND Date1 = substr(NEW.Date1, 1, 7) || '-01'
                                   AND InLines + OutLines = 0;
    REPLACE INTO "ItemYearTotal" (Item_No, Date1, InQty, OutQty, InLines, OutLines, InRates, InRateSum, OutRates, OutRateSum,
                                  BuyRates, BuyRateSum, BuyRateMin, BuyRateMax, SaleRates, SaleRateSum, SaleRateMin, SaleRateMax,
                                  LastInT_ID, LastInRate, LastOutT_ID, LastOutRate, InAmt, OutAmt, ProdQty, ProdAmt, ConsQty,
                                  ConsAmt)
        SELECT NEW.Item_No, substr(NEW.Date1, 1, 4) || '-01-01', total(InQty), total(OutQty), ifnull(sum(InLines), 0),
               ifnull(sum(OutLines), 0), ifnull(sum(InRates), 0), ifnull(sum(InRateSum), 0), ifnull(sum(OutRates), 0),
               ifnull(sum(OutRateSum), 0), ifnull(sum(BuyRates), 0), ifnull(sum(BuyRateSum), 0), min(BuyRateMin),
               max(BuyRateMax), ifnull(sum(SaleRates), 0), ifnull(sum(SaleRateSum), 0), min(SaleRateMin), max(SaleRateMax),
               max(LastInT_ID),
               (SELECT LastInRate FROM "ItemMonthTotal" WHERE Item_No = NEW.Item_No AND LastInT_ID IS NOT NULL
                       AND Date1 BETWEEN substr(NEW.Date1, 1, 4) || '-01-01' AND substr(NEW.Date1, 1, 4) || '-12-31'
                ORDER BY LastInT_ID DESC LIMIT 1),
               max(LastOutT_ID),
               (SELECT LastOutRate FROM "ItemMonthTotal" WHERE Item_No = NEW.Item_No AND LastOutT_ID IS NOT NULL
                       AND Date1 BETWEEN substr(NEW.Date1, 1, 4) || '-01-01' AND substr(NEW.Date1, 1, 4) || '-12-31'
                ORDER BY LastOutT_ID DESC LIMIT 1),
               ifnull(sum(InAmt), 0), ifnull(sum(OutAmt), 0), total(ProdQty), ifnull(sum(ProdAmt), 0), total(ConsQty),
               ifnull(sum(ConsAmt), 0)
        FROM "ItemMonthTotal"
        WHERE Item_No = NEW.Item_No AND Date1 BETWEEN substr(NEW.Date1, 1, 4) || '-01-01' AND substr(NEW.Date1, 1, 4) || '-12-31';
    DELETE FROM "ItemYearTotal" WHERE Item_No = NEW.Item_No AND Date1 = substr(NEW.Date1, 1, 4) || '-01-01'
                                  AND InLines + OutLines = 0;
END;

-- A line counts on its transaction's date. A new line is added to its day; a
-- line deleted or changed has its day counted again (a line deleted by the
-- cascade from its transaction finds the transaction gone and changes
-- nothing: the transaction's own trigger counted its days before).
CREATE TRIGGER "trg_Production_insert_totals" AFTER INSERT ON "Production"
BEGIN
    INSERT INTO "ItemLineAdd" (Item_No, T_ID, Inward, PQuantity, Quantity, PRate, Amount, Trans_Type, Day)
        SELECT NEW.Item_No, NEW.T_ID, 1, NEW.PQuantity, NEW.Quantity, NEW.PRate, NEW.Amount, T.Trans_Type,
               ifnull(T.Date1, '9999-12-31')
        FROM "Transaction" T WHERE T.T_ID = NEW.T_ID;
END;

CREATE TRIGGER "trg_Consumption_insert_totals" AFTER INSERT ON "Consumption"
BEGIN
    INSERT INTO "ItemLineAdd" (Item_No, T_ID, Inward, PQuantity, Quantity, PRate, Amount, Trans_Type, Day)
        SELECT NEW.Item_No, NEW.T_ID, 0, NEW.PQuantity, NEW.Quantity, NEW.PRate, NEW.Amount, T.Trans_Type,
               ifnull(T.Date1, '9999-12-31')
        FROM "Transaction" T WHERE T.T_ID = NEW.T_ID;
END;

CREATE TRIGGER "trg_Production_delete_totals" AFTER DELETE ON "Production"
BEGIN
    INSERT INTO "ItemTotalRecount" (Item_No, Date1, GoneT_ID, AlsoT_ID)
        SELECT OLD.Item_No, ifnull(T.Date1, '9999-12-31'), NULL, NULL FROM "Transaction" T WHERE T.T_ID = OLD.T_ID;
END;

CREATE TRIGGER "trg_Consumption_delete_totals" AFTER DELETE ON "Consumption"
BEGIN
    INSERT INTO "ItemTotalRecount" (Item_No, Date1, GoneT_ID, AlsoT_ID)
        SELECT OLD.Item_No, ifnull(T.Date1, '9999-12-31'), NULL, NULL FROM "Transaction" T WHERE T.T_ID = OLD.T_ID;
END;

CREATE TRIGGER "trg_Production_update_totals" AFTER UPDATE OF Item_No, T_ID, Quantity, PRate, PQuantity, Amount ON "Production"
BEGIN
    INSERT INTO "ItemTotalRecount" (Item_No, Date1, GoneT_ID, AlsoT_ID)
        SELECT OLD.Item_No, ifnull(T.Date1, '9999-12-31'), NULL, NULL FROM "Transaction" T WHERE T.T_ID = OLD.T_ID;
    INSERT INTO "ItemTotalRecount" (Item_No, Date1, GoneT_ID, AlsoT_ID)
        SELECT NEW.Item_No, ifnull(T.Date1, '9999-12-31'), NULL, NEW.T_ID FROM "Transaction" T WHERE T.T_ID = NEW.T_ID;
END;

CREATE TRIGGER "trg_Consumption_update_totals" AFTER UPDATE OF Item_No, T_ID, Quantity, PRate, PQuantity, Amount ON "Consumption"
BEGIN
    INSERT INTO "ItemTotalRecount" (Item_No, Date1, GoneT_ID, AlsoT_ID)
        SELECT OLD.Item_No, ifnull(T.Date1, '9999-12-31'), NULL, NULL FROM "Transaction" T WHERE T.T_ID = OLD.T_ID;
    INSERT INTO "ItemTotalRecount" (Item_No, Date1, GoneT_ID, AlsoT_ID)
        SELECT NEW.Item_No, ifnull(T.Date1, '9999-12-31'), NULL, NEW.T_ID FROM "Transaction" T WHERE T.T_ID = NEW.T_ID;
END;

-- A transaction counts its items' days without its lines before it goes (the
-- cascade then deletes them), moves them when its date, id or type changes,
-- and takes in lines that name it before it exists (only possible with
-- foreign keys off).
CREATE TRIGGER "trg_Transaction_delete_items" BEFORE DELETE ON "Transaction"
BEGIN
    INSERT INTO "ItemTotalRecount" (Item_No, Date1, GoneT_ID, AlsoT_ID)
        SELECT Item_No, ifnull(OLD.Date1, '9999-12-31'), OLD.T_ID, NULL
        FROM (SELECT Item_No FROM "Production" WHERE T_ID = OLD.T_ID
              UNION SELECT Item_No FROM "Consumption" WHERE T_ID = OLD.T_ID);
END;

CREATE TRIGGER "trg_Transaction_move_items" AFTER UPDATE OF T_ID, Date1, Trans_Type ON "Transaction"
    WHEN OLD.T_ID IS NOT NEW.T_ID OR OLD.Date1 IS NOT NEW.Date1 OR OLD.Trans_Type IS NOT NEW.Trans_Type
BEGIN
    INSERT INTO "ItemTotalRecount" (Item_No, Date1, GoneT_ID, AlsoT_ID)
        SELECT Item_No, ifnull(OLD.Date1, '9999-12-31'), NULL, NULL
        FROM (SELECT Item_No FROM "Production" WHERE T_ID IN (OLD.T_ID, NEW.T_ID)
              UNION SELECT Item_No FROM "Consumption" WHERE T_ID IN (OLD.T_ID, NEW.T_ID));
    INSERT INTO "ItemTotalRecount" (Item_No, Date1, GoneT_ID, AlsoT_ID)
        SELECT Item_No, ifnull(NEW.Date1, '9999-12-31'), NULL, NEW.T_ID
        FROM (SELECT Item_No FROM "Production" WHERE T_ID = NEW.T_ID
              UNION SELECT Item_No FROM "Consumption" WHERE T_ID = NEW.T_ID);
END;

CREATE TRIGGER "trg_Transaction_insert_items" AFTER INSERT ON "Transaction"
BEGIN
    INSERT INTO "ItemTotalRecount" (Item_No, Date1, GoneT_ID, AlsoT_ID)
        SELECT Item_No, ifnull(NEW.Date1, '9999-12-31'), NULL, NEW.T_ID
        FROM (SELECT Item_No FROM "Production" WHERE T_ID = NEW.T_ID
              UNION SELECT Item_No FROM "Consumption" WHERE T_ID = NEW.T_ID);
END;

-- ---------------------------------------------------------------------------
-- Statement order: per ledger line (its rowid is this row's Line), where a
-- ledger's statement lists it: by its document's date, then voucher number
-- (the document's first voucher row's), then document and line. One index
-- range gives a statement's lines in order from either end and from any day,
-- however busy the ledger and its days. A line whose transaction is missing
-- has no row (no statement lists it).
-- ---------------------------------------------------------------------------
CREATE TABLE "LedgerLineOrder" (
    Line       INTEGER PRIMARY KEY,       -- Ledger_detail.rowid
    Ledger_ID  INTEGER NOT NULL,
    Date1      DATE,
    VNo        INTEGER,
    T_ID       INTEGER NOT NULL
);
CREATE INDEX "ix_LedgerLineOrder" ON "LedgerLineOrder"(Ledger_ID, Date1, VNo, T_ID);

-- A T_ID inserted into this view places the lines of that document again
-- (after a change of its date or voucher number).
CREATE VIEW "LedgerLineOrderChange" AS
    SELECT T_ID FROM "LedgerLineOrder" WHERE 0;

CREATE TRIGGER "trg_LedgerLineOrderChange" INSTEAD OF INSERT ON "LedgerLineOrderChange"
BEGIN
    INSERT OR REPLACE INTO "LedgerLineOrder" (Line, Ledger_ID, Date1, VNo, T_ID)
        SELECT LD.rowid, LD.Ledger_ID, T.Date1,
               (SELECT V.VNo FROM "Voucher" V WHERE V.T_ID = T.T_ID ORDER BY V.rowid LIMIT 1), LD.T_ID
        FROM "Ledger_detail" LD JOIN "Transaction" T ON T.T_ID = LD.T_ID WHERE LD.T_ID = NEW.T_ID;
END;

CREATE TRIGGER "trg_Ledger_detail_insert_order" AFTER INSERT ON "Ledger_detail"
BEGIN
    INSERT INTO "LedgerLineOrder" (Line, Ledger_ID, Date1, VNo, T_ID)
        SELECT NEW.rowid, NEW.Ledger_ID, T.Date1,
               (SELECT V.VNo FROM "Voucher" V WHERE V.T_ID = T.T_ID ORDER BY V.rowid LIMIT 1), NEW.T_ID
        FROM "Transaction" T WHERE T.T_ID = NEW.T_ID;
END;

CREATE TRIGGER "trg_Ledger_detail_delete_order" AFTER DELETE ON "Ledger_detail"
BEGIN
    DELETE FROM "LedgerLineOrder" WHERE Line = OLD.rowid;
END;

CREATE TRIGGER "trg_Ledger_detail_update_order" AFTER UPDATE ON "Ledger_detail"
    WHEN OLD.rowid IS NOT NEW.rowid OR OLD.Ledger_ID IS NOT NEW.Ledger_ID OR OLD.T_ID IS NOT NEW.T_ID
BEGIN
    DELETE FROM "LedgerLineOrder" WHERE Line = OLD.rowid;
    INSERT INTO "LedgerLineOrder" (Line, Ledger_ID, Date1, VNo, T_ID)
        SELECT NEW.rowid, NEW.Ledger_ID, T.Date1,
               (SELECT V.VNo FROM "Voucher" V WHERE V.T_ID = T.T_ID ORDER BY V.rowid LIMIT 1), NEW.T_ID
        FROM "Transaction" T WHERE T.T_ID = NEW.T_ID;
END;

-- ---------------------------------------------------------------------------
-- Day-book totals: the amount the day book's head row of each document
-- carries, kept per document and summed per day and type, so that the totals
-- of any days are read from a few rows however many documents they hold.
-- As the day book shows them: a bill its voucher's amount, on the debit side
-- for sales and purchase returns (1, 10), on the credit side for purchases and
-- sale returns (5, 9); a voucher (2, 3, 4, 11, 12, 14 to 17) the amount of its
-- first ledger line: of a voucher of two lines on the debit side for payments,
-- debit notes and the account-only sales and purchase returns (3, 11, 14, 17),
-- on the credit side for the others; of any other number of lines on the side
-- that line is on. Only documents with a date, a voucher row and a known type;
-- amounts in ten-thousandths, a missing one counting as none.
-- ---------------------------------------------------------------------------
CREATE TABLE "DayBookHead" (
    T_ID        INTEGER PRIMARY KEY,
    Date1       DATE NOT NULL,
    Trans_Type  INTEGER NOT NULL,
    Debit       MONEY,
    Credit      MONEY
);

CREATE TABLE "DayBookDayTotal" (
    Date1       DATE NOT NULL,
    Trans_Type  INTEGER NOT NULL,
    Debit       MONEY NOT NULL,
    Credit      MONEY NOT NULL,
    Documents   INTEGER NOT NULL,
    PRIMARY KEY (Date1, Trans_Type)
);

-- The head amounts of the documents, computed from their rows. Each type's
-- kind is spelled out (1 a bill on the debit side, 2 on the credit side, 3 a
-- voucher whose two lines lead with the debit, 4 with the credit): the
-- triggers run this for every line written, and a list after IN would make
-- SQLite build a table for it each time.
CREATE VIEW "DayBookHeadSource" AS
    SELECT T_ID, Date1, Trans_Type,
           CASE Kind WHEN 1 THEN Amount WHEN 2 THEN NULL
                ELSE CASE WHEN Lines = 2 THEN CASE WHEN Kind = 3 THEN CASE WHEN Dr = 0 THEN Cr ELSE Dr END END
                          WHEN Dr <> 0 THEN Dr END END AS Debit,
           CASE Kind WHEN 2 THEN Amount WHEN 1 THEN NULL
                ELSE CASE WHEN Lines = 2 THEN CASE WHEN Kind = 4 THEN CASE WHEN Dr = 0 THEN Cr ELSE Dr END END
                          WHEN Dr = 0 THEN Cr END END AS Credit
    FROM (SELECT T.T_ID AS T_ID, T.Date1 AS Date1, T.Trans_Type AS Trans_Type,
                 CASE T.Trans_Type WHEN 1 THEN 1 WHEN 10 THEN 1 WHEN 5 THEN 2 WHEN 9 THEN 2
                                   WHEN 3 THEN 3 WHEN 11 THEN 3 WHEN 14 THEN 3 WHEN 17 THEN 3
                                   WHEN 2 THEN 4 WHEN 4 THEN 4 WHEN 12 THEN 4 WHEN 15 THEN 4 WHEN 16 THEN 4 END AS Kind,
                 (SELECT V.Amount FROM "Voucher" V WHERE V.T_ID = T.T_ID ORDER BY V.rowid LIMIT 1) AS Amount,
                 (SELECT count(*) FROM "Ledger_detail" L WHERE L.T_ID = T.T_ID) AS Lines,
                 (SELECT ifnull(L.Debit, 0) FROM "Ledger_detail" L WHERE L.T_ID = T.T_ID ORDER BY L.rowid LIMIT 1) AS Dr,
                 (SELECT ifnull(L.Credit, 0) FROM "Ledger_detail" L WHERE L.T_ID = T.T_ID ORDER BY L.rowid LIMIT 1) AS Cr
          FROM "Transaction" T
          WHERE T.Date1 IS NOT NULL AND EXISTS (SELECT 1 FROM "Voucher" V WHERE V.T_ID = T.T_ID)
                AND EXISTS (SELECT 1 FROM "TransactionType" Y WHERE Y.ID = T.Trans_Type))
    WHERE Kind IS NOT NULL;

-- A row inserted here adds its amounts and document count (negative to take
-- a document out) to its day's and type's totals; a total left with no
-- document goes.
CREATE VIEW "DayBookTotalChange" AS
    SELECT Date1, Trans_Type, Debit, Credit, Documents FROM "DayBookDayTotal" WHERE 0;

CREATE TRIGGER "trg_DayBookTotalChange" INSTEAD OF INSERT ON "DayBookTotalChange"
BEGIN
    INSERT INTO "DayBookDayTotal" (Date1, Trans_Type, Debit, Credit, Documents)
        VALUES (NEW.Date1, NEW.Trans_Type, NEW.Debit, NEW.Credit, NEW.Documents)
        ON CONFLICT (Date1, Trans_Type) DO UPDATE
            SET Debit = Debit + excluded.Debit, Credit = Credit + excluded.Credit, Documents = Documents + excluded.Documents;
    DELETE FROM "DayBookDayTotal" WHERE Date1 = NEW.Date1 AND Trans_Type = NEW.Trans_Type AND Documents = 0;
END;

-- A T_ID inserted here computes that document's head amounts again.
CREATE VIEW "DayBookHeadChange" AS
    SELECT T_ID FROM "DayBookHead" WHERE 0;

CREATE TRIGGER "trg_DayBookHeadChange" INSTEAD OF INSERT ON "DayBookHeadChange"
BEGIN
    INSERT INTO "DayBookTotalChange"
        SELECT Date1, Trans_Type, -ifnull(Debit, 0), -ifnull(Credit, 0), -1 FROM "DayBookHead" WHERE T_ID = NEW.T_ID;
    DELETE FROM "DayBookHead" WHERE T_ID = NEW.T_ID;
    INSERT INTO "DayBookHead" SELECT * FROM "DayBookHeadSource" WHERE T_ID = NEW.T_ID;
    INSERT INTO "DayBookTotalChange"
        SELECT Date1, Trans_Type, ifnull(Debit, 0), ifnull(Credit, 0), 1 FROM "DayBookHead" WHERE T_ID = NEW.T_ID;
END;

-- What the statement order and the head amounts read: a document's date,
-- type and id, its voucher rows and its ledger lines.
CREATE TRIGGER "trg_Transaction_insert_books" AFTER INSERT ON "Transaction"
BEGIN
    INSERT INTO "LedgerLineOrderChange" VALUES (NEW.T_ID);
    INSERT INTO "DayBookHeadChange" VALUES (NEW.T_ID);
END;

-- Lines left without their transaction (possible only with foreign keys off)
-- are in no statement.
CREATE TRIGGER "trg_Transaction_delete_books" AFTER DELETE ON "Transaction"
BEGIN
    DELETE FROM "LedgerLineOrder" WHERE Line IN (SELECT rowid FROM "Ledger_detail" WHERE T_ID = OLD.T_ID);
    INSERT INTO "DayBookHeadChange" VALUES (OLD.T_ID);
END;

CREATE TRIGGER "trg_Transaction_update_books" AFTER UPDATE OF T_ID, Date1, Trans_Type ON "Transaction"
    WHEN OLD.T_ID IS NOT NEW.T_ID OR OLD.Date1 IS NOT NEW.Date1 OR OLD.Trans_Type IS NOT NEW.Trans_Type
BEGIN
    DELETE FROM "LedgerLineOrder" WHERE OLD.T_ID IS NOT NEW.T_ID
        AND Line IN (SELECT rowid FROM "Ledger_detail" WHERE T_ID = OLD.T_ID);
    INSERT INTO "LedgerLineOrderChange" VALUES (NEW.T_ID);
    INSERT INTO "DayBookHeadChange" VALUES (OLD.T_ID), (NEW.T_ID);
END;

CREATE TRIGGER "trg_Voucher_insert_books" AFTER INSERT ON "Voucher"
BEGIN
    INSERT INTO "LedgerLineOrderChange" VALUES (NEW.T_ID);
    INSERT INTO "DayBookHeadChange" VALUES (NEW.T_ID);
END;

CREATE TRIGGER "trg_Voucher_delete_books" AFTER DELETE ON "Voucher"
BEGIN
    INSERT INTO "LedgerLineOrderChange" VALUES (OLD.T_ID);
    INSERT INTO "DayBookHeadChange" VALUES (OLD.T_ID);
END;

CREATE TRIGGER "trg_Voucher_update_books" AFTER UPDATE OF T_ID, VNo, Amount ON "Voucher"
BEGIN
    INSERT INTO "LedgerLineOrderChange" VALUES (OLD.T_ID), (NEW.T_ID);
    INSERT INTO "DayBookHeadChange" VALUES (OLD.T_ID), (NEW.T_ID);
END;

CREATE TRIGGER "trg_Ledger_detail_insert_head" AFTER INSERT ON "Ledger_detail"
BEGIN
    INSERT INTO "DayBookHeadChange" VALUES (NEW.T_ID);
END;

CREATE TRIGGER "trg_Ledger_detail_delete_head" AFTER DELETE ON "Ledger_detail"
BEGIN
    INSERT INTO "DayBookHeadChange" VALUES (OLD.T_ID);
END;

CREATE TRIGGER "trg_Ledger_detail_update_head" AFTER UPDATE ON "Ledger_detail"
    WHEN OLD.rowid IS NOT NEW.rowid OR OLD.T_ID IS NOT NEW.T_ID OR OLD.Debit IS NOT NEW.Debit OR OLD.Credit IS NOT NEW.Credit
BEGIN
    INSERT INTO "DayBookHeadChange" VALUES (OLD.T_ID), (NEW.T_ID);
END;
