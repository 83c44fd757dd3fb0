#pragma once
// The one reader of the company's name and codes that the report windows print: the company's row in
// AdmVarnel.dbo.Societati, by its id or, for a window that is given none, by the company-year schema of
// the window's connection ("demo_2026" is company "demo").
#include "reports/frame/statement.h"

#include <QString>

namespace frame {

class Services;

struct Company {
  QString name;        // DenumireS, or the short name Societate when the register has none
  QString fiscalCode;  // CodFiscal; the fields below are null when the register has none
  QString county, town, address, phone;
};

// The statement of the company's row: the id, or (id 0) the short name.
Statement companyStatement(int companyId, const QString& shortName = {});

// The company of `companyId` (0: the company of the window's connection). Throws ado::Error with
// "Societatea cu codul %1 nu exista in lista societatilor." when there is no such row.
Company readCompany(Services& services, int companyId);

}  // namespace frame
