-- Deductee master, the TDS rate table and the sections of payment.

-- Deductees and employees of the deductors; one row per deductee.
CREATE TABLE DEDUCTEE_MASTER (
  DECODE        INTEGER PRIMARY KEY,
  DNAME         VARCHAR(75) COLLATE NOCASE,
  PAN           VARCHAR(10) COLLATE NOCASE,
  ADD1          VARCHAR(25) COLLATE NOCASE,
  ADD2          VARCHAR(25) COLLATE NOCASE,
  ADD3          VARCHAR(25) COLLATE NOCASE,
  ADD4          VARCHAR(25) COLLATE NOCASE,
  ADD5          VARCHAR(25) COLLATE NOCASE,
  PIN           VARCHAR(6) COLLATE NOCASE,
  STATE         TEXT COLLATE NOCASE,
  FHNAME        VARCHAR(150) COLLATE NOCASE,
  DrCode        INTEGER,
  GCODE         INTEGER,
  Designation   VARCHAR(15) COLLATE NOCASE,
  DeducteeType  TEXT COLLATE NOCASE,
  Ded_Category  TEXT COLLATE NOCASE,
  PANHolderName VARCHAR(150) COLLATE NOCASE,
  DeRefNo       VARCHAR(10) COLLATE NOCASE,
  CertNoIssued  VARCHAR(100) COLLATE NOCASE,
  CntryCode     TEXT COLLATE NOCASE,
  EmailID       VARCHAR(75) COLLATE NOCASE,
  PhoneNo       VARCHAR(15) COLLATE NOCASE,
  TaxIDNo       VARCHAR(25) COLLATE NOCASE
);
CREATE INDEX ix_DEDUCTEE_MASTER_DrCode ON DEDUCTEE_MASTER (DrCode);
CREATE INDEX ix_DEDUCTEE_MASTER_GCODE ON DEDUCTEE_MASTER (GCODE);

-- TDS, surcharge and cess rates per section and year end; one row per section and year.
CREATE TABLE RATES_MASTER (
  Sec_Id             INTEGER,
  TaxPerc_Comp       NUMERIC,
  SurPerc_Comp       NUMERIC,
  EdCessPerc_Comp    NUMERIC,
  TaxPerc_Others     NUMERIC,
  SurPerc_Others     NUMERIC,
  EdCessrPerc_Others NUMERIC,
  Prev_Year          VARCHAR(4) COLLATE NOCASE,
  UNIQUE (Sec_Id, Prev_Year)
);

-- Sections and natures of payment; shipped filled and only read.
CREATE TABLE NTR_PAY_Master (
  Sec_Id     INTEGER PRIMARY KEY,
  m_Section  TEXT COLLATE NOCASE,
  Tds_Code   TEXT COLLATE NOCASE,
  NTPay      TEXT COLLATE NOCASE,
  Short_Name TEXT COLLATE NOCASE,
  -- Year ends ("2026") of the first and the last financial year the row is
  -- offered for in the section lists; NULL is open.
  First_Year VARCHAR(4) COLLATE NOCASE,
  Last_Year  VARCHAR(4) COLLATE NOCASE,
  -- The statements the row serves, by form tag ("26", "26 27", "27E").
  Forms       TEXT COLLATE NOCASE,
  -- The code the program wrote for the row before it took the published
  -- one; NULL for most rows.
  Former_Code TEXT COLLATE NOCASE
);
CREATE INDEX ix_NTR_PAY_Master_m_Section ON NTR_PAY_Master (m_Section);
CREATE INDEX ix_NTR_PAY_Master_Tds_Code ON NTR_PAY_Master (Tds_Code);
