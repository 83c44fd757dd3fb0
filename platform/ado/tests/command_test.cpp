// Command: text with markers, tables, stored procedures with output and RETURN_VALUE parameters.
#include "adofixture.h"

using namespace adotest;
using ado::Error;
namespace err = ado::err;

namespace {

// Server objects written as their authors write them: output parameters come back as one row.
const char* const kProcedures = R"sql(
CREATE OR REPLACE FUNCTION adotest.calculeazavaloare(cantitate int, pret numeric, INOUT discount numeric,
                                                      OUT valoare numeric, OUT return_value int)
LANGUAGE plpgsql AS $$
BEGIN
  valoare := cantitate * pret - coalesce(discount, 0);
  discount := coalesce(discount, 0) * 2;
  return_value := CASE WHEN valoare < 0 THEN -1 ELSE 0 END;
END $$;
CREATE OR REPLACE FUNCTION adotest.produsedeactiv(p_activ smallint)
RETURNS TABLE (id int, denumire citext) LANGUAGE sql AS $$
  SELECT id, denumire::citext FROM adotest.produse WHERE activ = p_activ ORDER BY id
$$;
CREATE OR REPLACE FUNCTION admvarnel.numarproduse(prefix citext) RETURNS int LANGUAGE sql AS $$
  SELECT count(*)::int FROM adotest.produse WHERE "cod produs" LIKE prefix || '%'
$$;
)sql";

// Both stored-procedure tests call this first, so each can run alone or in either order. The flag
// sends the text once per process, and CREATE OR REPLACE lets a later process send it again over
// existing functions.
void procedures() {
  static bool made = false;
  if (!made) sql(connection(), kProcedures);
  made = true;
}

}  // namespace

TEST(AdoCommand, TextParametersBindByPositionWithTheirTypes) {
  ado::Command cmd;
  cmd.ActiveConnection = connection();
  cmd.CommandText = "SELECT id, denumire FROM produse WHERE pret >= ? AND denumire LIKE ? ORDER BY id";
  // The first parameter appended takes the first marker and the second takes the next; the names
  // play no part in it. The price is handed over as text and relies on the declared adDouble to
  // compare as a number.
  cmd.Append(cmd.CreateParameter("@pret", ado::adDouble, ado::adParamInput, 0, QString("8.25")));
  cmd.Append(cmd.CreateParameter("@nume", ado::adVarWChar, ado::adParamInput, 50, QString("%A%")));
  ado::RecordsetPtr rs = cmd.Execute();
  // Prices from 8.25 up leave ids 1 to 4, the bound itself included; of those only O'Brien has no
  // "a" in its name.
  EXPECT_EQ(ids(*rs), QList<int>({1, 2, 3}));  // 'a' matches 'A': texts keep ignoring case
  // Added as "@pret" and found as "pret", so the lookup accepts the name without its @. The second
  // parameter keeps its value for the next run, where only Dulap at 150 reaches 100.
  cmd.Parameter_("pret").Value = 100;
  EXPECT_EQ(ids(*cmd.Execute()), QList<int>({3}));
  expectError(err::ItemNotFound, [&] { cmd.Parameter_("@lipsa"); });

  ado::Command table;
  table.ActiveConnection = connection();
  table.CommandText = "categorii";
  table.CommandType = ado::adCmdTable;
  EXPECT_EQ(table.Execute()->fields()["nume"].toString(), "Mobila");

  // With no ActiveConnection the command can be filled in freely; the error comes from Execute.
  ado::Command orphan;
  orphan.CommandText = "SELECT 1";
  expectError(err::ConnectionUnusable, [&] { orphan.Execute(); });
}

TEST(AdoCommand, StoredProcedureFillsOutputAndReturnValue) {
  procedures();
  ado::Command cmd;
  cmd.ActiveConnection = connection();
  cmd.CommandType = ado::adCmdStoredProc;
  // The function is created as calculeazavaloare in schema adotest, so both the dbo prefix and the
  // capitals have to be resolved on the way.
  cmd.CommandText = "dbo.CalculeazaValoare";
  cmd.Append(cmd.CreateParameter("RETURN_VALUE", ado::adInteger, ado::adParamReturnValue));
  cmd.Append(cmd.CreateParameter("@Pret", ado::adCurrency, ado::adParamInput, 0, 2.5));  // out of order: by name
  cmd.Append(cmd.CreateParameter("@Cantitate", ado::adInteger, ado::adParamInput, 0, 4));
  cmd.Append(cmd.CreateParameter("@Discount", ado::adDouble, ado::adParamInputOutput, 0, 1.5));
  cmd.Append(cmd.CreateParameter("@Valoare", ado::adDouble, ado::adParamOutput));
  // The function computes 4 * 2.5 - 1.5 = 8.5 for the value, doubles the discount to 3 and returns
  // 0 because 8.5 is not negative. Each result lands in the parameter of the same name.
  ado::RecordsetPtr rs = cmd.Execute();
  EXPECT_EQ(rs->State(), ado::adStateClosed);  // outputs only, no rows
  EXPECT_DOUBLE_EQ(cmd.Parameter_("@Valoare").Value.toDouble(), 8.5);
  EXPECT_DOUBLE_EQ(cmd.Parameter_("@Discount").Value.toDouble(), 3.0);
  EXPECT_EQ(cmd.Parameter_("RETURN_VALUE").Value.toInt(), 0);

  // Only the changed parameters are set again; the price stays 2.5. The discount has to be set
  // because the last run left its output, 3, in it.
  cmd.Parameter_("@Cantitate").Value = 0;
  cmd.Parameter_("@Discount").Value = QVariant();  // NULL in, 0 out
  cmd.Execute();
  EXPECT_DOUBLE_EQ(cmd.Parameter_("@Valoare").Value.toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(cmd.Parameter_("@Discount").Value.toDouble(), 0.0);

  // The quantity is still 0, so the value is 0 * 2.5 - 5 = -5 and the function returns -1. Index 0
  // is RETURN_VALUE, the first parameter appended.
  cmd.Parameter_("@Discount").Value = 5;
  cmd.Execute();
  EXPECT_EQ(cmd.Parameter_(0).Value.toInt(), -1);
}

TEST(AdoCommand, StoredProceduresReturningRowsOrOneValue) {
  procedures();
  ado::Command rows;
  rows.ActiveConnection = connection();
  rows.CommandType = ado::adCmdStoredProc;
  rows.CommandText = "[dbo].[ProduseDeActiv]";
  // The function takes a smallint, so the boolean true has to arrive as 1 to select the active
  // products 1, 2 and 4.
  rows.Append(rows.CreateParameter("@p_activ", ado::adBoolean, ado::adParamInput, 0, true));
  ado::RecordsetPtr rs = rows.Execute();
  EXPECT_EQ(ids(*rs), QList<int>({1, 2, 4}));

  // Found in AdmVarnel when the company has no such function; a value taken as RETURN_VALUE.
  ado::Command count;
  count.ActiveConnection = connection();
  count.CommandType = ado::adCmdStoredProc;
  count.CommandText = "NumarProduse";
  count.Append(count.CreateParameter("RETURN_VALUE", ado::adInteger, ado::adParamReturnValue));
  count.Append(count.CreateParameter({}, ado::adVarWChar, ado::adParamInput, 10, QString("ab")));  // by position
  count.Execute();
  // The prefix is citext, so "ab" counts AB100, ab200 and AB300.
  EXPECT_EQ(count.Parameter_(0).Value.toInt(), 3);

  // A procedure found nowhere gives TranslateError, while one that exists but is called with the
  // wrong arguments, as below, gives SqlError.
  ado::Command missing;
  missing.ActiveConnection = connection();
  missing.CommandType = ado::adCmdStoredProc;
  missing.CommandText = "dbo.NuExista";
  expectError(err::TranslateError, [&] { missing.Execute(); });

  ado::Command wrong;
  wrong.ActiveConnection = connection();
  wrong.CommandType = ado::adCmdStoredProc;
  wrong.CommandText = "NumarProduse";
  // The function has a single argument called prefix; two parameters under other names fit it
  // neither by name nor by number.
  wrong.Append(wrong.CreateParameter("@altceva", ado::adVarWChar, ado::adParamInput, 10, QString("x")));
  wrong.Append(wrong.CreateParameter("@inca", ado::adVarWChar, ado::adParamInput, 10, QString("y")));
  expectError(err::SqlError, [&] { wrong.Execute(); });
}
