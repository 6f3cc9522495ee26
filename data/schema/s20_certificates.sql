-- Certificates: Form 12BA, Form 16A and 27D headers and their print work tables.

-- Form 12BA statement of perquisites per employee and year end.
CREATE TABLE Form_12BA (
  SRNO      INTEGER,
  Prev_Year VARCHAR(4) COLLATE NOCASE,
  DrCode    INTEGER,
  DeCode    INTEGER,
  AstYr     TEXT COLLATE NOCASE,
  m_Range   TEXT COLLATE NOCASE,
  PerName   TEXT COLLATE NOCASE,
  Fname     TEXT COLLATE NOCASE,
  Desig     TEXT COLLATE NOCASE,
  Emp_Des   TEXT COLLATE NOCASE,
  f5        TEXT COLLATE NOCASE,
  f6        NUMERIC,
  f9_a      NUMERIC,
  f9_b      NUMERIC,
  f9_c      NUMERIC,
  f9_d      DATE,
  r_Place   TEXT COLLATE NOCASE,
  R_DATE    DATE
);
CREATE INDEX ix_Form_12BA_key ON Form_12BA (Prev_Year, DrCode, DeCode);
CREATE INDEX ix_Form_12BA_SRNO ON Form_12BA (SRNO);

-- The 19 perquisite rows of a Form 12BA statement, read back in the order written (rowid).
CREATE TABLE F12BA_GRD (
  SRNO  INTEGER,
  fcol2 TEXT COLLATE NOCASE,
  fcol3 NUMERIC,
  fcol4 NUMERIC,
  fcol5 NUMERIC
);
CREATE INDEX ix_F12BA_GRD_SRNO ON F12BA_GRD (SRNO);

-- Form 16A and 27D certificate headers per deductor, year end, form and quarter.
CREATE TABLE Form_16A (
  SRNO        INTEGER,
  DRCODE      INTEGER,
  Prev_Year   TEXT COLLATE NOCASE,
  TDS_CIRCLE  TEXT COLLATE NOCASE,
  NTR_PAY     TEXT COLLATE NOCASE,
  FROM_PERIOD DATE,
  TO_PERIOD   DATE,
  FMNO        TEXT COLLATE NOCASE,
  QUARTER     TEXT COLLATE NOCASE,
  FQUARTER    INTEGER
);
CREATE INDEX ix_Form_16A_key ON Form_16A (DRCODE, Prev_Year, FMNO, QUARTER, FQUARTER);

-- Print work table of Form 16A and 27D: emptied and refilled before every preview.
CREATE TABLE Z_16A (
  Srno          INTEGER,
  DrCode        INTEGER,
  Prev_Year     TEXT COLLATE NOCASE,
  Quarter       TEXT COLLATE NOCASE,
  SecCode       TEXT COLLATE NOCASE,
  DeductCode    TEXT COLLATE NOCASE,
  DeCode        INTEGER,
  AmtPay        TEXT COLLATE NOCASE,
  DtAmtPaid     DATE,
  TaxDed        TEXT COLLATE NOCASE,
  GInd          TEXT COLLATE NOCASE,
  AmtDed        TEXT COLLATE NOCASE,
  DtTaxDed      DATE,
  DtTaxPaid     DATE,
  BBC           TEXT COLLATE NOCASE,
  ChNo          TEXT COLLATE NOCASE,
  DtTaxCert     DATE,
  NLDed         TEXT COLLATE NOCASE,
  FMNo          TEXT COLLATE NOCASE,
  Sec_Id        INTEGER,
  BookEntry     TEXT COLLATE NOCASE,
  FQuarter      INTEGER,
  CertNo        TEXT COLLATE NOCASE,
  TDS_Circle    TEXT COLLATE NOCASE,
  From_Period   DATE,
  To_Period     DATE,
  ChDtTaxDepo   DATE,
  ChTotTDS      NUMERIC,
  ChInterest    NUMERIC,
  ChOthers      NUMERIC,
  ChTotal       NUMERIC,
  DedSrNo       INTEGER,
  DedSChg       NUMERIC,
  DedCess       NUMERIC,
  DedTotTaxDepo NUMERIC,
  PerName       TEXT COLLATE NOCASE,
  Desig         TEXT COLLATE NOCASE,
  Fname         TEXT COLLATE NOCASE,
  Place         TEXT COLLATE NOCASE,
  CITAddr       TEXT COLLATE NOCASE,
  CITCity       TEXT COLLATE NOCASE,
  CITPin        TEXT COLLATE NOCASE,
  Dedchqno      TEXT COLLATE NOCASE,
  RecNo24G      TEXT COLLATE NOCASE,
  DDOSeqNo      TEXT COLLATE NOCASE,
  AckQ1         TEXT COLLATE NOCASE,
  AckQ2         TEXT COLLATE NOCASE,
  AckQ3         TEXT COLLATE NOCASE,
  AckQ4         TEXT COLLATE NOCASE,
  AmtInwords    TEXT COLLATE NOCASE,
  CollCode      TEXT COLLATE NOCASE,  -- the collection code of a 27EQ row (6CA, 6CE, ...)
  Nature        TEXT COLLATE NOCASE   -- a 27EQ row's section as its certificate names it ("206C(1) - 6CE")
);
CREATE INDEX ix_Z_16A_Srno ON Z_16A (Srno);

-- Scratch list of certificate rows; dropped and made again by every load of the certificate list.
CREATE TABLE MYTESTTABLE (
  DeCode    INTEGER,
  DNAME     VARCHAR(75) COLLATE NOCASE,
  Prev_year TEXT COLLATE NOCASE,
  SecCode   TEXT COLLATE NOCASE,
  DtTaxCert DATE
);
