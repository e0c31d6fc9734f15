-- Korvana master file (Data/comp.akr). Generated at build time; the program
-- never creates it. The company list itself is read from the Data folder.

-- The master log-in: only the first row counts. A first row with an empty
-- UserName and Password means no master log-in is asked at start-up;
-- "Change Master Password" rewrites this row.
CREATE TABLE "User" (
    UserName  TEXT,
    Password  TEXT
);

-- Company file names (without ".sdb"); Delete Company removes the row of the
-- company it deletes. Nothing adds rows.
CREATE TABLE "Detail" (
    "Value"  TEXT
);

INSERT INTO "User" (UserName, Password) VALUES ('', '');
