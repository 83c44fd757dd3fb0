// The catalog registry, as a table.
#include "settings/setupdesk/catalogs.h"

namespace setupdesk {

namespace {

// Counts nothing by itself: it pairs a table with the column that refers to a catalog's key. Both
// are pasted into SQL as written, so a name with a space must arrive in brackets, as "[Cap
// INTRARI]" does.
Folosire count(const char* table, const char* column) { return {QLatin1String(table), QLatin1String(column)}; }

// Turns the numeric Fel into its label inside the query. There is no ELSE, so a value outside 0 to
// 8 yields NULL.
const char* const kFelProdus =
    "CASE Fel WHEN 0 THEN 'Mat. Stocate cu NIR' WHEN 1 THEN 'Mat. Stocate fara NIR' WHEN 2 THEN 'Materiale Nestocate' "
    "WHEN 3 THEN 'Produse Finite' WHEN 4 THEN 'Prod. Fin. Consignatie' WHEN 5 THEN 'Servicii' "
    "WHEN 6 THEN 'Alte Cheltuieli' WHEN 7 THEN 'Mijloace Fixe' WHEN 8 THEN 'Produse Lhoan' END";

// Fills the table in the order of the add calls. Entries are positional: the query is followed by
// the headers and by one width per selected column, where 0 hides the column. The number after a
// delete statement is the position of its key in the query, counted from 0. Adding or moving a
// selected column therefore means changing the widths, and possibly that position, along with it.
QList<Catalog> build() {
  QList<Catalog> r;
  auto add = [&](Catalog c) { r << std::move(c); };
  // Ends inside a WHERE, so further conditions are joined with AND; the centre queries below have
  // none and need their own WHERE.
  const QString api = QStringLiteral("SELECT IdOp, DenumireOp, Cont, ContTva, Incasare FROM TipuriApi WHERE Incasare = %1");
  const QString centre = QStringLiteral("SELECT Cod, Denumire, CASE WHEN tip = 0 THEN 'I' ELSE 'II' END FROM yC1");
  // The inner join drops a subgroup whose group is not in yC1. The group's code stands at position
  // 3, after the subgroup's own code and name.
  const QString subcentre = QStringLiteral(
      "SELECT yC2.CodC, yC2.Denumire, CASE WHEN yC1.tip = 0 THEN 'I' ELSE 'II' END, yC1.Cod, yc2.R "
      "FROM yC1 INNER JOIN yC2 ON yC1.Cod = yC2.Cod");
  // The first marker sits behind NumarBonConsum, so an extra column cannot move that number from
  // position 4, where both users of this template look for the delete key. The second marker
  // selects the kind by EC.
  const QString bon = QStringLiteral(
      "SELECT Descriere, Cont, [Forma Tiparire], EC, NumarBonConsum%1 FROM TipuriBonConsum WHERE EC = %2 ORDER BY Descriere");
  // Shared by the incoming and outgoing kinds, which are both referred to from CapBonConsum;
  // transfers have their own use.
  const Folosire folosireBon = count("CapBonConsum", "[Tip Bon Consum]");

  // The delete statement binds the key first. The use listed at the end keeps a row of
  // sal_acordcod from being deleted while sal_acord still names its Cod.
  add({"Norme Productie", "425", "sal_acordcod", "SELECT * FROM sal_acordcod ORDER BY cod", "<Cod|<Denumire",
       {2700, 3400, 0}, Editor::GridDetail, {}, {}, {}, true, 0, "DELETE FROM sal_acordcod WHERE Cod = ?", 0, false,
       {count("sal_acord", "Cod")}});
  add({"Grupe Amortizari", "422", "mf_grupe", "SELECT * FROM mf_grupe ORDER BY cod", "<Cod|<Denumire|>Ani",
       {2700, 3400, 1000}, Editor::GridDetail, {}, {}, {}, true, 0, "DELETE FROM mf_grupe WHERE cod = ?", 0, false,
       {count("mf_coduri", "grupa")}});
  add({"Locatii", "423", "mf_sectii", "SELECT * FROM mf_Sectii ORDER BY Sectie", "<Sectie|<Denumire", {2700, 3400},
       Editor::GridDetail, {}, {}, {}, true, 0, "DELETE FROM mf_Sectii WHERE Sectie = ?", 0, false,
       {count("mf_coduri", "sectie")}});
  // The labels run code, name, but the filter query asks for the name first: its first `?` is
  // Denumire and its second is Cod. The other filter queries in this table also bind the second
  // label first, so the two patterns must not be passed in label order.
  add({"Centre de productie", "443", "pOft", "SELECT Cod, Denumire, CodC, TMax, TZi, NrU FROM Poft ORDER BY Cod, Denumire",
       "<Cod|<Denumire|<Centru Cost", {2700, 2700, 1500, 0, 0, 0}, Editor::GridDetailMare, "Cod", "Denumire",
       "SELECT Cod, Denumire, CodC, TMax, TZi, NrU FROM Poft WHERE Denumire LIKE ? AND Cod LIKE ? ORDER BY Cod, Denumire",
       true, 7, {}, 0, false, {}});
  // Staff carry their own key Id as the last, hidden column: they are changed and deleted by it.
  add({"Angajati", "4335", "pTerti",
       "SELECT Nume, Prenume, TipAngajat, SeriaBi, NrBi, Eliberat, MijlocT, Auto, Id FROM pTerti "
       "ORDER BY TipAngajat, Nume, Prenume",
       "<Nume|<Prenume", {2700, 2700, 0, 0, 0, 0, 0, 0, 0}, Editor::GridDetailMare, "Nume", "Prenume",
       "SELECT Nume, Prenume, TipAngajat, SeriaBi, NrBi, Eliberat, MijlocT, Auto, Id FROM pTerti "
       "WHERE Prenume LIKE ? AND Nume LIKE ? ORDER BY TipAngajat, Nume, Prenume",
       true, 0, "DELETE FROM pTerti WHERE Id = ?", 8, true, {}});
  add({"Producatori", "4328", "Cpp", "SELECT P, Denumire, Telefon, Adresa FROM Cpp ORDER BY Denumire",
       "<Cod Producator|<Denumire Producator|<Telefon", {2200, 2700, 2400, 0}, Editor::GridDetail, {}, {}, {}, true, 0,
       "DELETE FROM Cpp WHERE P = ?", 0, false, {count("CoduriProdus", "P")}});
  // The CASE expression is put in as the second column, so the list shows the label and not the
  // stored number. The three account columns after Descrire are selected but hidden.
  add({"Tipuri de produse", "4321", "TipuriProduse",
       QStringLiteral("SELECT [Tip Produs], %1, Descrire, Cont, [Cont Cheltuiala], [Cont Venit] FROM TipuriProduse "
                      "ORDER BY [Tip Produs]").arg(QLatin1String(kFelProdus)),
       "<Tip produs|<Categorie|<Descriere|^Cont Stoc|^Cont Ch|^Cont Ven", {2200, 2700, 2400, 0, 0, 0},
       Editor::TipuriProdus, {}, {}, {}, true, 0, "DELETE FROM TipuriProduse WHERE [Tip Produs] = ?", 0, false,
       {count("CoduriProdus", "[Tip Produs]")}});
  // Grouping by every selected column without an aggregate only removes duplicate rows, so
  // identical rates are listed once.
  add({"Rate TVA", "4322", "TVA",
       "SELECT TVA AS TVA, DenumireTVA, [Cont TVA deductibil], [Cont TVA colectat] FROM Tva "
       "GROUP BY TVA, DenumireTVA, [Cont TVA deductibil], [Cont TVA colectat] ORDER BY TVA",
       ">TVA|<Denumire TVA|^Cont D|^Cont C", {1000, 4300, 700, 700}, Editor::GridDetail, {}, {}, {}, true, 0,
       "DELETE FROM TVA WHERE TVA = ?", 0, true, {count("CoduriProdus", "TVA")}});
  // A group is used by its subgroups (and through them by the products).
  add({"Grupe de produse", "4323", "GrupeProdus",
       "SELECT [Grupa Produs], Descriere, Discount FROM GrupeProdus ORDER BY [Grupa Produs]",
       "<Grupa produs|<Descriere|<Discount", {2700, 4500, 1000}, Editor::GridDetail, {}, {}, {}, true, 0,
       "DELETE FROM GrupeProdus WHERE [Grupa Produs] = ?", 0, false, {count("Subgrupeprodus", "[Grupa Produs]")}});
  // The parent group comes first in the query, so the delete key, the subgroup, is at position 1.
  add({"Subgrupe de produse", "4324", "Subgrupeprodus",
       "SELECT [Grupa Produs], [Subgrupa Produs], Descriere FROM Subgrupeprodus "
       "GROUP BY [Grupa Produs], [Subgrupa Produs], Descriere ORDER BY [Grupa Produs], [Subgrupa Produs]",
       "<Grupa produs|<Subgrupa produs|<Descriere", {2000, 2000, 3000}, Editor::GridDetail, {}, {}, {}, true, 0,
       "DELETE FROM Subgrupeprodus WHERE [Subgrupa Produs] = ?", 1, false, {count("CoduriProdus", "[Subgrupa Produs]")}});
  // The table and its key column share a name with a space in it. The SQL brackets it, but the
  // table field holds it bare, so code that builds SQL from that field has to add the brackets.
  add({"Coduri vamale", "4327", "Cod Vamal", "SELECT [Cod Vamal], Descriere FROM [Cod Vamal] ORDER BY [Cod Vamal]",
       "<Cod vamal|<Descriere", {2700, 4500}, Editor::GridDetail, {}, {}, {}, true, 0,
       "DELETE FROM [Cod Vamal] WHERE [Cod Vamal] = ?", 0, false, {count("CoduriProdus", "[Cod Vamal]")}});
  add({"Unitati de vinzare", "4325", "UnitateVanzare",
       "SELECT [Unitate De Vanzare], Descriere FROM UnitateVanzare ORDER BY [Unitate De Vanzare]",
       "<Unitate de vinzare|<Descriere", {2700, 4500}, Editor::GridDetail, {}, {}, {}, true, 0,
       "DELETE FROM UnitateVanzare WHERE [Unitate De Vanzare] = ?", 0, false,
       {count("CoduriProdus", "[Unitate De Vanzare]")}});
  // Client types are referred to from Magazine, the table that the Clienti entry lists; supplier
  // types, next, from Furnizori.
  add({"Tipuri de clienti", "4331", "Tip Client", "SELECT [Tip Client], Descriere FROM [Tip Client] ORDER BY [Tip Client]",
       "<Tip client|<Descriere", {2700, 4500}, Editor::GridDetail, {}, {}, {}, true, 0,
       "DELETE FROM [Tip Client] WHERE [Tip Client] = ?", 0, false, {count("Magazine", "[Tip Client]")}});
  add({"Tipuri de furnizori", "4333", "Tip Furnizor",
       "SELECT [Tip Furnizor], Descriere FROM [Tip Furnizor] ORDER BY [Tip Furnizor]", "<Tip furnizor|<Descriere",
       {2700, 4500}, Editor::GridDetail, {}, {}, {}, true, 0, "DELETE FROM [Tip Furnizor] WHERE [Tip Furnizor] = ?", 0,
       false, {count("Furnizori", "[Tip Furnizor]")}});
  // Cont names an account here, which is why the chart of accounts at the end counts this table
  // among its uses.
  add({"Categorii de clienti", "4332", "Categorie Client",
       "SELECT [Categorie Client], Descriere, Cont FROM [Categorie Client] ORDER BY [Categorie Client]",
       "<Categorie client|<Descriere|^Cont", {2800, 3700, 700}, Editor::GridDetail, {}, {}, {}, true, 0,
       "DELETE FROM [Categorie Client] WHERE [Categorie Client] = ?", 0, false, {count("Magazine", "[Categorie Client]")}});
  add({"Categorii de furnizori", "4334", "Categorie Furnizor",
       "SELECT [Categorie Furnizor], Descriere, Cont FROM [Categorie Furnizor] ORDER BY [Categorie Furnizor]",
       "<Categorie furnizor|<Descriere|^Cont", {2800, 3700, 700}, Editor::GridDetail, {}, {}, {}, true, 0,
       "DELETE FROM [Categorie Furnizor] WHERE [Categorie Furnizor] = ?", 0, false,
       {count("Furnizori", "[Categorie Furnizor]")}});
  // Depozit is selected twice, at positions 0 and 5, and only positions 0, 1 and 4 have a width.
  // Removing the repeated column would shift the ones behind it. There is no delete statement and
  // no list of uses.
  add({"Depozite", "4326", "Depozite",
       "SELECT [Depozit], [Denumire Depozit], [Descriere Depozit], AdresaDepozitului, Gestionar, Depozit, "
       "[Telefon Mobil], [Telefon Acasa], Custodie FROM [Depozite] ORDER BY [Depozit]",
       ">Depozit|<Denumire Depozit|<Descriere Depozit|^Adresa Depozit|<Gestionar", {700, 4300, 0, 0, 2100, 0, 0, 0, 0},
       Editor::GridDetailMare, {}, {}, {}, false, 0, {}, 0, false, {}});
  // Casier is likewise selected twice, at 4 and 5, which puts Analitic at position 8. The entry
  // has no delete statement, so stergereCuVerificare has nothing to build on.
  add({"Casierii", "4312", "Casierii",
       "SELECT [Cod Casierie], [Denumire Casierie], [Descriere Casierie], [Adresa Casierie], Casier, Casier, "
       "[Telefon Mobil], [Telefon Acasa], Analitic, CaleProgram, NumeProgram FROM [Casierii] ORDER BY [Cod Casierie]",
       "<Casierie|<Denumire Casierie|<Descriere Casierie|^Adresa Casierie|<Casier",
       {1700, 3300, 0, 0, 2100, 0, 0, 0, 0, 0, 0}, Editor::GridDetailMare, {}, {}, {}, true, 6, {}, 0, true, {}});
  // Only the code and the description are visible; the account at position 5 is carried hidden,
  // and the chart of accounts counts it as a use.
  add({"Banci", "4311", "Banci",
       "SELECT [Cod Banca], [Descriere], Adresa, Telefon, [Persoana Contact], Cont FROM Banci ORDER BY [Cod Banca]",
       ">Cod Banca|<Descriere banca|<Adresa|<Telefon|<Persoana Contact", {1500, 5500, 0, 0, 0, 0}, Editor::GridDetail,
       {}, {}, {}, true, 5, {}, 0, true, {}});
  // The three kinds of documents share one table: a kind is deleted by its number, never by its name.
  add({"Alte Documente Intrare", "4342", "TipuriBonConsum", bon.arg(QString(), QStringLiteral("2")),
       "<Descriere|^Cont|<Forma Tiparire", {2500, 700, 1900, 0, 0}, Editor::GridDetail, {}, {}, {}, true, 0,
       "DELETE FROM TipuriBonConsum WHERE NumarBonConsum = ?", 4, true, {folosireBon}});
  // The added Da/Nu column lands at position 5, behind the number at 4. The two "a" headers only
  // hold the places of the hidden EC and number columns, so that BC stands over the sixth column.
  add({"Alte Documente Iesire", "4343", "TipuriBonConsum",
       bon.arg(QStringLiteral(", CASE WHEN Transferabil = 0 THEN 'Nu' ELSE 'Da' END"), QStringLiteral("3")),
       "<Descriere|^Cont|<Forma Tiparire|a|a|^BC", {2500, 700, 1900, 0, 0, 700}, Editor::GridDetail, {}, {}, {}, true, 0,
       "DELETE FROM TipuriBonConsum WHERE NumarBonConsum = ?", 4, true, {folosireBon}});
  // Has its own query because no account is selected; the number is therefore at position 2 and
  // not 4.
  add({"Documente de Transfer", "4344", "TipuriBonConsum",
       "SELECT Descriere, [Forma Tiparire], NumarBonConsum FROM TipuriBonConsum WHERE EC = 4 ORDER BY Descriere",
       "<Descriere|<Forma Tiparire", {3400, 1600, 0}, Editor::GridDetail, {}, {}, {}, true, 0,
       "DELETE FROM TipuriBonConsum WHERE NumarBonConsum = ?", 2, true, {count("CapTransF", "TipTransfer")}});
  // The visible description is not the key: the hidden IdTipCorectie at position 1 is what the
  // delete binds.
  add({"Documente Corectie Terti", "4345", "TipCorectie",
       "SELECT Descriere, IdTipCorectie FROM [TipCorectie] ORDER BY Descriere", "<Descriere", {5200, 0},
       Editor::GridDetail, {}, {}, {}, true, 0, "DELETE FROM TipCorectie WHERE IdTipCorectie = ?", 1, true,
       {count("LiniiCorectii", "TipCorectie")}});
  // Receipts and payments share TipuriApi and differ by Incasare, 1 here and 0 in the next entry.
  // IdOp comes first and has width 0, so the key is at position 0 without being shown.
  add({"Incasari", "4313", "TipuriApi", api.arg(1) + " ORDER BY DenumireOp", "<Id|<Descriere Incasare|<Cont|Cont TVA",
       {0, 5200, 1900, 1900, 0}, Editor::GridDetail, "Cont", "Denumire Operatie",
       api.arg(1) + " AND DenumireOp LIKE ? AND Cont LIKE ? ORDER BY DenumireOp", true, 0,
       "DELETE FROM TipuriApi WHERE IdOp = ?", 0, true, {count("CapApi", "IdOp")}});
  add({"Plati", "4314", "TipuriApi", api.arg(0) + " ORDER BY DenumireOp", "<Id|<Descriere Plata|<Cont|Cont TVA",
       {0, 3500, 1900, 1900, 0}, Editor::GridDetail, "Cont", "Denumire Operatie",
       api.arg(0) + " AND DenumireOp LIKE ? AND Cont LIKE ? ORDER BY DenumireOp", true, 0,
       "DELETE FROM TipuriApi WHERE IdOp = ?", 0, true, {count("CapApi", "IdOp")}});
  // A group can be named both by a subgroup and by a row of pOft, so the checked delete has three
  // placeholders: the key itself and one for each use.
  add({"Grupe Centre", "441", "yC1", centre + " ORDER BY tip, Cod", "<Cod Centru|<Descriere Centru|<Cat", {1900, 3500, 700},
       Editor::GridDetail, "Cod Centru", "Denumire Centru",
       centre + " WHERE yC1.Denumire LIKE ? AND yC1.Cod LIKE ? ORDER BY yC1.Tip, yC1.Cod", true, 0,
       "DELETE FROM yC1 WHERE Cod = ?", 0, false, {count("yC2", "Cod"), count("pOft", "CodC")}});
  // Has no delete statement of its own, but the two uses can still be counted one by one through
  // numara.
  add({"Subgrupe Centre", "442", "yC2", subcentre + " ORDER BY yC1.Tip, yC1.Cod, yC2.CodC",
       "<Cod Centru|<Descriere Centru|<Cat|<Grupa|R ", {1900, 3500, 700, 1900, 0}, Editor::GridDetail, "Cod Centru",
       "Denumire Centru", subcentre + " WHERE yC2.Denumire LIKE ? AND yC2.CodC LIKE ? ORDER BY yC1.Cod, yC2.Cod", true, 9,
       {}, 0, false, {count("yCR", "CodC"), count("pOft", "CodC")}});
  // Classes, subclasses and accounts form a chain: a class is held by its subclasses, and a
  // subclass by the accounts of zConta_Plan. Deleting has to start from the lowest level.
  add({"Clasa Cont", "422", "zContaGrupa", "SELECT Grupa, Descriere FROM zContaGrupa ORDER BY Grupa",
       "<Clasa cont|<Descriere", {2700, 4500}, Editor::GridDetail, {}, {}, {}, true, 0,
       "DELETE FROM zContaGrupa WHERE Grupa = ?", 0, false, {count("zContaSubGrupa", "Grupa")}});
  // The class comes first in the query, so the subclass, which is the key, is at position 1.
  add({"Subclasa Cont", "423", "zContaSubGrupa",
       "SELECT Grupa, SubGrupa, Descriere FROM zContaSubGrupa GROUP BY Grupa, SubGrupa, Descriere ORDER BY Grupa, SubGrupa",
       "<Clasa cont|<Subclasa cont|<Descriere", {2000, 2000, 3000}, Editor::GridDetail, {}, {}, {}, true, 0,
       "DELETE FROM zContaSubGrupa WHERE SubGrupa = ?", 1, false, {count("zConta_Plan", "SubGrupa")}});
  // The partners: a client or a supplier is deleted only while no document, receipt, payment, order or correction names
  // it; its code is never changed.
  auto partener = [&](const char* caption, const char* cod, const QString& tabel, const QString& cheie, const QString& nume,
                      const QString& fel, QList<Folosire> folosit) {
    // For clients this gives "SELECT Magazin, [Denumire Magazin], [Cod Fiscal], [Tip Client],
    // [Categorie Client], ..." from Magazine. The third marker is used twice, so one word selects
    // both classification columns. The key goes in without brackets and so has to be a single
    // word, while the name may hold spaces.
    const QString lista = QStringLiteral("SELECT %1, [%2], [Cod Fiscal], [Tip %3], [Categorie %3], [Termen De Plata], [Cont Bancar], "
                                         "Tara, Agent, [Adresa Facturare] FROM %4")
                              .arg(cheie, nume, fel, tabel);
    add({caption, cod, tabel, lista + " ORDER BY " + cheie, "<Cod|<Denumire|<Cod fiscal|<Tip|<Categorie",
         {1300, 3800, 1700, 1500, 1500, 0, 0, 0, 0, 0}, Editor::GridDetailMare, "Cod", "Denumire",
         lista + QStringLiteral(" WHERE [%1] LIKE ? AND %2 LIKE ? ORDER BY %2").arg(nume, cheie), true, 0,
         QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabel, cheie), 0, false, std::move(folosit)});
  };
  // CapDocIntE and LiniiCorectii are in the lists of both clients and suppliers. The test compares
  // only the code, so a row there blocks whichever partner has that code.
  partener("Clienti", "4336", "Magazine", "Magazin", "Denumire Magazin", "Client",
           {count("Cap_IESIRI", "Client"), count("CapDocIntE", "Furnizor"), count("CapIncasari", "Tert"), count("CC", "Tert"),
            count("LiniiCorectii", "[Cod Tert]")});
  partener("Furnizori", "4337", "Furnizori", "Furnizor", "Denumire Furnizor", "Furnizor",
           {count("CapDocInt", "Furnizor"), count("CapDocIntE", "Furnizor"), count("[Cap INTRARI]", "Furnizor"),
            count("CapPlati", "Tert"), count("LiniiCorectii", "[Cod Tert]")});
  // The products: deleted only while no document line, stock row or order names them; the code is never changed.
  const QString produse = QStringLiteral(
      "SELECT [Cod Produs], [Denumire Produs], [Tip Produs], [Subgrupa Produs], [Unitate De Vanzare], TVA, [Pret Vanzare], "
      "[Bucati La Bax], [Cod Vamal], P FROM CoduriProdus");
  // Eleven tables or line sets can name a product, so its checked delete takes twelve values, each
  // of them the same product code. Two of the eleven call the column Cod; the rest use [Cod
  // Produs].
  add({"Produse", "4338", "CoduriProdus", produse + " ORDER BY [Cod Produs]", "<Cod|<Denumire|<Tip|<Subgrupa|<UM|>TVA",
       {1500, 3800, 1500, 1500, 700, 700, 0, 0, 0, 0}, Editor::GridDetailMare, "Cod", "Denumire",
       produse + " WHERE [Denumire Produs] LIKE ? AND [Cod Produs] LIKE ? ORDER BY [Cod Produs]", true, 0,
       "DELETE FROM CoduriProdus WHERE [Cod Produs] = ?", 0, false,
       {count("Linii_IESIRI", "[Cod Produs]"), count("[Linii DocInt]", "[Cod Produs]"), count("[Linii DocIntE]", "[Cod Produs]"),
        count("[Linii Intrari]", "[Cod Produs]"), count("LiniiTransfer", "[Cod Produs]"), count("LiniiBonC", "[Cod Produs]"),
        count("LiniiInv", "[Cod Produs]"), count("StatisticaProduse", "[Cod Produs]"), count("CL", "Cod"),
        count("LiniiListePret", "[Cod Produs]"), count("pRecipeLines", "Cod")}});
  // The employees: a marca once, never changed; an employee is not deleted (the months paid keep his rows).
  const QString salariati =
      QStringLiteral("SELECT Cod, Nume, Prenume, CNP, DataAngajarii, GrupaMunca, Tip, Timp, Salariu, Departament, "
                     "ExceptieBazaMinima, DocumentExceptie, FunctieBaza FROM Sal_Pers");
  // Four of the thirteen columns are visible; the others travel hidden with the row.
  add({"Salariati", "4339", "Sal_Pers", salariati + " ORDER BY Cod", "<Marca|<Nume|<Prenume|<CNP",
       {1000, 2500, 2500, 1700, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Editor::GridDetailMare, "Marca", "Nume",
       salariati + " WHERE Nume LIKE ? AND Cod LIKE ? ORDER BY Cod", false, 0, {}, 0, false, {}});
  // The chart: listed and filtered by number and title, an account added or its title and subclass changed; its
  // number, which the notes and the catalogues name, is never changed, and an account is deleted only while no note
  // and no catalogue names it.
  const QString plan = QStringLiteral("SELECT Cont, [Titlu Cont], SubGrupa FROM zConta_Plan");
  // A table with several account columns needs one use for each: TVA appears twice and
  // TipuriProduse three times. With thirteen uses the checked delete binds the account number
  // fourteen times. A new column that holds account numbers needs its own entry here, or accounts
  // it names could be deleted.
  add({"Plan de conturi", "424", "zConta_Plan", plan + " ORDER BY Cont", "<Cont|<Titlu cont|<Subclasa", {1500, 5000, 1000},
       Editor::GridDetail, "Cont", "Titlu Cont", plan + " WHERE [Titlu Cont] LIKE ? AND Cont LIKE ? ORDER BY Cont", true, 0,
       "DELETE FROM zConta_Plan WHERE Cont = ?", 0, false,
       {count("zContaLinii_I", "Cont"), count("Casierii", "Analitic"), count("Banci", "Cont"), count("TVA", "[Cont TVA deductibil]"),
        count("TVA", "[Cont TVA colectat]"), count("TipuriProduse", "Cont"), count("TipuriProduse", "[Cont Cheltuiala]"),
        count("TipuriProduse", "[Cont Venit]"), count("[Categorie Client]", "Cont"), count("[Categorie Furnizor]", "Cont"),
        count("TipuriApi", "Cont"), count("TipuriBonConsum", "Cont"), count("ConturiDocumente", "Cont")}});
  return r;
}

}  // namespace

// For the first catalog this gives "SELECT count(*) FROM sal_acord WHERE Cod = ?". Table and
// column names cannot be bound as parameters, so they are pasted in from the table above and only
// the key value is bound.
QString Folosire::numara() const { return QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(tabela, coloana); }

// Adds one NOT EXISTS per use to the plain delete, so a use entered after an earlier count still
// stops the row from going. The caller binds the key once for the delete and once more for each
// use. The delete must already end in a WHERE condition; an entry without one gives no usable
// statement, so test stergeSql first.
QString Catalog::stergereCuVerificare() const {
  QString sql = stergeSql;
  // The column is qualified with the inner table, so a name that the deleted table also has, such
  // as Cod in yC1 and yC2, cannot refer to the outer row.
  for (const Folosire& f : folosit) sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 WHERE %1.%2 = ?)").arg(f.tabela, f.coloana);
  return sql;
}

const QList<Catalog>& registru() {
  // Built on the first call and then kept unchanged, so the pointers that catalog() returns stay
  // valid while the program runs.
  static const QList<Catalog> r = build();
  return r;
}

// The caption is the key, compared exactly with case. The code will not do in its place: "422" and
// "423" each belong to two entries. An unknown caption gives null, which the caller has to test.
const Catalog* catalog(const QString& caption) {
  for (const Catalog& c : registru())
    if (c.caption == caption) return &c;
  return nullptr;
}

// Splits a grid header into columns by "|" and reads the mark in front of each as its alignment:
// "<Cod|<Denumire|>Ani" gives Cod and Denumire with 1 and Ani with 7. Empty parts are kept, so the
// headers stay in step with the query's columns.
QList<ColoanaAntet> citesteAntet(const QString& antet) {
  QList<ColoanaAntet> r;
  for (const QString& part : antet.split(u'|')) {
    ColoanaAntet c;
    c.text = part;
    if (part.startsWith(u'<')) c.aliniere = 1;
    else if (part.startsWith(u'^')) c.aliniere = 4;
    else if (part.startsWith(u'>')) c.aliniere = 7;
    // The mark is cut off only when there is one: "Cont TVA" keeps its whole text and the default
    // alignment.
    if (part.startsWith(u'<') || part.startsWith(u'^') || part.startsWith(u'>')) c.text = part.mid(1);
    r << c;
  }
  return r;
}

// Makes the LIKE pattern for one filter box. A blank box gives "%", so the other box can filter
// alone although the query has both conditions. Without a "/" the text must match whole: "Pop"
// finds only Pop, "Pop/" also finds Popescu.
QString tiparFiltru(const QString& text) {
  if (text.trimmed().isEmpty()) return QStringLiteral("%");
  QString t = text;
  return t.replace(u'/', u'%');
}

// A checked delete that removes no row can mean two things: the row is still used, or it is
// already gone. This text is for the first case and mesajSters for the second; numara can tell
// them apart.
QString mesajLegaturi() {
  return QStringLiteral("Nu poate fi stearsa aceasta inregistrare deoarece exista inregistrari conexe care o utilizeaza ! ");
}

QString mesajSters() {
  return QStringLiteral("Inregistrarea nu mai exista: a fost stearsa intre timp de alt utilizator !");
}

}  // namespace setupdesk
