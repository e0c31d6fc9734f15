-- Korvana template company database (Default.sdb): reserved rows.
-- Run after company.sql. Every company file starts as a copy of the result.
--
-- The Company table is left empty on purpose: creating a company adds its one
-- row (name, address, books-from date) to the copy.

-- ---------------------------------------------------------------------------
-- Transaction types (ID = Transaction.Trans_Type). 14..17 are the sale,
-- purchase and return entries made in the voucher form without stock.
-- ---------------------------------------------------------------------------
INSERT INTO "TransactionType" (ID, "Value") VALUES
    ( 1, 'Sale'),
    ( 2, 'Receipt'),
    ( 3, 'Payment'),
    ( 4, 'Journal'),
    ( 5, 'Purchase'),
    ( 6, 'Production'),
    ( 7, 'Consumption'),
    ( 8, 'New Ledger'),
    ( 9, 'Sale Return'),
    (10, 'Purchase Return'),
    (11, 'Debit Note'),
    (12, 'Credit Note'),
    (13, 'Opening Stock'),
    (14, 'Sale'),
    (15, 'Purchase'),
    (16, 'Sale Return'),
    (17, 'Purchase Return'),
    (18, 'CR'),
    (19, 'CRUpdate'),
    (20, 'SR'),
    (21, 'Quotation');

-- ---------------------------------------------------------------------------
-- Account groups. Fixed ids the program relies on:
--   3 capital account (capital account statement),
--   15 sale accounts, 16 purchase accounts (bill forms, trading and P&L accounts),
--   27 the primary group (type 5) that holds the profit-transfer ledger 4; primary
--      groups enter neither the balance sheet nor the profit and loss account.
-- The others are the usual chart; users add more (ids 28 and up).
-- Priority orders the groups within the statements. Mandatory marks the reserved
-- groups (also 7, the home of the cash ledger 1).
-- ---------------------------------------------------------------------------
INSERT INTO "Group1" (Group_ID, Name, Description, GroupType, Priority, "Type", Mandatory) VALUES
    ( 1, 'Current Assets',           '', 2, 30, 'Assets',    0),
    ( 2, 'Current Liabilities',      '', 1, 60, 'Liability', 0),
    ( 3, 'Capital Account',          '', 1, 10, 'Liability', 1),
    ( 4, 'Fixed Assets',             '', 2, 10, 'Assets',    0),
    ( 5, 'Investments',              '', 2, 20, 'Assets',    0),
    ( 6, 'Loans (Liability)',        '', 1, 30, 'Liability', 0),
    ( 7, 'Cash-in-Hand',             '', 2, 80, 'Assets',    1),
    ( 8, 'Bank Accounts',            '', 2, 70, 'Assets',    0),
    ( 9, 'Sundry Debtors',           '', 2, 40, 'Assets',    0),
    (10, 'Sundry Creditors',         '', 1, 70, 'Liability', 0),
    (11, 'Duties & Taxes',           '', 1, 80, 'Liability', 0),
    (12, 'Direct Expenses',          '', 3, 20, 'Expenses',  0),
    (13, 'Indirect Expenses',        '', 3, 30, 'Expenses',  0),
    (14, 'Indirect Incomes',         '', 4, 30, 'Income',    0),
    (15, 'Sales Accounts',           '', 4, 10, 'Income',    1),
    (16, 'Purchase Accounts',        '', 3, 10, 'Expenses',  1),
    (17, 'Direct Incomes',           '', 4, 20, 'Income',    0),
    (18, 'Reserves & Surplus',       '', 1, 20, 'Liability', 0),
    (19, 'Secured Loans',            '', 1, 40, 'Liability', 0),
    (20, 'Unsecured Loans',          '', 1, 50, 'Liability', 0),
    (21, 'Provisions',               '', 1, 90, 'Liability', 0),
    (22, 'Bank OD A/c',              '', 1, 95, 'Liability', 0),
    (23, 'Deposits (Asset)',         '', 2, 50, 'Assets',    0),
    (24, 'Loans & Advances (Asset)', '', 2, 60, 'Assets',    0),
    (25, 'Misc. Expenses (Asset)',   '', 2, 90, 'Assets',    0),
    (26, 'Suspense A/c',             '', 1, 99, 'Liability', 0),
    (27, 'Profit & Loss',            '', 5, 99, 'Primary',   1);

-- ---------------------------------------------------------------------------
-- Reserved ledgers (Mandatory: cannot be deleted, group cannot be changed).
--   1 cash, 2 sale account, 3 purchase account, 4 profit transfer (never edited;
--   the balance sheet shows its balance beside the net profit).
-- ---------------------------------------------------------------------------
INSERT INTO "Ledger" (Ledger_ID, Name, Name1, PrintName, Description, Debit, Credit,
                      Group_ID, Address1, Address2, Address3, Phone, Mandatory, Pin, Fax,
                      Email, CST, Area, Contact, ITN, GroupAmount, "Type", Locked) VALUES
    (1, 'Cash',              'Cash',              'Cash',              '', 0, 0,  7,
        '', '', '', '', 1, '', '', '', '', -1, '', '', 0, 0, 0),
    (2, 'Sales A/c',         'Sales A/c',         'Sales A/c',         '', 0, 0, 15,
        '', '', '', '', 1, '', '', '', '', -1, '', '', 0, 0, 0),
    (3, 'Purchase A/c',      'Purchase A/c',      'Purchase A/c',      '', 0, 0, 16,
        '', '', '', '', 1, '', '', '', '', -1, '', '', 0, 0, 0),
    (4, 'Profit & Loss A/c', 'Profit & Loss A/c', 'Profit & Loss A/c', '', 0, 0, 27,
        '', '', '', '', 1, '', '', '', '', -1, '', '', 0, 0, 0);

-- Each ledger's opening balance lives on the one line of its own type-8
-- transaction dated 1901-01-01; the reserved ledgers start at zero, so that
-- converting balances to opening finds a line to rewrite.
INSERT INTO "Transaction" (T_ID, Trans_Type, Date1, IDate, UserID) VALUES
    (1, 8, '1901-01-01', '1901-01-01', 1),
    (2, 8, '1901-01-01', '1901-01-01', 1),
    (3, 8, '1901-01-01', '1901-01-01', 1),
    (4, 8, '1901-01-01', '1901-01-01', 1);

INSERT INTO "Ledger_detail" (Ledger_ID, T_ID, Debit, Credit, Description) VALUES
    (1, 1, 0, 0, 'New Ledger'),
    (2, 2, 0, 0, 'New Ledger'),
    (3, 3, 0, 0, 'New Ledger'),
    (4, 4, 0, 0, 'New Ledger');

-- ---------------------------------------------------------------------------
-- Company log-in: user 1 with an empty name and password, so a new company
-- opens without a log-in; "Change Password" can later give it credentials.
-- ---------------------------------------------------------------------------
INSERT INTO "User" (ID, UserID, Password, Name) VALUES (1, '', '', 'Administrator');

-- ---------------------------------------------------------------------------
-- Country, states, statutory forms, sale and purchase types.
-- ---------------------------------------------------------------------------
INSERT INTO "ST_COUNTRY" (ID, Name) VALUES (1, 'INDIA');

INSERT INTO "ST_STATE" (ID, Name, COUNTRYID) VALUES
    (1, 'PUNJAB',           1),
    (2, 'RAJASTHAN',        1),
    (3, 'HIMACHAL PRADESH', 1),
    (4, 'NEW DELHI',        1),
    (5, 'HARYANA',          1),
    (6, 'UTTAR PRADESH',    1),
    (7, 'JAMMU KASHMIR',    1),
    (8, 'MADHYA PRADESH',   1),
    (9, 'MAHARASHTRA',      1);

INSERT INTO "Form" (ID, Name) VALUES
    (1, 'VAT 47'),
    (2, 'VAT 49'),
    (3, 'H - Form'),
    (4, 'F - Form'),
    (5, 'C - Form');

-- Each type calls for the form of the same id.
INSERT INTO "SaleType" (ID, Name, Form) SELECT ID, Name, ID FROM "Form";
INSERT INTO "PurchaseType" (ID, Name, Form) SELECT ID, Name, ID FROM "Form";

-- ---------------------------------------------------------------------------
-- Repair requests: request types and line statuses.
-- ---------------------------------------------------------------------------
INSERT INTO "RR_CRTypeMaster" (ID, Name) VALUES
    (1, 'Repair'),
    (2, 'Replacement');

INSERT INTO "RR_CRStatusMaster" (ID, Name) VALUES
    (0, 'In Office'),
    (1, 'In Process'),
    (2, 'Returned');

-- ---------------------------------------------------------------------------
-- Settings that have no usable default and must exist with a valid value.
-- Every other key is created with its default the first time it is read.
--   Date1      working date, dd/MMM/yyyy
--   PeriodFrom, PeriodTo  accounting period, dd-MMM-yyyy (raised to the
--              company's books-from date when the company is opened)
--   CompanyDBVersion  schema version of this file
-- ---------------------------------------------------------------------------
INSERT INTO "GenVar" (Name, "Value") VALUES
    ('Date1',                        '01/Apr/2026'),
    ('PeriodFrom',                   '01-Apr-2026'),
    ('PeriodTo',                     '31-Mar-2027'),
    ('StockInProfitLoss',            '1'),
    ('UseItemCodeInSale',            '0'),
    ('UseBatchNumber',               '0'),
    ('EnableFreeItems',              '1'),
    ('ShowOtherTax',                 '1'),
    ('PrintAfterVoucherEntry',       '0'),
    ('ShowOldBalancePurchase',       '0'),
    ('ShowOldBalancePurchaseReturn', '0'),
    ('ShowStockMenu',                '1'),
    ('CompanyDBVersion',             '3.2.18');

-- The save mark of the template; every company's first save gives its own.
INSERT INTO "SaveMark" (id, WrittenOn, Leaves) VALUES (1, 0, 1);
