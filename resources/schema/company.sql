-- Korvana template company database (Default.sdb): tables, relationships,
-- indexes and the saved query. company_rows.sql adds the reserved rows.
--
-- Storage conventions (see README.md in this folder):
--   INTEGER  ids, counts, codes;  MONEY  amounts as ten-thousandths (123.45 = 1234500);
--   REAL     quantities, factors, percentages;  TEXT  text (old width in a comment);
--   DATE     'yyyy-MM-dd';  DATETIME 'yyyy-MM-dd hh:mm:ss';  BOOLEAN 0/1.
-- Names keep their historical spelling and case; SQLite matches them regardless of case.
-- The schema is at company-database version 3.2.18 (GenVar.CompanyDBVersion), so the
-- upgrade chain runs nothing on a company made from this template.
--
-- Every row that a document posts belongs to its "Transaction" row and is removed with
-- it (ON DELETE CASCADE); a ledger's group cannot be deleted while the ledger is there;
-- the entries of a manual-interest account go with the account.
-- Connections must run PRAGMA foreign_keys=ON.

-- ---------------------------------------------------------------------------
-- Settings and company
-- ---------------------------------------------------------------------------

-- Per-company settings: one row per key, keys compared without regard to case.
CREATE TABLE "GenVar" (
    Name     TEXT NOT NULL COLLATE NOCASE,
    "Value"  TEXT                           -- at most 250 characters are kept on update
);
CREATE UNIQUE INDEX "ix_GenVar_Name" ON "GenVar"(Name COLLATE NOCASE);

-- The company's own details: one row, written when the company is created.
CREATE TABLE "Company" (
    Name           TEXT,
    CompanyAlias   TEXT,     -- print name
    Address1       TEXT,
    Address2       TEXT,
    Address3       TEXT,     -- the state
    Pin            TEXT,
    Phone          TEXT,
    Fax            TEXT,
    Email          TEXT,
    ITN            TEXT,     -- income-tax number (printed as PAN)
    STN            TEXT,     -- sales-tax / CST number
    VAT            TEXT,
    TOT            TEXT,
    License        TEXT,
    LicenseDate    TEXT,     -- kept as typed, not a date
    ContactPerson  TEXT,
    Mobile         TEXT,
    BooksFrom      DATE
);

-- Kinds of company; kept for older files, nothing reads it.
CREATE TABLE "CompanyType" (
    ID    INTEGER PRIMARY KEY,
    Name  TEXT                 -- 250
);

-- Company log-ins. A first row with empty UserID and Password means no log-in is asked.
CREATE TABLE "User" (
    ID        INTEGER PRIMARY KEY,  -- stamped on every transaction (Transaction.UserID)
    UserID    TEXT,                 -- log-in name
    Password  TEXT,
    Name      TEXT                  -- display name for the status bar
);

-- Dated reminders shown by the scheduler.
CREATE TABLE "Scheduler" (
    Sdate   DATETIME,
    "Desc"  TEXT
);

-- ---------------------------------------------------------------------------
-- Documents: transactions and the rows they own
-- ---------------------------------------------------------------------------

-- Display names of the transaction types (joined by the day book, cash book, ...).
CREATE TABLE "TransactionType" (
    ID       INTEGER PRIMARY KEY,
    "Value"  TEXT
);

-- One row per posted document of any kind.
CREATE TABLE "Transaction" (
    T_ID        INTEGER PRIMARY KEY,
    Trans_Type  INTEGER NOT NULL,   -- TransactionType.ID
    Date1       DATE,               -- document date (opening entries: 1901-01-01)
    IDate       DATE,               -- interest date
    UserID      INTEGER             -- User.ID of the user who entered it
);
CREATE INDEX "ix_Transaction_Date1" ON "Transaction"(Date1);
CREATE INDEX "ix_Transaction_Type_Date1" ON "Transaction"(Trans_Type, Date1);

-- Number, narration and total of a bill, voucher or quotation (one per document).
CREATE TABLE "Voucher" (
    T_ID          INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE,
    "Desc"        TEXT,                   -- 250
    Amount        MONEY DEFAULT 0,
    VNo           INTEGER,
    LedgerDebit   INTEGER,                -- older party columns, read by the analyses
    LedgerCredit  INTEGER
);
CREATE INDEX "ix_Voucher_T_ID" ON "Voucher"(T_ID);
CREATE INDEX "ix_Voucher_VNo" ON "Voucher"(VNo);

-- Double-entry lines: the only book of accounts (balance = sum(Debit) - sum(Credit)).
CREATE TABLE "Ledger_detail" (
    Ledger_ID    INTEGER NOT NULL,
    T_ID         INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE,
    Debit        MONEY DEFAULT 0,
    Credit       MONEY DEFAULT 0,
    Description  TEXT                     -- 250
);
CREATE INDEX "ix_Ledger_detail_T_ID" ON "Ledger_detail"(T_ID);
-- Covers the balance sums: the reports read a ledger's amounts from the index alone.
CREATE INDEX "ix_Ledger_detail_Ledger_T_ID" ON "Ledger_detail"(Ledger_ID, T_ID, Debit, Credit);

-- Stock lines, goods in (purchases, sale returns, production, opening stock).
-- Quantity/Rate as entered; PQuantity/PRate in the item's primary unit.
-- Field1..Field30 hold item-attribute values (see ItemConfig).
CREATE TABLE "Production" (
    Item_No      INTEGER NOT NULL,
    Description  TEXT,
    T_ID         INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE,
    Rate         MONEY,
    Amount       MONEY,
    Quantity     REAL,
    Free         REAL,
    Batch        INTEGER,                 -- Batch.ID, 0 or -1 for none
    Unit         TEXT,
    PRate        MONEY,
    PQuantity    REAL,
    SN           INTEGER,                 -- line number within the document
    Field1    TEXT,
    Field2    TEXT,
    Field3    TEXT,
    Field4    TEXT,
    Field5    TEXT,
    Field6    TEXT,
    Field7    TEXT,
    Field8    TEXT,
    Field9    TEXT,
    Field10   TEXT,
    Field11   TEXT,
    Field12   TEXT,
    Field13   TEXT,
    Field14   TEXT,
    Field15   TEXT,
    Field16   TEXT,
    Field17   TEXT,
    Field18   TEXT,
    Field19   TEXT,
    Field20   TEXT,
    Field21   TEXT,
    Field22   TEXT,
    Field23   TEXT,
    Field24   TEXT,
    Field25   TEXT,
    Field26   TEXT,
    Field27   TEXT,
    Field28   TEXT,
    Field29   TEXT,
    Field30   TEXT
);
CREATE INDEX "ix_Production_T_ID" ON "Production"(T_ID);
CREATE INDEX "ix_Production_Item_T_ID" ON "Production"(Item_No, T_ID);

-- Stock lines, goods out (sales, purchase returns, consumption, quotations).
CREATE TABLE "Consumption" (
    Item_No      INTEGER NOT NULL,
    Description  TEXT,                    -- 250
    T_ID         INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE,
    Rate         MONEY,
    Amount       MONEY,
    Quantity     REAL,
    Free         REAL,
    Batch        INTEGER,
    Unit         TEXT,
    PRate        MONEY,
    PQuantity    REAL,
    SN           INTEGER,
    Field1    TEXT,
    Field2    TEXT,
    Field3    TEXT,
    Field4    TEXT,
    Field5    TEXT,
    Field6    TEXT,
    Field7    TEXT,
    Field8    TEXT,
    Field9    TEXT,
    Field10   TEXT,
    Field11   TEXT,
    Field12   TEXT,
    Field13   TEXT,
    Field14   TEXT,
    Field15   TEXT,
    Field16   TEXT,
    Field17   TEXT,
    Field18   TEXT,
    Field19   TEXT,
    Field20   TEXT,
    Field21   TEXT,
    Field22   TEXT,
    Field23   TEXT,
    Field24   TEXT,
    Field25   TEXT,
    Field26   TEXT,
    Field27   TEXT,
    Field28   TEXT,
    Field29   TEXT,
    Field30   TEXT
);
CREATE INDEX "ix_Consumption_T_ID" ON "Consumption"(T_ID);
CREATE INDEX "ix_Consumption_Item_T_ID" ON "Consumption"(Item_No, T_ID);

-- Taxes applied to one item line of a bill (SN = the line's number).
-- Mode, Fixed and Value are copies of the tax type as applied on the bill.
CREATE TABLE "Tax" (
    T_ID     INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE,
    ID       INTEGER,                 -- TAXTYPE.ID
    Amount   MONEY,                   -- negative for a subtracted tax
    SN       INTEGER,
    Mode     BOOLEAN,                 -- 1 add, 0 subtract
    Fixed    BOOLEAN,                 -- 1 fixed amount, 0 percentage
    "Value"  MONEY                    -- the rate in percent or the fixed amount
);
CREATE INDEX "ix_Tax_T_ID_SN" ON "Tax"(T_ID, SN);

-- Taxes applied to a whole bill. SN is numbered by the database on insert
-- (rising in insertion order); readers order a bill's rows by it.
CREATE TABLE "OtherTax" (
    SN       INTEGER PRIMARY KEY,
    T_ID     INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE,
    Amount   MONEY,
    ID       INTEGER,
    Mode     BOOLEAN,
    Fixed    BOOLEAN,
    "Value"  MONEY
);
CREATE INDEX "ix_OtherTax_T_ID" ON "OtherTax"(T_ID);

-- Header of a sale bill (also of a quotation). DrID = customer, CrID = sale account.
CREATE TABLE "SaleDetail" (
    T_ID         INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE,
    DrID         INTEGER,
    CrID         INTEGER,
    Vehicle      TEXT,
    "Desc"       TEXT,                    -- transport description
    LRRR         TEXT,
    BillType     INTEGER,                 -- 0 retail invoice, 1 VAT invoice
    Transporter  TEXT,
    Vat36        TEXT,
    FormC        TEXT,
    SURCHARGE    MONEY,
    ROUNDOFF     MONEY,
    "Type"       INTEGER                  -- SaleType.ID
);
CREATE INDEX "ix_SaleDetail_T_ID" ON "SaleDetail"(T_ID);
CREATE INDEX "ix_SaleDetail_DrID" ON "SaleDetail"(DrID);

-- Header of a purchase bill. DrID = purchase account, CrID = supplier.
CREATE TABLE "PurchaseDetail" (
    T_ID         INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE,
    DrID         INTEGER,
    CrID         INTEGER,
    Vehicle      TEXT,
    "Desc"       TEXT,
    LRRR         TEXT,
    Transporter  TEXT,
    Vat36        TEXT,
    FormC        TEXT,
    SURCHARGE    MONEY,
    ROUNDOFF     MONEY,
    "Type"       INTEGER                  -- PurchaseType.ID
);
CREATE INDEX "ix_PurchaseDetail_T_ID" ON "PurchaseDetail"(T_ID);
CREATE INDEX "ix_PurchaseDetail_CrID" ON "PurchaseDetail"(CrID);

-- Header of a sale-return bill. DrID = sale account, CrID = customer.
CREATE TABLE "SaleRtnDetail" (
    T_ID         INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE,
    DrID         INTEGER,
    CrID         INTEGER,
    Vehicle      TEXT,
    "Desc"       TEXT,
    LRRR         TEXT,
    Transporter  TEXT,
    Vat36        TEXT,
    FormC        TEXT,
    "Type"       INTEGER                  -- SaleType.ID
);
CREATE INDEX "ix_SaleRtnDetail_T_ID" ON "SaleRtnDetail"(T_ID);

-- Header of a purchase-return bill. DrID = supplier, CrID = purchase account.
CREATE TABLE "PurchaseRtnDetail" (
    T_ID         INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE,
    DrID         INTEGER,
    CrID         INTEGER,
    Vehicle      TEXT,
    "Desc"       TEXT,
    LRRR         TEXT,
    BillType     INTEGER,                 -- 0 retail invoice, 1 VAT invoice
    Transporter  TEXT,
    Vat36        TEXT,
    FormC        TEXT,
    "Type"       INTEGER                  -- PurchaseType.ID
);
CREATE INDEX "ix_PurchaseRtnDetail_T_ID" ON "PurchaseRtnDetail"(T_ID);

-- Bank and cheque details of a document; kept for older files, nothing reads it.
CREATE TABLE "BankTrans" (
    ID          INTEGER PRIMARY KEY,
    T_ID        INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE,
    Ledger_ID   INTEGER,
    Cheque      INTEGER,                  -- Cheque.ID (cheque / DD type)
    ChequeNo    TEXT,
    ChequeDate  DATE,
    Amount      MONEY
);
CREATE INDEX "ix_BankTrans_T_ID" ON "BankTrans"(T_ID);

-- ---------------------------------------------------------------------------
-- Account masters
-- ---------------------------------------------------------------------------

-- Account groups. GroupType: 1 liabilities, 2 assets, 3 expenses, 4 income,
-- 5 primary (reserved groups that enter neither the balance sheet nor the P&L).
-- Reserved: 3 capital, 15 sale accounts, 16 purchase accounts.
CREATE TABLE "Group1" (
    Group_ID     INTEGER PRIMARY KEY,     -- at most 32767
    Name         TEXT NOT NULL,
    Description  TEXT,
    GroupType    INTEGER,
    Priority     INTEGER,                 -- order in the statements (then by name)
    "Type"       TEXT,                    -- 'Liability', 'Assets', 'Expenses', 'Income', 'Primary'
    Mandatory    BOOLEAN DEFAULT 0        -- reserved group of the template
);
CREATE UNIQUE INDEX "ix_Group1_Name" ON "Group1"(Name COLLATE NOCASE);

-- Ledgers (accounts). Debit/Credit hold the opening balance, also posted as the
-- one line of the ledger's type-8 transaction. Name1 is the unique look-up name.
-- Reserved: 1 cash, 2 sale account, 3 purchase account, 4 profit transfer.
CREATE TABLE "Ledger" (
    Ledger_ID    INTEGER PRIMARY KEY,     -- at most 32767
    Name         TEXT,                    -- 250
    Name1        TEXT NOT NULL,
    PrintName    TEXT,
    Description  TEXT,                    -- 250
    Debit        MONEY DEFAULT 0,
    Credit       MONEY DEFAULT 0,
    Group_ID     INTEGER REFERENCES "Group1"(Group_ID), -- a group with ledgers cannot be deleted
    Address1     TEXT,                    -- 250
    Address2     TEXT,
    Address3     TEXT,
    Phone        TEXT,                    -- 15
    Mandatory    BOOLEAN DEFAULT 0,       -- reserved ledger: not deletable, group fixed
    Pin          TEXT,                    -- 10
    Fax          TEXT,                    -- 15
    Email        TEXT,
    CST          TEXT,                    -- VAT / CST registration number
    Area         INTEGER,                 -- Area.ID, -1 for none
    Contact      TEXT,
    ITN          TEXT,                    -- income-tax number
    GroupAmount  MONEY,                   -- amount proposed by group entry
    "Type"       INTEGER,                 -- 0 within state, 1 outside state, 2 importer/exporter
    Locked       INTEGER DEFAULT 0        -- 1: its documents cannot be changed or deleted
);
CREATE UNIQUE INDEX "ix_Ledger_Name1" ON "Ledger"(Name1 COLLATE NOCASE);
CREATE INDEX "ix_Ledger_Group_ID" ON "Ledger"(Group_ID);
CREATE INDEX "ix_Ledger_Area" ON "Ledger"(Area);

-- Countries, states and districts of the area tree.
CREATE TABLE "ST_COUNTRY" (
    ID    INTEGER PRIMARY KEY,
    Name  TEXT                            -- 250
);

CREATE TABLE "ST_STATE" (
    ID         INTEGER PRIMARY KEY,
    Name       TEXT,                      -- 250
    COUNTRYID  INTEGER
);
CREATE INDEX "ix_ST_STATE_COUNTRYID" ON "ST_STATE"(COUNTRYID);

CREATE TABLE "ST_DISTRICT" (
    ID       INTEGER PRIMARY KEY,
    Name     TEXT,                        -- 250
    STATEID  INTEGER
);
CREATE INDEX "ix_ST_DISTRICT_STATEID" ON "ST_DISTRICT"(STATEID);

-- Areas (cities and towns) of parties; imported areas carry Code and StdCode.
CREATE TABLE "Area" (
    ID          INTEGER PRIMARY KEY,      -- at most 32767
    Name        TEXT,
    Pin         TEXT,
    Code        TEXT,                     -- station code of an imported area
    StdCode     TEXT,                     -- telephone (STD) code
    DISTRICTID  INTEGER                   -- ST_DISTRICT.ID, empty for imported areas
);
CREATE INDEX "ix_Area_Name" ON "Area"(Name COLLATE NOCASE);
CREATE INDEX "ix_Area_DISTRICTID" ON "Area"(DISTRICTID);

-- Name lists: statutory forms, vehicles, cheque/DD types, narrations.
CREATE TABLE "Form" (
    ID    INTEGER PRIMARY KEY,
    Name  TEXT
);

CREATE TABLE "Vehicle" (
    ID    INTEGER PRIMARY KEY,
    Name  TEXT
);

CREATE TABLE "Cheque" (
    ID    INTEGER PRIMARY KEY,
    Name  TEXT
);

CREATE TABLE "Narration" (
    ID    INTEGER PRIMARY KEY,
    Name  TEXT
);

-- Sale and purchase types, each tied to the statutory form it calls for.
CREATE TABLE "SaleType" (
    ID    INTEGER PRIMARY KEY,
    Name  TEXT,
    Form  INTEGER                         -- Form.ID, -1 when not found
);

CREATE TABLE "PurchaseType" (
    ID    INTEGER PRIMARY KEY,
    Name  TEXT,
    Form  INTEGER
);

-- ---------------------------------------------------------------------------
-- Inventory and tax masters
-- ---------------------------------------------------------------------------

-- Item groups.
CREATE TABLE "ItemGroup" (
    ID    INTEGER PRIMARY KEY,            -- at most 32767
    Name  TEXT
);

-- Items. Unit is the primary unit; one AltUnitN equals ConvUnitN primary units.
-- OpeningStock is also posted as the one line of the item's type-13 transaction.
-- Bonus .. Labour are per-item charge figures carried for older files.
CREATE TABLE "Item" (
    Item_No         INTEGER PRIMARY KEY,  -- at most 32767
    Name            TEXT NOT NULL,
    GroupID         INTEGER,              -- ItemGroup.ID
    Description     TEXT,                 -- brand; also the opening-stock line's text
    Price           MONEY,
    Unit            TEXT,
    AltUnit1        TEXT,
    ConvUnit1       REAL,
    AltUnit2        TEXT,
    ConvUnit2       REAL,
    AltUnit3        TEXT,
    ConvUnit3       REAL,
    OpeningStock    REAL,
    GP              REAL,
    Tax             INTEGER,              -- TAXTYPE.ID of the item's own tax, -1 for none
    ItemType        INTEGER,              -- 0 tax free, 1 exempted, 2 taxable
    OpenStockPrice  MONEY,
    ClosStockPrice  MONEY,
    Locked          INTEGER DEFAULT 0,
    DescLabel       TEXT,
    Packing         TEXT,                 -- 50
    MRP             MONEY,
    Bonus           REAL,
    Unloading       REAL,
    Sorting         REAL,
    Dammi           REAL,
    Tulai           REAL,
    Stitching       REAL,
    VAT             REAL,
    Market          REAL,
    RDF             REAL,
    PIDF            REAL,
    VM              REAL,
    VMMode          INTEGER,
    GS              REAL,
    GSMode          INTEGER,
    Labour          REAL
);
CREATE INDEX "ix_Item_Name" ON "Item"(Name COLLATE NOCASE);
CREATE INDEX "ix_Item_GroupID" ON "Item"(GroupID);

-- Batches of an item.
CREATE TABLE "Batch" (
    ID      INTEGER PRIMARY KEY,
    ItemId  INTEGER,                      -- Item.Item_No
    Name    TEXT,                         -- batch number as typed
    Expiry  DATE
);
CREATE INDEX "ix_Batch_ItemId" ON "Batch"(ItemId);
CREATE INDEX "ix_Batch_Name" ON "Batch"(Name COLLATE NOCASE);

-- Tax types. Value is the default rate in percent (or amount when Fixed).
CREATE TABLE "TAXTYPE" (
    ID              INTEGER PRIMARY KEY,
    Name            TEXT NOT NULL,
    "Value"         REAL,
    Fixed           BOOLEAN,              -- 1 fixed amount, 0 percentage
    OnItem          BOOLEAN,              -- 1 item lines (Tax), 0 whole bill (OtherTax)
    Mode            BOOLEAN,              -- 1 add, 0 subtract
    LedgerSale      INTEGER,              -- Ledger_ID on the sale side, -1 for none
    LedgerPurchase  INTEGER,              -- Ledger_ID on the purchase side, -1 for none
    TaxPayable      INTEGER               -- 1: enters the VAT returns and the surcharge base
);
CREATE UNIQUE INDEX "ix_TAXTYPE_Name" ON "TAXTYPE"(Name COLLATE NOCASE);

-- A tax row of a document names a tax type that exists, whichever writer
-- stores it (a Null ID names none and is let through).
CREATE TRIGGER "tr_Tax_TaxType_Insert" BEFORE INSERT ON "Tax"
WHEN NEW.ID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "TAXTYPE" WHERE ID = NEW.ID)
BEGIN SELECT RAISE(ABORT, 'The tax row names a tax type that does not exist; nothing was saved.'); END;
CREATE TRIGGER "tr_Tax_TaxType_Update" BEFORE UPDATE OF ID ON "Tax"
WHEN NEW.ID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "TAXTYPE" WHERE ID = NEW.ID)
BEGIN SELECT RAISE(ABORT, 'The tax row names a tax type that does not exist; nothing was saved.'); END;
CREATE TRIGGER "tr_OtherTax_TaxType_Insert" BEFORE INSERT ON "OtherTax"
WHEN NEW.ID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "TAXTYPE" WHERE ID = NEW.ID)
BEGIN SELECT RAISE(ABORT, 'The tax row names a tax type that does not exist; nothing was saved.'); END;
CREATE TRIGGER "tr_OtherTax_TaxType_Update" BEFORE UPDATE OF ID ON "OtherTax"
WHEN NEW.ID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "TAXTYPE" WHERE ID = NEW.ID)
BEGIN SELECT RAISE(ABORT, 'The tax row names a tax type that does not exist; nothing was saved.'); END;

-- Item-attribute names.
CREATE TABLE "Attributes" (
    ID    INTEGER PRIMARY KEY,
    Name  TEXT                            -- 250
);

-- Lists of values offered for attribute values, and their entries.
CREATE TABLE "LOVCode" (
    LOVID  INTEGER PRIMARY KEY,
    Name   TEXT
);

CREATE TABLE "LOVData" (
    LOVID    INTEGER,                     -- LOVCode.LOVID
    Code     TEXT,                        -- the entry's text when first added
    Meaning  TEXT                         -- the entry's current text
);
CREATE INDEX "ix_LOVData_LOVID" ON "LOVData"(LOVID);

-- Attributes configured per item: which stock-line column (Field1..Field30)
-- holds which attribute, and whether its value comes from a list of values.
CREATE TABLE "ItemConfig" (
    Item_No      INTEGER,
    LOVRequired  INTEGER,                 -- 1 chosen from LOVID's list, 0 typed
    LOVID        INTEGER,
    ColumnName   TEXT,                    -- 'Field1' .. 'Field30'
    AttributeID  INTEGER                  -- Attributes.ID
);
CREATE INDEX "ix_ItemConfig_Item_No" ON "ItemConfig"(Item_No);

-- ---------------------------------------------------------------------------
-- Interest
-- ---------------------------------------------------------------------------

-- Periods of the last product-method interest run.
CREATE TABLE "Interest" (
    SN        INTEGER PRIMARY KEY,        -- period number 1, 2, ...
    DateFrom  DATE,
    DateTo    DATE
);

-- Rows of the last product-method interest run, by period (SN).
CREATE TABLE "InterestDetail" (
    SN        INTEGER,                    -- Interest.SN
    Date1     DATE,                       -- interest date
    TDate     DATE,                       -- transaction date
    Voucher   TEXT,                       -- 'OpeningBal', type name or narration
    Amount    MONEY,
    Days      REAL,
    Interest  REAL                        -- computed interest, not rounded
);
CREATE INDEX "ix_InterestDetail_SN" ON "InterestDetail"(SN);

-- Rows of the last bill-wise (settlement) interest run.
CREATE TABLE "CINterest" (
    SN         INTEGER,
    IDate      DATE,
    TDate      DATE,
    Debit      MONEY,
    Credit     MONEY,
    Days       REAL,
    Interest   REAL,                      -- computed interest, not rounded
    IntAmount  MONEY
);

-- Accounts of the manual-interest book.
CREATE TABLE "mLedger" (
    ID    INTEGER PRIMARY KEY,
    Name  TEXT
);

-- Entries of the manual-interest book; an account's entries go with it.
CREATE TABLE "mInterest" (
    TID     INTEGER PRIMARY KEY,
    TDate   DATE,
    "Desc"  TEXT,
    Debit   MONEY,
    Credit  MONEY,
    LID     INTEGER REFERENCES "mLedger"(ID) ON DELETE CASCADE
);
CREATE INDEX "ix_mInterest_LID_TDate" ON "mInterest"(LID, TDate);

-- ---------------------------------------------------------------------------
-- TDS certificates (form 16A)
-- ---------------------------------------------------------------------------

-- One row per certificate; the three date columns keep the text as typed.
CREATE TABLE "16A" (
    ID             INTEGER PRIMARY KEY,
    CNo            TEXT,                  -- certificate number
    Name           TEXT,                  -- deductor's name and address
    Circle         TEXT,
    NameCr         TEXT,                  -- payee's name and address
    TAXAC          TEXT,
    GIR            TEXT,                  -- PAN / GIR of the deductor
    NOP            TEXT,                  -- nature of payment
    PanPayee       TEXT,
    AcYear         TEXT,
    DatePayment    TEXT,
    AmountPaid     MONEY,
    AmountTax      MONEY,
    DateChallan    TEXT,
    BankName       TEXT,                  -- BSR code of the bank branch
    CDate          TEXT,
    Place          TEXT,
    SURCHARGE      MONEY,
    EducationCess  MONEY,
    TotalTax       MONEY,
    DD             TEXT,                  -- cheque / DD number
    ChallanNo      TEXT
);

-- ---------------------------------------------------------------------------
-- Repair and replacement requests, service requests
-- ---------------------------------------------------------------------------

-- Request types (1 Repair, 2 Replacement).
CREATE TABLE "RR_CRTypeMaster" (
    ID    INTEGER PRIMARY KEY,
    Name  TEXT                            -- 250
);

-- Line status names (0 In Office, 1 In Process, 2 Returned).
CREATE TABLE "RR_CRStatusMaster" (
    ID    INTEGER PRIMARY KEY,
    Name  TEXT                            -- 250
);

-- Components of an item; nothing uses it yet.
CREATE TABLE "RR_Item_Component" (
    ID       INTEGER PRIMARY KEY,
    Item_No  INTEGER,
    Name     TEXT                         -- 50
);

-- Customer requests, one per type-18 transaction.
CREATE TABLE "RR_CR" (
    ID           INTEGER PRIMARY KEY,
    T_ID         INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE,
    CRType       INTEGER,                 -- RR_CRTypeMaster.ID
    Ledger_ID    INTEGER,                 -- the customer
    Description  TEXT                     -- 250
);
CREATE INDEX "ix_RR_CR_T_ID" ON "RR_CR"(T_ID);

-- Item lines of a customer request; they go with their request.
CREATE TABLE "RR_CRLine" (
    ID               INTEGER PRIMARY KEY,  -- unique over all requests
    CR_ID            INTEGER NOT NULL REFERENCES "RR_CR"(ID) ON DELETE CASCADE,
    Item_No          INTEGER,
    SerialNo         TEXT,                 -- 250
    BillNo           TEXT,                 -- 50
    Problem          TEXT,                 -- 250
    ExpectedCharges  MONEY,
    ItemComponent    INTEGER               -- always 0
);
CREATE INDEX "ix_RR_CRLine_CR_ID" ON "RR_CRLine"(CR_ID);

-- Current status of each request line (ID = RR_CRLine.ID); T_ID is the
-- transaction (type 18, 19 or 20) that set it.
CREATE TABLE "RR_CRLine_Status" (
    ID           INTEGER PRIMARY KEY,
    Status       INTEGER,
    Description  TEXT,                    -- 250
    T_ID         INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE
);
CREATE INDEX "ix_RR_CRLine_Status_T_ID" ON "RR_CRLine_Status"(T_ID);
CREATE INDEX "ix_RR_CRLine_Status_Status" ON "RR_CRLine_Status"(Status);

-- Every status ever set on a request line (append-only).
CREATE TABLE "RR_CRLine_Status_History" (
    ID           INTEGER,                 -- RR_CRLine.ID
    Status       INTEGER,
    Description  TEXT,                    -- 250
    T_ID         INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE
);
CREATE INDEX "ix_RR_CRLine_Status_History_T_ID" ON "RR_CRLine_Status_History"(T_ID);
CREATE INDEX "ix_RR_CRLine_Status_History_ID" ON "RR_CRLine_Status_History"(ID);

-- Service requests to a vendor, one per type-20 transaction.
CREATE TABLE "RR_SR" (
    ID           INTEGER PRIMARY KEY,
    T_ID         INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE,
    Ledger_ID    INTEGER,                 -- the vendor
    Description  TEXT                     -- 250
);
CREATE INDEX "ix_RR_SR_T_ID" ON "RR_SR"(T_ID);

-- Request lines sent with a service request (ID = RR_CRLine.ID).
CREATE TABLE "RR_SRLine" (
    ID           INTEGER,
    T_ID         INTEGER NOT NULL REFERENCES "Transaction"(T_ID) ON DELETE CASCADE,
    Description  TEXT                     -- 250
);
CREATE INDEX "ix_RR_SRLine_T_ID" ON "RR_SRLine"(T_ID);
CREATE INDEX "ix_RR_SRLine_ID" ON "RR_SRLine"(ID);

-- Older request tables kept for the named commands tblCRStatus and tblCRDetail;
-- nothing writes them.
CREATE TABLE "CRStatus" (
    ID    INTEGER PRIMARY KEY,
    Name  TEXT
);

CREATE TABLE "CRDetail" (
    ID           INTEGER PRIMARY KEY,
    Description  TEXT
);

-- ---------------------------------------------------------------------------
-- Saved query
-- ---------------------------------------------------------------------------

-- Every ledger with the name of its area, for the inter-state VAT registers.
CREATE VIEW "LedgerArea" AS
    SELECT L.*, A.Name AS AreaName
    FROM "Ledger" L LEFT JOIN "Area" A ON A.ID = L.Area;

-- ---------------------------------------------------------------------------
-- Report work tables. They stay empty on disk: a report opens one as an
-- in-memory record set with these columns, fills it and never writes it back.
-- ---------------------------------------------------------------------------

-- General-purpose report rows (day book, stock register, pharmacy bill,
-- VAT 24 Punjab, Rajasthan VAT lists, customer-request list).
CREATE TABLE "ReportTemplate" (         -- SField1..SField20 hold at most 250 characters
    NField1    REAL,
    NField2    REAL,
    NField3    REAL,
    NField4    REAL,
    NField5    REAL,
    NField6    REAL,
    NField7    REAL,
    NField8    REAL,
    NField9    REAL,
    NField10   REAL,
    NField11   REAL,
    NField12   REAL,
    NField13   REAL,
    NField14   REAL,
    NField15   REAL,
    NField16   REAL,
    NField17   REAL,
    NField18   REAL,
    NField19   REAL,
    NField20   REAL,
    SField1    TEXT,
    SField2    TEXT,
    SField3    TEXT,
    SField4    TEXT,
    SField5    TEXT,
    SField6    TEXT,
    SField7    TEXT,
    SField8    TEXT,
    SField9    TEXT,
    SField10   TEXT,
    SField11   TEXT,
    SField12   TEXT,
    SField13   TEXT,
    SField14   TEXT,
    SField15   TEXT,
    SField16   TEXT,
    SField17   TEXT,
    SField18   TEXT,
    SField19   TEXT,
    SField20   TEXT,
    DField1    DATE,
    DField2    DATE,
    DField3    DATE,
    DField4    DATE,
    DField5    DATE,
    DField6    DATE,
    DField7    DATE,
    DField8    DATE,
    DField9    DATE,
    DField10   DATE
);

-- Sale and sale-return registers: a summary row per document (with T_ID and
-- Trans_Type) followed by its detail rows.
CREATE TABLE "ReportSale" (
    T_ID        INTEGER,
    Trans_Type  INTEGER,
    VNo         TEXT,
    "Date"      DATE,
    "Desc"      TEXT,                     -- 250
    Desc2       TEXT,
    Amount      MONEY,
    Name        TEXT,
    CST         TEXT
);

-- Purchase and purchase-return registers (same layout as ReportSale).
CREATE TABLE "ReportPurchase" (
    T_ID        INTEGER,
    Trans_Type  INTEGER,
    VNo         TEXT,
    "Date"      DATE,
    "Desc"      TEXT,                     -- 250
    Desc2       TEXT,
    Amount      MONEY,
    Name        TEXT,
    CST         TEXT
);

-- Ledger statement: a row per ledger line plus detail rows under it.
CREATE TABLE "ReportLedger" (
    T_ID        INTEGER,
    Trans_Type  INTEGER,
    VNo         INTEGER,
    "Date"      DATE,
    "Desc"      TEXT,
    VType       TEXT,
    Debit       MONEY,
    Credit      MONEY,
    Balance     TEXT                      -- running balance as 'n.nn Dr' / 'n.nn Cr'
);

-- Trial balance: group rows ("Group" = 1) and ledger rows ("Group" = 0).
CREATE TABLE "ReportTrialBalance" (
    "Group"    INTEGER,
    Name       TEXT,                      -- 50
    Debit      MONEY,
    Credit     MONEY,
    DebitInt   MONEY,
    CreditInt  MONEY
);

-- Profit and loss account (two-sided rows: D = debit side, C = credit side).
CREATE TABLE "ProfitLoss" (
    DGroup    TEXT,
    DGAmount  MONEY,
    DName     TEXT,
    DAmount   MONEY,
    CGroup    TEXT,
    CGAmount  MONEY,
    CName     TEXT,
    CAmount   MONEY
);

-- Balance sheet (D = assets side, C = liabilities side; vertical layout uses D only).
CREATE TABLE "BalanceSheet" (
    DGroup    TEXT,
    DGAmount  MONEY,
    DName     TEXT,
    DAmount   MONEY,
    CGroup    TEXT,
    CGAmount  MONEY,
    CName     TEXT,
    CAmount   MONEY
);

-- Trading account, by groups or by items (quantities for the item-wise form).
CREATE TABLE "TradingAccount" (
    DGroup     TEXT,
    DGAmount   MONEY,
    DName      TEXT,
    DAmount    MONEY,
    CGroup     TEXT,
    CGAmount   MONEY,
    CName      TEXT,
    CAmount    MONEY,
    DQuantity  REAL,
    CQuantity  REAL
);

-- Daily cash book statement (two-sided rows).
CREATE TABLE "ReportCashBook" (
    DGroup    TEXT,
    DGAmount  MONEY,
    DName     TEXT,
    DAmount   MONEY,
    CGroup    TEXT,
    CGAmount  MONEY,
    CName     TEXT,
    CAmount   MONEY
);

-- Capital account: one row per ledger of the capital group.
CREATE TABLE "CapitalAccount" (
    Name      TEXT,
    OpenBal   MONEY,
    Addition  MONEY,
    Withdraw  MONEY,
    Balance   MONEY
);

-- Cash in hand: one row per day.
CREATE TABLE "CashInHand" (
    OpeningBal  TEXT,
    "Date"      DATE,
    Debit       MONEY,
    Credit      MONEY,
    ClosingBal  TEXT,
    ClBal       MONEY
);

-- VAT 23 sale summary.
CREATE TABLE "Vat23" (
    Name       TEXT,
    VRN        TEXT,
    TaxFree    MONEY,
    Exempted   MONEY,
    Taxable    MONEY,
    TaxAmount  MONEY
);

-- VAT 24 purchase summary.
CREATE TABLE "Vat24" (
    Name       TEXT,
    VRN        TEXT,
    TaxFree    MONEY,
    Exempted   MONEY,
    Taxable    MONEY,
    TaxAmount  MONEY
);

-- VAT 16 return, sale side: one row per payable tax type.
CREATE TABLE "Vat16Sale" (
    Tax         TEXT,
    Import      MONEY,
    InterState  MONEY,
    IntraState  MONEY,
    Vat         MONEY
);

-- VAT 16 return, purchase side.
CREATE TABLE "Vat16Purchase" (
    Tax         TEXT,
    Import      MONEY,
    InterState  MONEY,
    IntraState  MONEY,
    Vat         MONEY
);

-- Collection report: one row per ledger ...
CREATE TABLE "Ugrahi" (
    LedgerName  TEXT,
    Ledger_ID   INTEGER,
    Net         MONEY
);

-- ... and its ledger lines.
CREATE TABLE "UgrahiDetail" (
    Ledger_ID  INTEGER,
    TDate      DATE,
    BillNo     INTEGER,
    Dr         MONEY,
    Cr         MONEY
);

-- Item-wise daily stock flow: one row per item that moved on the day.
CREATE TABLE "StockFlow" (
    Name         TEXT,
    Unit         TEXT,
    Inward       REAL,
    Inamount     MONEY,
    outward      REAL,
    outamount    MONEY,
    TaxSale      MONEY,
    TaxPurchase  MONEY
);

-- Sale lines with their item-attribute values.
CREATE TABLE "RptSaleItemAttributeDetail" (
    T_ID      INTEGER,
    VNo       INTEGER,
    "Date"    DATE,
    Name      TEXT,                       -- party
    ItemName  TEXT,
    Quantity  REAL,
    Unit      TEXT,
    Rate      MONEY,
    Amount    MONEY,
    Field1    TEXT,
    Field2    TEXT,
    Field3    TEXT,
    Field4    TEXT,
    Field5    TEXT,
    Field6    TEXT,
    Field7    TEXT,
    Field8    TEXT,
    Field9    TEXT,
    Field10   TEXT,
    Field11   TEXT,
    Field12   TEXT,
    Field13   TEXT,
    Field14   TEXT,
    Field15   TEXT,
    Field16   TEXT,
    Field17   TEXT,
    Field18   TEXT,
    Field19   TEXT,
    Field20   TEXT,
    Field21   TEXT,
    Field22   TEXT,
    Field23   TEXT,
    Field24   TEXT,
    Field25   TEXT,
    Field26   TEXT,
    Field27   TEXT,
    Field28   TEXT,
    Field29   TEXT,
    Field30   TEXT
);

-- ---------------------------------------------------------------------------
-- The save mark
-- ---------------------------------------------------------------------------

-- One row, changed by every save: the mark of the state of the file the save
-- was written on and a new random mark for the state it leaves. An opening
-- reads it from the file and from the log beside it to tell whether that log
-- was written on this very file.
CREATE TABLE IF NOT EXISTS "SaveMark" (id INTEGER PRIMARY KEY CHECK (id = 1), WrittenOn INTEGER NOT NULL, Leaves INTEGER NOT NULL);
